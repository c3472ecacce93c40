#!/usr/bin/env python3
"""Label names crafted to collide in an unkeyed hash table: the attack a symbol table must stand.

The names are seven characters of A-Z and 0-9, built against the hash that the assembler's symbol
index once used without a key (seed 0x9E3779B97F4A7C15 mixed with the length, one multiply by
0xC4CEB9FE1A85EC53, then h ^ h >> 29). In that hash the low 47 bits of the product depend only on
the low 47 bits of the name, so for a fixed three-character prefix the last three characters that
land in the first 1,024 of 2**18 slots can be searched directly, and the seventh is free. A table
that keys its hash per run spreads these names as any others.

    bench/crafted_names.py COUNT FILE    writes COUNT names, one label a line, to FILE
"""
import itertools
import sys

CHARACTERS = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
MASK_47 = (1 << 47) - 1
SEED = 0x9E3779B97F4A7C15 ^ 7
MULTIPLIER = 0xC4CEB9FE1A85EC53


def crafted_names(count):
    names = []
    for prefix in itertools.product(CHARACTERS[:26], CHARACTERS, CHARACTERS):
        head = SEED ^ int.from_bytes(bytes(prefix), "little")
        # Slot bits 10..17 are product bits 10..17 xor 39..46; the first depend on the prefix only.
        wanted = (head * MULTIPLIER) >> 10 & 0xFF
        for suffix in itertools.product(CHARACTERS, repeat=3):
            word = head ^ int.from_bytes(bytes(suffix), "little") << 24
            if (word * MULTIPLIER & MASK_47) >> 39 != wanted:
                continue
            stem = bytes(prefix + suffix).decode()
            for last in CHARACTERS.decode():
                names.append(stem + last)
                if len(names) == count:
                    return names
    return names


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    with open(path, "w") as source:
        source.write("".join(name + "\n" for name in crafted_names(count)))


if __name__ == "__main__":
    main()
