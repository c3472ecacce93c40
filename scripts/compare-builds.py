#!/usr/bin/env python3
"""Runs two builds of the tool chain on the same inputs and compares every output byte.

Usage: compare-builds.py REFERENCE_BUILD NEW_BUILD [--generated N] [--seed S]
                         [--only tarnel|tarnel-dis|zelmor] [--benchmark]

Each build folder holds assembler/tarnel, disassembler/tarnel-dis and packer/zelmor. The inputs
are every case folder of tests/assembler/cases and tests/packer/cases (with its arguments,
standard input and generated files), the examples, every file of the fuzz corpora, N generated
sources (default 300) that use every keyword, directive, operand form and diagnostic, and N
generated code files with listings for the packer, of every type and every kind of table entry;
for tarnel-dis every target file the assembler's cases expect, its fuzz corpus, its command-line
texts and N generated programs (random bytes and random instruction words, in every file format,
sound and damaged); with --benchmark also the large inputs of bench/bench.py and, for tarnel-dis,
more and larger generated programs. For each input both builds run in
scratch copies of the same folder; their exit status, standard output, standard error and every
file they leave must be identical.
A change meant to keep behaviour is shown by this script finding no difference.
"""
import argparse
import os
import pathlib
import random
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent

MNEMONICS = ["ADD", "AND", "CALL", "CLS", "DRW", "EXIT", "HIGH", "JP", "LD", "LOW", "OR", "RET", "RND",
             "SCD", "SCL", "SCR", "SE", "SHL", "SHR", "SKNP", "SKP", "SNE", "SUB", "SUBN", "SYS", "XOR"]
REGISTERS = [f"V{i:X}" for i in range(16)] + ["I", "DT", "ST", "K", "F", "LF", "HF", "B", "R", "[I]"]
OPTION_WORDS = ["CHIP8", "CHIP48", "SCHIP10", "SCHIP11", "HPBIN", "HPASC", "BINARY", "STRING", "BOGUS"]


def generated_source(rng, labels, include_name=None):
    """A source of mixed valid and faulty lines, with labels used before and after definition."""
    lines = []

    def value():
        kind = rng.randrange(12)
        if kind < 3:
            return str(rng.randrange(0, 300))
        if kind < 5:
            return "#" + format(rng.randrange(0, 0x1000), "X")
        if kind == 5:
            return "$" + "".join(rng.choice("01.") for _ in range(rng.randrange(1, 9)))
        if kind == 6:
            return "@" + format(rng.randrange(0, 512), "o")
        if kind == 7:
            return '"' + rng.choice("AZaz09")
        if kind == 8:
            return "?"
        if kind == 9:
            return rng.choice(labels) + rng.choice(["", "+1", "-2", "*2", "/3", "&#FF", "!2", "<1", ">1", "\\3", "%5"])
        if kind == 10:
            return "(" + rng.choice(labels) + "+" + str(rng.randrange(9)) + ")" + rng.choice(["", "|1", "^3"])
        return rng.choice(labels)

    def operand():
        return rng.choice(REGISTERS) if rng.random() < 0.55 else value()

    for _ in range(rng.randrange(20, 160)):
        label = rng.choice(labels) + rng.choice(["", ":", ""]) if rng.random() < 0.3 else ""
        if label.startswith("L") and rng.random() < 0.1:
            label = "_" + label
        kind = rng.randrange(100)
        if kind < 55:
            mnemonic = rng.choice(MNEMONICS)
            count = rng.choice([0, 1, 2, 2, 2, 3])
            text = mnemonic + " " + ", ".join(operand() for _ in range(count))
        elif kind < 62:
            text = rng.choice(["DB", "DW"]) + " " + ",".join(value() for _ in range(rng.randrange(0, 5)))
        elif kind < 64:
            text = "DA " + rng.choice(["'Hello, World'", "hello", "'A,B'", "''", "x y"])
        elif kind < 70:
            name = rng.choice(labels)
            text = f"{name} {rng.choice(['=', 'EQU'])} {value()}"
            label = ""
        elif kind < 73:
            text = "ORG " + rng.choice(["#" + format(rng.randrange(0x200, 0xE00), "X"), rng.choice(labels), "?+4"])
        elif kind < 76:
            text = "DS " + rng.choice([str(rng.randrange(-4, 20)), rng.choice(labels)])
        elif kind < 78:
            text = "ALIGN " + rng.choice(["ON", "OFF", "YES", "NO", "MAYBE"])
        elif kind < 80:
            text = "OPTION " + rng.choice(OPTION_WORDS)
        elif kind < 82:
            text = "XREF " + rng.choice(["ON", "OFF", "YES", "NO"])
        elif kind < 84:
            text = "USED " + rng.choice(["ON", "OFF", "YES", "NO", ",".join(rng.sample(labels, 2))])
        elif kind < 86:
            text = rng.choice(["DEFINE", "UNDEF"]) + " " + rng.choice(["DEBUG", "FAST", "HPASC", "ALIGNON"])
        elif kind < 90:
            text = rng.choice(["IFDEF DEBUG", "IFUND FAST", "ELSE", "ENDIF", "IFDEF CHIP8"])
        elif kind < 92:
            text = "END" + rng.choice(["", " X"])
        elif kind < 94 and include_name:
            text = "INCLUDE " + include_name
        elif kind < 97:
            text = rng.choice(["FOO BAR CLS", "= 5", "X=5", "';;;;;' CLS", "',,,,,'"])
        else:
            text = ""
        comment = " ; " + "c" * rng.randrange(0, 30) if rng.random() < 0.2 else ""
        lines.append(f"{label:<8}{text}{comment}")
    return "\n".join(lines) + rng.choice(["\n", "", "\r\n"])


def generated_inputs(count, seed):
    """(name, files, arguments, stdin) for each generated source."""
    rng = random.Random(seed)
    for index in range(count):
        labels = [f"L{i}" for i in range(rng.randrange(3, 25))] + ["START", "LOOP", "SPRITE"]
        files = {"game.trn": generated_source(rng, labels, "PART.TRN" if index % 3 == 0 else None).encode()}
        if index % 3 == 0:
            files["part.trn"] = generated_source(rng, labels).encode()
        arguments = rng.choice([["game"], ["game"], ["game", ".", "-"]])
        yield f"generated-{index}", files, arguments, b""


PACKER_NAMES = ["PROG.BIN", "PROG", "prog.bin", "PROG.Z8", "x.y.bin", ".ab", "ABCDEFGHIJ.BIN"]
PACKER_TYPES = [None, "u", " ", "0", "4", "l", "L", "f", "F", "t", "tiny", "c", "h", "h8f,0", "hff,7E", "H8F,00", "x"]
LABEL_NAMES = ["R_A", "R_LOOP", "R_", "R", "RST", "r_x", "LOOP"]


def generated_packer_inputs(count, seed):
    """(name, files, arguments, stdin) for code files of every type with label tables whose entries
    take every form: near and far, out of order, on prefixes, past the end, not selected."""
    rng = random.Random(seed)
    for index in range(count):
        name = rng.choice(PACKER_NAMES)
        size = rng.choice([0, 3, rng.randrange(4, 600), rng.randrange(600, 5000), rng.randrange(65500, 65530)])
        code = bytes(rng.choice([0x00, 0xC3, 0x21, 0xED, 0xDD, 0xFD, rng.randrange(256)]) for _ in range(size))
        lines = ["0001   0000 C3 00 00   R_A: jp 0", "", " Value  Label"]
        lines.append(rng.choice(["-" * 20, "-" * 20, "--", "ab-", "abc-"]))
        value = 0
        for _ in range(rng.randrange(0, 60)):
            value = max(0, value + rng.choice([0, 1, 3, 4, 200, 254, 255, 256, 300, -5, 0x10000]))
            number = rng.choice([f"{value:04X}", f"{value:x}", f"0x{value:X}"])
            lines.append(f"{number} {rng.choice('LE*')} {rng.choice(LABEL_NAMES)}")
        lines.append(rng.choice(["", "tasm: Number of errors = 0", "x"]))
        stem = name[:name.rfind(".")] if "." in name else name
        listing_name = rng.choice([stem + ".LST", stem + ".LST", stem.lower() + ".lst", "OTHER.LST"])
        files = {name: code, listing_name: "\n".join(lines).encode()}
        if rng.random() < 0.2:
            files[stem + ".85S"] = b"an older output"
        type_argument = rng.choice(PACKER_TYPES)
        yield f"packer-generated-{index}", files, [name] + ([type_argument] if type_argument else []), b""


def case_files(case, runner_files):
    """The files a case folder gives its run: all but the expected ones and those its runner reads."""
    files = {}
    for path in case.rglob("*"):
        relative = path.relative_to(case).as_posix()
        if path.is_file() and not relative.startswith("expected.") and relative not in runner_files:
            files[relative] = path.read_bytes()
    return files


def case_inputs():
    for case in sorted((ROOT / "tests/assembler/cases").iterdir()):
        files = case_files(case, ("args", "stdin"))
        arguments = (case / "args").read_text().split() if (case / "args").exists() else ["test"]
        stdin = (case / "stdin").read_bytes() if (case / "stdin").exists() else b""
        yield f"case-{case.name}", files, arguments, stdin


def example_inputs():
    folder = ROOT / "examples/tarnel"
    files = {path.name: path.read_bytes() for path in folder.glob("*.trn")}
    for source in sorted(folder.glob("*.trn")):
        if b"INCLUDE" in source.read_bytes().upper() or source.stem in ("wormy", "stars"):
            yield f"example-{source.stem}", files, [source.stem], b""


def corpus_inputs():
    for path in sorted((ROOT / "fuzz/corpus/assembler").iterdir()):
        yield f"corpus-{path.name}", {"inc.trn": b"        CLS\n"}, ["TARGET", "-", "-"], path.read_bytes()


def packer_inputs():
    marker = b"\n@@CODE@@\n"
    for path in sorted((ROOT / "fuzz/corpus/packer").iterdir()):
        data = path.read_bytes()
        type_argument, _, rest = data.partition(b"\n")
        listing, _, code = rest.partition(marker)
        arguments = ["CODE.BIN"] + ([type_argument.decode("latin-1")] if type_argument else [])
        yield f"packer-{path.name}", {"CODE.BIN": code, "CODE.LST": listing}, arguments, b""
    folder = ROOT / "examples/packer"
    files = {path.name: path.read_bytes() for path in folder.iterdir() if path.is_file()}
    for type_argument in ["u", "0", "4", "l", "f", "t", "c", "h8f,0"]:
        yield f"packer-example-{type_argument}", files, ["HELLO.BIN", type_argument], b""
    for case in sorted((ROOT / "tests/packer/cases").iterdir()):
        arguments = shlex.split((case / "args").read_text()) if (case / "args").exists() else []
        yield f"packer-case-{case.name}", case_files(case, ("args", "ti85-variable")), arguments, b""


DIS_FORMATS = ["binary", "hp48", "ascii", "hex"]
DIS_DIALECTS = ["chip8", "chip48", "schip10", "schip11"]


def dis_options(choice):
    """The options the disassembler fuzzer's first byte chooses: --form, --target, --dialect, each
    left out or one of its values."""
    arguments = []
    for name, values, part in (("--form", DIS_FORMATS, choice % 5), ("--target", DIS_FORMATS, choice // 5 % 5),
                               ("--dialect", DIS_DIALECTS, choice // 25 % 5)):
        if part:
            arguments.append(f"{name}={values[part - 1]}")
    return arguments


def hp48_checksum(nibbles):
    crc = 0
    for nibble in nibbles:
        crc = (crc >> 4) ^ (((crc ^ nibble) & 0xF) * 0x1081)
    return crc


def program_file(program, file_format):
    """The program in a file format, as tarnel writes it."""
    if file_format == "binary":
        return program
    if file_format == "hex":
        return program.hex().upper().encode()
    length = 2 * len(program) + 5
    header = bytes([0x2C, 0x2A, (length & 0xF) << 4, (length >> 4) & 0xFF, (length >> 12) & 0xFF])
    if file_format == "hp48":
        return b"HPHP48-C" + header + program
    nibbles = [n for byte in header + program for n in (byte & 0xF, byte >> 4)]
    digits = "".join("0123456789ABCDEF"[n] for n in nibbles)
    lines = "\r\n".join(digits[i:i + 64] for i in range(0, len(digits), 64))
    if len(digits) % 64 == 0:
        lines += "\r\n"
    crc = hp48_checksum(nibbles)
    return ("%%HP: T(3)A(R)F(.);\r\n\"" + lines + "".join("0123456789ABCDEF"[(crc >> (4 * i)) & 0xF]
                                                        for i in range(4)) + "\"").encode()


def random_program(rng, largest):
    """Random bytes, or random instruction words with addresses mostly inside the program."""
    length = rng.choice([0, 1, 2, rng.randrange(3, 64), rng.randrange(64, largest + 1), largest])
    if rng.random() < 0.3:
        return bytes(rng.randrange(256) for _ in range(length))
    words = bytearray()
    while len(words) + 2 <= length:
        high = rng.choice([0x0, 0x0, 0x1, 0x2, 0x3, 0x5, 0x8, 0x9, 0xA, 0xB, 0xD, 0xE, 0xF, rng.randrange(16)])
        if high == 0:
            word = rng.choice([0x00E0, 0x00EE, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, 0x00C0 | rng.randrange(16),
                               rng.randrange(0x1000)])
        elif high in (0x1, 0x2, 0xA, 0xB) and rng.random() < 0.8:
            word = high << 12 | (0x200 + rng.randrange(max(length, 1)))
        elif high == 0xE:
            word = 0xE000 | rng.randrange(16) << 8 | rng.choice([0x9E, 0xA1, rng.randrange(256)])
        elif high == 0xF:
            word = 0xF000 | rng.randrange(16) << 8 | rng.choice(
                [0x07, 0x0A, 0x15, 0x18, 0x1E, 0x29, 0x30, 0x33, 0x55, 0x65, 0x75, 0x85, rng.randrange(256)])
        else:
            word = high << 12 | rng.randrange(0x1000)
        words += bytes([word >> 8, word & 0xFF])
    if len(words) < length:
        words.append(rng.randrange(256))
    return bytes(words)


def damaged(rng, file):
    """The file with one byte changed, cut short or lengthened."""
    if not file:
        return file
    kind = rng.randrange(3)
    at = rng.randrange(len(file))
    if kind == 0:
        return file[:at] + bytes([rng.randrange(256)]) + file[at + 1:]
    if kind == 1:
        return file[:at]
    return file + bytes([rng.randrange(256)])


def disassembler_inputs():
    for case in sorted((ROOT / "tests/assembler/cases").iterdir()):
        target = case / "expected.target"
        if target.exists():
            for index, arguments in enumerate([[], ["--target", "hex"], ["--dialect", "schip11"]]):
                yield f"dis-case-{case.name}-{index}", {"PROGRAM": target.read_bytes()}, arguments + [
                    "PROGRAM", "-"], b""
    for path in sorted((ROOT / "fuzz/corpus/disassembler").iterdir()):
        data = path.read_bytes()
        options = dis_options(data[0]) if data else []
        yield f"dis-corpus-{path.name}", {"INPUT": data[1:]}, options + ["INPUT", "OUT.trn"], b""
    for index, arguments in enumerate([[], ["--help"], ["--version"], ["--form", "odd", "x"], ["a", "b", "c"],
                                       ["--bogus"], ["--dialect"], ["missing", "-"], ["-", "-"]]):
        yield f"dis-command-line-{index}", {}, arguments, b"\x00\xE0\x12\x00"


def generated_disassembler_inputs(count, seed, largest):
    """(name, files, arguments, stdin) for programs in every file format, some of them damaged."""
    rng = random.Random(seed)
    for index in range(count):
        file = program_file(random_program(rng, largest), rng.choice(DIS_FORMATS))
        if rng.random() < 0.2:
            file = damaged(rng, file)
        arguments = dis_options(rng.randrange(125)) + rng.choice([["PROG", "-"], ["PROG", "PROG.trn"], ["-"]])
        stdin = file if "PROG" not in arguments else b""
        yield f"dis-generated-{index}", {"PROG": file}, arguments, stdin


def benchmark_inputs():
    """The assembler inputs of bench/bench.py: a long program, 10 MB of data, labels, references, chains."""
    import importlib.util
    sys.path.insert(0, str(ROOT / "bench"))  # bench.py imports its neighbour crafted_names
    spec = importlib.util.spec_from_file_location("bench", ROOT / "bench/bench.py")
    bench = importlib.util.module_from_spec(spec)
    sys.modules["bench"] = bench
    spec.loader.exec_module(bench)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        made = [bench.make_program(folder), bench.make_bulk(folder), bench.make_labels(folder, 100000),
                bench.make_labels(folder, 100000, True), bench.make_references(folder, 100000),
                bench.make_chain(folder, 50000)]
        for paths in made:
            source = paths[0]
            yield f"benchmark-{source.stem}", {source.name: source.read_bytes()}, [source.stem], b""


def run(program, folder, files, arguments, stdin):
    for name, data in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    generator = folder / "generate.py"
    if generator.exists():
        subprocess.run([sys.executable, "generate.py"], cwd=folder, check=True)
    result = subprocess.run([str(program)] + arguments, cwd=folder, input=stdin, capture_output=True,
                            env={**os.environ, "LC_ALL": "C"}, timeout=300)
    left = {path.relative_to(folder).as_posix(): path.read_bytes()
            for path in folder.rglob("*") if path.is_file()}
    return result.returncode, result.stdout, result.stderr, left


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reference")
    parser.add_argument("new")
    parser.add_argument("--generated", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", choices=["tarnel", "tarnel-dis", "zelmor"])
    parser.add_argument("--benchmark", action="store_true")
    options = parser.parse_args()
    builds = [pathlib.Path(options.reference).resolve(), pathlib.Path(options.new).resolve()]

    groups = [("assembler/tarnel", case_inputs()), ("assembler/tarnel", example_inputs()),
              ("assembler/tarnel", corpus_inputs()),
              ("assembler/tarnel", generated_inputs(options.generated, options.seed)),
              ("assembler/tarnel", benchmark_inputs() if options.benchmark else iter(())),
              ("disassembler/tarnel-dis", disassembler_inputs()),
              ("disassembler/tarnel-dis", generated_disassembler_inputs(options.generated, options.seed, 3583)),
              ("disassembler/tarnel-dis", generated_disassembler_inputs(10 * options.generated, options.seed + 1, 3583)
               if options.benchmark else iter(())),
              ("packer/zelmor", packer_inputs()),
              ("packer/zelmor", generated_packer_inputs(options.generated, options.seed))]
    compared, differing = 0, []
    for program, inputs in groups:
        if options.only and pathlib.Path(program).name != options.only:
            continue
        for name, files, arguments, stdin in inputs:
            outcomes = []
            for build in builds:
                with tempfile.TemporaryDirectory() as scratch:
                    outcomes.append(run(build / program, pathlib.Path(scratch), files, arguments, stdin))
            compared += 1
            if outcomes[0] != outcomes[1]:
                what = [part for part, a, b in zip(["status", "stdout", "console", "files"], *outcomes) if a != b]
                differing.append(f"{name}: {', '.join(what)} differ")
    print(f"{compared} inputs compared, {len(differing)} with a difference")
    for line in differing:
        print("  " + line)
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
