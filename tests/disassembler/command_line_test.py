#!/usr/bin/env python3
"""Runs tarnel-dis as a user would: the help and version texts, usage errors, damaged inputs and
file errors (each one line naming the file and the reason, exit status 1, no output file and an
old one left as it was, no temporary file left behind), the standard streams, and the options.

Usage: command_line_test.py TARNEL_DIS

Every run is in a scratch folder. TOOL_WRAPPER, when set, is a command tarnel-dis runs under (for
example valgrind with its options).
"""
import os
import shlex
import subprocess
import sys
import tempfile

PROGRAM = "tarnel-dis"
USAGE = "(usage: tarnel-dis [options] INPUT [OUTPUT]; tarnel-dis --help lists the options)"
OLD_OUTPUT = b"; an older source\n"


def object_file(letter, length_bytes, program):
    """An HP48 binary object: signature, prolog 02A2C and the given bytes of the length field."""
    return b"HPHP48-" + letter + bytes([0x2C, 0x2A]) + bytes(length_bytes) + program


# The length field is 2 x size + 5 nibbles, low nibble first, after the prolog's last nibble 0.
DAMAGED = [
    ("truncated.hp", object_file(b"C", [0xD0, 0, 0], b"\x00\xe0"),
     "the length field says 13 nibbles, a program of 4 bytes, but 2 bytes follow the header: "
     "the object is cut short"),
    ("long.hp", object_file(b"C", [0x90, 0, 0], b"\x00\xe0\x00"),
     "the length field says 9 nibbles, a program of 2 bytes, but 3 bytes follow the header"),
    ("checksum.asc", b'%%HP: T(3)A(R)F(.);\r\n"C2A2050000FB7D"',
     "checksum mismatch: the file says #D7BF, its contents give #C7BF: the file was damaged in transfer"),
    ("big.ch8", bytes(3584),
     "the program is 3584 bytes long; tarnel fills at most 3583 bytes (#200 to #FFE)"),
    ("big.hp", object_file(b"C", [0x50, 0xC0, 0x01], bytes(3584)),
     "the program is 3584 bytes long; tarnel fills at most 3583 bytes (#200 to #FFE)"),
    ("empty.ch8", b"", "the file is empty: there is no program in it"),
]


class Runner:
    def __init__(self, program, folder):
        self.command = shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [program]
        self.folder = folder
        self.failures = []

    def run(self, arguments, stdin=b""):
        return subprocess.run(self.command + arguments, cwd=self.folder, input=stdin, capture_output=True,
                              timeout=600, env={**os.environ, "LC_ALL": "C"})

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def expect(self, what, condition, detail=""):
        if not condition:
            self.failures.append(f"{what}: {detail}")

    def expect_error(self, what, arguments, message, stdin=b""):
        """One line on standard error, exit status 1, nothing on standard output."""
        result = self.run(arguments, stdin)
        self.expect(what, result.returncode == 1, f"exit status {result.returncode}")
        self.expect(what, result.stderr == f"{PROGRAM}: {message}\n".encode(), f"stderr {result.stderr!r}")
        self.expect(what, result.stdout == b"", f"stdout {result.stdout!r}")


def check_texts(runner):
    for option in ("-h", "--help"):
        result = runner.run([option])
        runner.expect(option, result.returncode == 0 and result.stderr == b"", result)
        runner.expect(option, result.stdout.startswith(b"Usage: tarnel-dis [options] INPUT [OUTPUT]\n"), result.stdout)
    result = runner.run(["--version"])
    runner.expect("--version", result.returncode == 0 and result.stdout ==
                  b"tarnel-dis 1.0 - CHIP-8, CHIP-48 and Super Chip-48 disassembler\n"
                  b"Copyright (c) 2026 the tarnel authors; released under the MIT licence.\n", result)


def check_usage_errors(runner):
    runner.write("game.ch8", b"\x00\xe0")
    for arguments, message in [
        ([], "no input file"),
        (["-x", "game.ch8"], "unknown option -x"),
        (["--form", "zip", "game.ch8"], "unknown value 'zip' for --form (auto, binary, hp48, ascii or hex)"),
        (["--target=auto", "game.ch8"], "unknown value 'auto' for --target (binary, hp48, ascii or hex)"),
        (["--dialect", "chip9", "game.ch8"],
         "unknown value 'chip9' for --dialect (chip8, chip48, schip10 or schip11)"),
        (["game.ch8", "--form"], "--form needs a value"),
        (["game.ch8", "a.trn", "b.trn"], "too many files: b.trn"),
        (["--code", "#1000", "game.ch8"], "--code needs an address from #000 to #FFF, not '#1000'"),
        (["--code=", "game.ch8"], "--code needs an address from #000 to #FFF, not ''"),
        (["--data", "204", "game.ch8"],
         "--data needs FROM-TO, two addresses from #000 to #FFF in order, not '204'"),
        (["--data", "0x206-0x204", "game.ch8"],
         "--data needs FROM-TO, two addresses from #000 to #FFF in order, not '0x206-0x204'"),
        (["game.ch8", "--coverage"], "--coverage needs a value"),
        (["game.ch8", "--play"], "--play needs a value"),
        (["--play", "many", "game.ch8"], "--play takes a number from 0 to 4294967295, not 'many'"),
        (["--play=-1", "game.ch8"], "--play takes a number from 0 to 4294967295, not '-1'"),
        (["--seed", "4294967296", "game.ch8"], "--seed takes a number from 0 to 4294967295, not '4294967296'"),
    ]:
        runner.expect_error(" ".join(arguments) or "no arguments", arguments, f"{message} {USAGE}")


def check_damaged_inputs(runner):
    for name, data, message in DAMAGED:
        runner.write(name, data)
        runner.expect_error(name, [name, "new.trn"], f"{name}: {message}")
        runner.expect(name, not os.path.exists(runner.path("new.trn")), "an output file was written")
        runner.write("old.trn", OLD_OUTPUT)
        runner.expect_error(name, [name, "old.trn"], f"{name}: {message}")
        runner.expect(name, runner.read("old.trn") == OLD_OUTPUT, "the old output was changed")
    os.mkdir(runner.path("folder"))
    runner.expect_error("a directory", ["folder", "new.trn"], "folder: cannot read: Is a directory")
    runner.expect_error("a missing file", ["missing.ch8", "new.trn"],
                        "missing.ch8: cannot open: No such file or directory")
    runner.write("game.ch8", b"\x00\xe0")
    runner.write("bad.cov", b"tarnel coverage 1\n200 x\n204 s\n")
    runner.expect_error("a damaged coverage file", ["--coverage", "bad.cov", "game.ch8", "new.trn"],
                        "bad.cov: line 3: unknown mark 's' (x, r or w)")
    runner.expect_error("a missing coverage file", ["--coverage", "none.cov", "game.ch8", "new.trn"],
                        "none.cov: cannot open: No such file or directory")
    runner.expect("file errors", not os.path.exists(runner.path("new.trn")), "an output file was written")


def check_outputs(runner):
    game = b"\x00\xe0\x12\x02"
    runner.write("game.ch8", game)
    runner.expect_error("output is the input", ["game.ch8", "game.ch8"],
                        "game.ch8: is the input file: the source would replace the program")
    runner.expect("output is the input", runner.read("game.ch8") == game, "the input was changed")
    runner.expect_error("output in a missing folder", ["game.ch8", "nowhere/game.trn"],
                        "nowhere/game.trn: cannot open: No such file or directory")
    runner.expect_error("output is a directory", ["game.ch8", "folder"], "folder: cannot open: Is a directory")

    to_file = runner.run(["game.ch8", "game.trn"])
    runner.expect("output file", to_file.returncode == 0 and to_file.stdout == b"" and to_file.stderr == b"", to_file)
    source = runner.read("game.trn")
    runner.expect("output file", source.startswith(b"; game.ch8: raw binary, 4 bytes\n"), source)
    for arguments in (["game.ch8"], ["game.ch8", "-"], ["-q", "game.ch8"], ["--quiet", "game.ch8"]):
        result = runner.run(arguments)
        runner.expect(" ".join(arguments), result.returncode == 0 and result.stdout == source and not result.stderr,
                      result)
    from_stdin = runner.run(["-"], stdin=game)
    runner.expect("standard input", from_stdin.stdout.startswith(b"; standard input: raw binary, 4 bytes\n"),
                  from_stdin)
    runner.expect_error("empty standard input", ["-"], "standard input: the file is empty: there is no program in it")
    runner.write("-game.ch8", game)
    after_dashes = runner.run(["--", "-game.ch8"])
    runner.expect("--", after_dashes.stdout.startswith(b"; -game.ch8: raw binary"), after_dashes)


def check_options(runner):
    runner.write("game.hex", b"00e0\n")
    runner.write("super.ch8", b"\x00\xff\x00\xe0")
    # JP #200, then a CLS and a RET the flow never reaches.
    runner.write("loop.ch8", b"\x12\x00\x00\xe0\x00\xee")
    # Two runs: one executed the CLS, the other read the RET's bytes.
    runner.write("one.cov", b"tarnel coverage 1\n200 x\n202 x\n")
    runner.write("two.cov", b"tarnel coverage 1\n204-205 r\n")
    # A return with nothing to return to stops the run.
    runner.write("return.ch8", b"\x00\xe0\x00\xee")
    for arguments, lines in [
        (["--form=hex", "game.hex"], [b"        OPTION  CHIP8 ", b"        OPTION  STRING ", b"        CLS"]),
        # Read raw, "00e0\n" is SE V0, #30 (both ways lead on), LD V5, #30 and a lone last byte.
        (["--form", "auto", "game.hex"], [b"        OPTION  BINARY ", b"        SE      V0, #30",
                                          b"        LD      V5, #30", b"        DB      #0A "]),
        (["--target", "hp48", "super.ch8"], [b"        OPTION  SCHIP10 ", b"        OPTION  HPBIN ", b"        HIGH"]),
        (["--dialect=chip8", "super.ch8"], [b"        OPTION  CHIP8 ", b"        SYS     #0FF"]),
        (["--code", "#202", "--addresses", "loop.ch8"],
         [b"L200    JP      L200                    ; 200: 12 00", b"        CLS                             ; 202: 00 E0",
          b"        RET                             ; 204: 00 EE"]),
        (["--code", "0x202", "--data=204-205", "loop.ch8"], [b"        CLS", b"        DB      #00, #EE "]),
        (["--coverage", "one.cov", "--coverage=two.cov", "loop.ch8"],
         [b"        CLS                             ; reached only at run time", b"        DB      #00, #EE "]),
        # The run's coverage adds to the files': it executed the loop, the file the CLS.
        (["--play", "3", "--coverage", "one.cov", "loop.ch8"],
         [b"; code and data as a run with random keys saw them (3 frames, seed 1, chip8)",
          b"        CLS                             ; reached only at run time"]),
        (["--play=2", "--seed=9", "--dialect", "chip48", "loop.ch8"],
         [b"; code and data as a run with random keys saw them (2 frames, seed 9, chip48)"]),
        (["--play", "5", "return.ch8"],
         [b"; code and data as a run with random keys saw them (seed 1, chip8): it stopped in frame 1: "
          b"return with an empty stack at #0202", b"        RET"]),
    ]:
        result = runner.run(arguments)
        lines_written = result.stdout.splitlines()
        for line in lines:
            runner.expect(" ".join(arguments), any(written.startswith(line) for written in lines_written),
                          f"no line {line!r} in\n{result.stdout.decode()}")

    # No frame is no run: the source is the one without --play.
    runner.expect("--play 0", runner.run(["--play", "0", "loop.ch8"]).stdout == runner.run(["loop.ch8"]).stdout,
                  "--play 0 changed the source")


def main():
    with tempfile.TemporaryDirectory() as folder:
        runner = Runner(sys.argv[1], folder)
        for check in (check_texts, check_usage_errors, check_damaged_inputs, check_outputs, check_options):
            check(runner)
        leftovers = [name for name in os.listdir(folder) if name.startswith(".")]
        runner.expect("temporary files", not leftovers, leftovers)
    if runner.failures:
        print("\n".join(runner.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
