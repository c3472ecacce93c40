#!/usr/bin/env python3
"""Runs tarnel-run as a user would: the help and version texts, usage errors, file errors (one
line naming the file and the reason, exit status 1), the standard input, the trace, the
comparison with an expected screen and the PNG screenshot.

Usage: command_line_test.py TARNEL_RUN

Every run is in a scratch folder. TOOL_WRAPPER, when set, is a command tarnel-run runs under.
"""
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import zlib

USAGE = "(usage: tarnel-run [options] PROGRAM; tarnel-run --help lists the options)"

# LD V0, 3; LD I, #20A; DRW V0, V0, 1; SHR V1; JP #208 (itself); #A0: a sprite row #.#.....
PROGRAM = bytes([0x60, 0x03, 0xA2, 0x0A, 0xD0, 0x01, 0x81, 0x06, 0x12, 0x08, 0xA0])
# The screen it leaves: pixels 3 and 5 of row 3.
SCREEN = "".join(("...#.#" + "." * 58 if row == 3 else "." * 64) + "\n" for row in range(32))
# HIGH, then the same: the default dialect becomes schip11.
SUPER_PROGRAM = bytes([0x00, 0xFF]) + PROGRAM[:8] + bytes([0x12, 0x0A, 0xA0])


class Runner:
    def __init__(self, program, folder):
        self.command = shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [program]
        self.folder = folder
        self.failures = []

    def run(self, arguments, stdin=b""):
        return subprocess.run(self.command + arguments, cwd=self.folder, input=stdin, capture_output=True)

    def check(self, what, condition, details=""):
        if not condition:
            self.failures.append(f"{what}: {details}")

    def expect(self, arguments, status, stdout=None, stderr=None, stdin=b""):
        done = self.run(arguments, stdin)
        what = "tarnel-run " + shlex.join(arguments)
        self.check(what, done.returncode == status, f"status {done.returncode}, expected {status}\n{done.stderr!r}")
        if stdout is not None:
            self.check(what, done.stdout.decode() == stdout, f"stdout {done.stdout.decode()!r}")
        if stderr is not None:
            self.check(what, done.stderr.decode() == stderr, f"stderr {done.stderr.decode()!r}, expected {stderr!r}")
        return done

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())


def png_pixels(data):
    """The grey levels of an 8-bit grey PNG without interlacing, as rows of bytes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 0)
    raw, rows, previous = zlib.decompress(chunks[b"IDAT"]), [], bytes(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            left = row[x - 1] if x > 0 else 0
            up, up_left = previous[x], previous[x - 1] if x > 0 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        rows.append(bytes(row))
        previous = rows[-1]
    return width, height, rows


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        t = Runner(sys.argv[1], folder)
        t.write("game.ch8", PROGRAM)
        t.write("super.ch8", SUPER_PROGRAM)
        t.write("screen.txt", SCREEN)
        t.write("unknown.ch8", bytes([0x60, 0x00, 0x5A, 0xB1]))

        help_text = t.expect(["--help"], 0).stdout.decode()
        t.check("--help", help_text.startswith("Usage: tarnel-run [options] PROGRAM\n"), help_text)
        t.check("--version", t.expect(["--version"], 0).stdout.decode().startswith("tarnel-run 1.0 - "))

        for arguments, error in [
            ([], "no program file"),
            (["a", "b"], "too many files: b"),
            (["--frames"], "--frames needs a value"),
            (["--frames", "x", "game.ch8"], "--frames takes a number from 0 to 4294967295, not 'x'"),
            (["--ipf=0", "game.ch8"], "--ipf takes a number from 1 to 1000000, not '0'"),
            (["--scale", "33", "game.ch8"], "--scale takes a number from 1 to 32, not '33'"),
            (["--dialect", "chip9", "game.ch8"], "unknown value 'chip9' for --dialect (chip8, chip48, schip10 or schip11)"),
            (["--bogus", "game.ch8"], "unknown option --bogus"),
        ]:
            t.expect(arguments, 1, stdout="", stderr=f"tarnel-run: {error} {USAGE}\n")

        for arguments, error in [
            (["--frames", "1", "missing.ch8"], "missing.ch8: cannot open: No such file or directory"),
            (["--frames", "1", "--quirks", "shift=maybe", "game.ch8"],
             '--quirks: quirk "shift" takes off, on, not "maybe"'),
            (["--frames", "1", "--keys", "@none.txt", "game.ch8"], "none.txt: cannot open: No such file or directory"),
            (["--frames", "1", "--expect-screen", "none.txt", "game.ch8"],
             "none.txt: cannot open: No such file or directory"),
            (["--frames", "5", "unknown.ch8"], "unknown.ch8: unknown instruction #5AB1 at #0202"),
            (["--frames", "5", "-"], "standard input: the file is empty: there is no program in it"),
        ]:
            t.expect(arguments, 1, stdout="", stderr=f"tarnel-run: {error}\n")

        # The screen as text, from a file and from the standard input, and compared.
        t.expect(["--frames", "3", "--screen", "game.ch8"], 0, stdout=SCREEN, stderr="")
        t.expect(["--frames", "3", "--screen", "-"], 0, stdout=SCREEN, stderr="", stdin=PROGRAM)
        t.expect(["--frames", "3", "--expect-screen", "screen.txt", "game.ch8"], 0, stdout="", stderr="")
        t.expect(["--frames", "0", "--expect-screen", "screen.txt", "game.ch8"], 1, stdout="",
                 stderr="tarnel-run: screen.txt: the screen differs:\n"
                        "row 3 expected ...#.#" + "." * 58 + "\nrow 3 actual   " + "." * 64 + "\n")

        # The trace: the header with the dialect and why, then frame, address, word, source, changes.
        trace = t.expect(["--frames", "2", "--trace", "-", "game.ch8"], 0, stderr="").stdout.decode()
        t.check("trace", trace.splitlines()[1:] == [
            "0 #0200 #6003 LD V0, #03              V0=#03",
            "0 #0202 #A20A LD I, #20A              I=#020A",
            "0 #0204 #D001 DRW V0, V0, 1",
            "1 #0206 #8106 SHR V1, V0              V1=#01 VF=#01",
            "1 #0208 #1208 JP #208",
        ] + ["1 #0208 #1208 JP #208"] * 9, trace)
        t.check("trace header", trace.startswith("; game.ch8: chip8 (the program uses no Super Chip instruction), "
                                                 "quirks shift=off,memory=x+1,"), trace)
        super_trace = t.expect(["--frames", "1", "--trace", "-", "super.ch8"], 0).stdout.decode()
        t.check("trace header", super_trace.startswith("; super.ch8: schip11 (the program uses Super Chip "
                                                       "instructions), quirks shift=on,"), super_trace)
        # Under schip10 SHR shifts V1 (0) in place: nothing changes.
        t.expect(["--frames", "2", "--trace", "t.txt", "--dialect", "schip10", "game.ch8"], 0, stdout="")
        with open(os.path.join(folder, "t.txt")) as f:
            written = f.read()
        t.check("trace file", written.startswith("; game.ch8: schip10 (as asked), ") and
                "\n1 #0206 #8106 SHR V1, V0\n" in written, written)

        # --coverage: each instruction executed, the sprite row the draw read; a second run merges
        # into the file, which also keeps what it held; a file that is no coverage file stays.
        run_coverage = "tarnel coverage 1\n200 x\n202 x\n204 x\n206 x\n208 x\n20A r\n"
        t.expect(["--frames", "2", "--coverage", "run.cov", "game.ch8"], 0, stdout="", stderr="")
        with open(os.path.join(folder, "run.cov")) as f:
            t.check("--coverage", f.read() == run_coverage)
        t.write("run.cov", "tarnel coverage 1\n300 r\n")
        traced = t.expect(["--frames", "2", "--coverage", "run.cov", "--trace", "-", "game.ch8"], 0, stderr="")
        t.check("--coverage with --trace", b"\n1 #0208 #1208 JP #208\n" in traced.stdout, traced.stdout)
        with open(os.path.join(folder, "run.cov")) as f:
            t.check("--coverage merged", f.read() == run_coverage + "300 r\n")
        t.write("bad.cov", "200 x\n")
        t.expect(["--frames", "2", "--coverage", "bad.cov", "game.ch8"], 1,
                 stderr='tarnel-run: bad.cov: line 1: not a coverage file: the first line is not "tarnel coverage 1"\n')
        with open(os.path.join(folder, "bad.cov")) as f:
            t.check("--coverage damaged", f.read() == "200 x\n")

        # --seed: RND V0, #FF drawn as a sprite row, the same for the same seed, headless runs
        # starting from the same seed by default.
        t.write("random.ch8", bytes([0xC0, 0xFF, 0xA3, 0x00, 0xF0, 0x55, 0xA3, 0x00, 0x61, 0x00, 0xD1, 0x11,
                                      0x12, 0x0C]))
        draws = {seed: t.expect(["--frames", "2", "--screen", "--seed", seed, "random.ch8"], 0).stdout
                 for seed in ["1", "2", "3", "4"]}
        t.check("--seed", draws["3"] == t.expect(["--frames", "2", "--screen", "--seed", "3", "random.ch8"], 0).stdout)
        t.check("--seed", draws["1"] == t.expect(["--frames", "2", "--screen", "random.ch8"], 0).stdout)
        t.check("--seed", len(set(draws.values())) > 1, "four seeds, one screen")

        # The screenshot: each pixel a square of --scale; lit white on black.
        t.expect(["--frames", "3", "--screenshot", "shot.png", "--scale", "3", "game.ch8"], 0, stdout="", stderr="")
        with open(os.path.join(folder, "shot.png"), "rb") as f:
            width, height, rows = png_pixels(f.read())
        t.check("screenshot size", (width, height) == (192, 96), (width, height))
        lit = {(x, y) for y in range(height) for x in range(width) if rows[y][x] == 255}
        dark = sum(1 for y in range(height) for x in range(width) if rows[y][x] == 0)
        t.check("screenshot pixels", lit == {(x, y) for y in range(9, 12) for x in [9, 10, 11, 15, 16, 17]} and
                dark == width * height - len(lit), sorted(lit)[:8])
        t.expect(["--frames", "1", "--screenshot", "no/such/folder/shot.png", "game.ch8"], 1, stdout="")
        failures = t.failures
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
