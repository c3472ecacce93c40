#!/usr/bin/env python3
"""Rebuilds the fuzzers' seed corpora in fuzz/corpus/ from the repository's own inputs.

assembler/  every assembler source of the end-to-end cases and of examples/tarnel (files up to
            8 KiB), named after the case and the file, and a source that includes the fuzzer's
            own include file.
packer/     the packer example and a few listings that reach the label table's corners, each in
            the packer fuzzer's input form: type argument, '\\n', listing text, "\\n@@CODE@@\\n",
            code bytes.

Run it from anywhere after adding cases; it replaces both folders.
"""
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
LARGEST_SEED = 8192
CODE_MARKER = b"\n@@CODE@@\n"


def assembler_seeds():
    sources = sorted((ROOT / "tests" / "assembler" / "cases").glob("*/*.trn"))
    sources += sorted((ROOT / "examples" / "tarnel").glob("*.trn"))
    stdin_inputs = sorted((ROOT / "tests" / "assembler" / "cases").glob("*/stdin"))
    for path in sources + stdin_inputs:
        if path.is_file() and path.stat().st_size <= LARGEST_SEED:
            yield f"{path.parent.name}_{path.name}", path.read_bytes()
    yield "harness_include.trn", (b"        DEFINE INCFLAG\n        INCLUDE INC.TRN\n        JP INCLABEL\n"
                                  b"        UNDEF INCFLAG\n        INCLUDE inc.trn\n        DB INCVAL\n")


def packer_input(type_argument, listing, code):
    return type_argument + b"\n" + listing + CODE_MARKER + code


def table(entries, separator=b"------------------------------------------------------------"):
    return b"Value  Label\n" + separator + b"\n" + b"".join(
        b"%04X L %s\n" % (value, name) for value, name in entries)


def packer_seeds():
    example = ROOT / "examples" / "packer"
    code, listing = (example / "HELLO.BIN").read_bytes(), (example / "HELLO.LST").read_bytes()
    for type_argument in [b"", b"u", b"l", b"f", b"0", b"4", b"t", b"c", b"h8f,0", b"H8F,00", b"x", b" "]:
        name = {b"": "default", b" ": "space"}.get(type_argument, type_argument.decode().replace(",", "_"))
        yield f"hello_{name}", packer_input(type_argument, listing, code)

    code = bytes([0xC3, 0x10, 0x00, 0xED, 0x5B, 0x00, 0x00, 0xDD, 0x21, 0x00, 0x00, 0x00] + [0] * 20)
    yield "prefixed_and_plain", packer_input(b"", table([(0, b"R_JP"), (3, b"R_LD"), (7, b"R_IX"), (11, b"R")]), code)
    yield "out_of_order", packer_input(b"l", table([(7, b"R_B"), (0, b"R_A"), (0, b"R_C")]), code)
    yield "past_the_end", packer_input(b"f", table([(0x1F, b"R_END"), (0xFFFF, b"R_FAR"), (0x12345, b"R_BIG")]), code)
    yield "unselected_labels", packer_input(b"", table([(0, b"RST"), (3, b"r_x"), (4, b"RX")]), code)
    yield "separator_column_4", packer_input(b"", table([(0, b"R_A")], separator=b"   ---"), code)
    yield "no_label_table", packer_input(b"", b"0001 0000 C3 00 00 R_A: jp 0\n", code)
    yield "long_distance", packer_input(b"", table([(0x10, b"R_A"), (0x110, b"R_B"), (0x20F, b"R_C")]), bytes(0x300))


def refill(folder, seeds):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds:
        (folder / name).write_bytes(data)


def main():
    refill(CORPUS / "assembler", assembler_seeds())
    refill(CORPUS / "packer", packer_seeds())


if __name__ == "__main__":
    main()
