#!/usr/bin/env python3
"""How well tarnel-dis tells code from data on the project's own programs, without a run and with
--play: the share of the instructions a run executes that the source shows as code, and the share
of the bytes a run only reads (sprites, tables) that it shows as code.

The programs are the bundled examples, the targets of the assembler's end-to-end cases and the
programs of the interpreter's cases. What a run executes and reads is learnt apart from
tarnel-dis: tarnel-run runs each program under the dialect tarnel-dis plays it in, RUNS
times for FRAMES frames, each with its own random key script and seed, into one coverage file.
tarnel-dis then writes the program with --addresses, once on its own and once with --play PLAY
(its own seed, 1), and each line's address and keyword say what it shows as code (an instruction
or DW) and as data (DB).

    bench/coverage_goal.py [--runs N] [--frames N] [--play N] [--no-build] [--verbose]

Builds tarnel, tarnel-dis and tarnel-run with the release preset first.
"""
import argparse
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
BUILD = REPO / "build" / "release"
TARNEL = BUILD / "assembler" / "tarnel"
TARNEL_DIS = BUILD / "disassembler" / "tarnel-dis"
TARNEL_RUN = BUILD / "interpreter" / "tarnel-run"
EXAMPLES = ["first", "wormy", "stars"]

LINE = re.compile(r"^\S*\s+(\S+).*; ([0-9A-F]{3}): ((?:[0-9A-F]{2} ?)+)")
SIZE = re.compile(r"^; a program of (\d+) bytes")
PLAYED = re.compile(r"^; code and data as a run with random keys saw them \(.*seed \d+, (\w+)\)")


def run(command, cwd=None):
    return subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True, timeout=600)


def programs(work):
    """(name, path) of every program, the sources assembled into raw binaries in `work`."""
    for name in EXAMPLES:
        target = work / f"{name}.ch8"
        if run([TARNEL, "-q", "-U", "HPHEAD", target, REPO / "examples" / "tarnel" / f"{name}.trn", "-"],
               cwd=REPO / "examples" / "tarnel").returncode == 0:
            yield name, target
    for case in sorted((REPO / "tests" / "assembler" / "cases").iterdir()):
        target = case / "expected.target"
        if target.is_file() and target.stat().st_size > 0:
            yield f"cases/{case.name}", target
    for source in sorted((REPO / "tests" / "run" / "cases").glob("*/*.trn")):
        target = work / f"run-{source.parent.name}-{source.stem}.ch8"
        if run([TARNEL, "-q", "-U", "HPHEAD", target, source, "-"], cwd=source.parent).returncode == 0:
            yield f"run/{source.parent.name}/{source.stem}", target


def random_keys(generator, frames):
    """A key script as --play presses keys: one key held for 1 to 24 frames, then none for 1 to 8."""
    events, frame = [], 0
    while frame < frames:
        key = generator.randrange(16)
        events.append(f"{frame}:{key:X}+")
        frame += generator.randint(1, 24)
        events.append(f"{frame}:{key:X}-")
        frame += generator.randint(1, 8)
    return "\n".join(events) + "\n"


def read_coverage(path):
    marks = {}
    for line in path.read_text().splitlines()[1:]:
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        first, _, last = fields[0].partition("-")
        for address in range(int(first, 16), int(last or first, 16) + 1):
            marks[address] = fields[1]
    return marks


def shown(source):
    """The program's size and, by address, whether the statement starting there is code, with its
    size."""
    size, statements = 0, {}
    for line in source.splitlines():
        if match := SIZE.match(line):
            size = int(match.group(1))
        elif match := LINE.match(line):
            statements[int(match.group(2), 16)] = (match.group(1) != "DB", len(match.group(3).split()))
    return size, statements


def score(statements, size, truth):
    """Executed addresses of the program that start code, and its read-only bytes that lie in code."""
    code_bytes = {address + i for address, (code, size) in statements.items() if code for i in range(size)}
    program = range(0x200, 0x200 + size)
    executed = [a for a, m in truth.items() if "x" in m and a in program]
    read_only = [a for a, m in truth.items() if "r" in m and "x" not in m and a in program]
    executed_as_code = sum(1 for a in executed if statements.get(a, (False, 0))[0])
    read_as_code = sum(1 for a in read_only if a in code_bytes)
    return len(executed), executed_as_code, len(read_only), read_as_code


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=4)
    parser.add_argument("--frames", type=int, default=5000)
    parser.add_argument("--play", type=int, default=3000)
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    arguments = parser.parse_args()
    if not arguments.no_build:
        subprocess.run(["cmake", "--preset", "release"], cwd=REPO, check=True, capture_output=True)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "tarnel", "tarnel-dis", "tarnel-run"],
                       cwd=REPO, check=True, capture_output=True)
    totals = {"static": [0, 0, 0, 0], "play": [0, 0, 0, 0]}
    complete = {"static": 0, "play": 0}
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        for name, path in programs(work):
            static = run([TARNEL_DIS, "--addresses", path])
            if static.returncode != 0:
                continue
            size, static_statements = shown(static.stdout.decode("latin-1"))
            played = run([TARNEL_DIS, "--addresses", "--play", arguments.play, path])
            _, played_statements = shown(played.stdout.decode("latin-1"))
            # The machine the program is played on: the source's dialect, or CHIP-48 for a CHIP-8
            # program from an HP48 file.
            dialect = next(m.group(1) for m in map(PLAYED.match, played.stdout.decode("latin-1").splitlines()) if m)
            truth_file = work / "truth.cov"
            truth_file.unlink(missing_ok=True)
            for number in range(arguments.runs):
                keys = work / "keys.txt"
                keys.write_text(random_keys(random.Random(f"{name} {number}"), arguments.frames))
                run([TARNEL_RUN, "--dialect", dialect, "--frames", arguments.frames, "--seed", 101 + number,
                     "--keys", f"@{keys}", "--coverage", truth_file, path])
            if not truth_file.exists():
                continue
            truth = read_coverage(truth_file)
            count += 1
            for kind, statements in (("static", static_statements), ("play", played_statements)):
                figures = score(statements, size, truth)
                totals[kind] = [total + figure for total, figure in zip(totals[kind], figures)]
                complete[kind] += figures[0] == figures[1]
                if arguments.verbose and (figures[0] != figures[1] or figures[3]):
                    print(f"{name} {kind}: {figures[1]}/{figures[0]} executed as code, "
                          f"{figures[3]}/{figures[2]} read-only bytes as code")
    print(f"{count} programs, truth from {arguments.runs} runs of {arguments.frames} frames with random keys")
    for kind, label in (("static", "without a run"), ("play", f"--play {arguments.play}")):
        executed, as_code, read_only, read_as_code = totals[kind]
        print(f"{label:>14}: {as_code}/{executed} executed instructions as code "
              f"({100 * as_code / max(executed, 1):.2f} %, {complete[kind]} programs complete), "
              f"{read_as_code}/{read_only} read-only bytes as code ({100 * read_as_code / max(read_only, 1):.2f} %)")


if __name__ == "__main__":
    sys.exit(main())
