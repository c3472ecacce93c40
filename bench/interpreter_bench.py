#!/usr/bin/env python3
"""Benchmark of tarnel-run headless: a busy Super Chip program (arithmetic, skips, jumps, loads
and stores, a call and a 16 x 16 sprite in the extended mode, where no draw waits for the
display) for 100,000 frames at a large number of instructions per frame. Prints the time and the
instructions a second, the best of --runs runs, by the processor time the run took (on a machine
shared with other work the wall-clock time says more about the others) and by the clock.

    bench/interpreter_bench.py [--runs N] [--ipf N] [--frames N] [--no-build]

Builds tarnel and tarnel-run with the release preset first.
"""
import argparse
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
BUILD = REPO / "build" / "release"

BUSY = """\
        OPTION  SCHIP11
        OPTION  BINARY
        HIGH
        LD      I, SHIP
LOOP    ADD     V0, 1
        XOR     V1, V0
        SHR     V2, V1
        ADD     V3, V2
        SUB     V4, V0
        SE      V0, #80
        JP      MORE
        DRW     V0, V1, 0               ; a 16 x 16 sprite a lap of 256
        LD      I, SHIP
MORE    CALL    SWAP
        SNE     V5, V6
        ADD     V7, 3
        JP      LOOP
SWAP    LD      I, STORE
        LD      [I], V3
        LD      V3, [I]
        LD      I, SHIP
        RET
STORE   DB      0, 0, 0, 0
SHIP    DW      #0180, #03C0, #07E0, #0FF0, #1FF8, #3FFC, #7FFE, #FFFF
        DW      #FFFF, #7FFE, #3FFC, #1FF8, #0FF0, #07E0, #03C0, #0180
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--ipf", type=int, default=5000)
    parser.add_argument("--frames", type=int, default=100_000)
    parser.add_argument("--no-build", action="store_true")
    options = parser.parse_args()
    if not options.no_build:
        subprocess.run(["cmake", "--preset", "release"], cwd=REPO, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "tarnel", "tarnel-run"], cwd=REPO,
                       check=True, stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as scratch:
        Path(scratch, "busy.trn").write_text(BUSY)
        subprocess.run([BUILD / "assembler" / "tarnel", "busy"], cwd=scratch, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        command = [BUILD / "interpreter" / "tarnel-run", "--frames", str(options.frames), "--ipf", str(options.ipf),
                   "busy"]
        best_cpu = best_wall = None
        for _ in range(options.runs):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            subprocess.run(command, cwd=scratch, check=True)
            wall = time.perf_counter() - start
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
            best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
            best_wall = wall if best_wall is None else min(best_wall, wall)
    instructions = options.frames * options.ipf
    print(f"{instructions:,} instructions ({options.frames:,} frames of {options.ipf:,}): "
          f"{best_cpu:.2f} s of processor time, {instructions / best_cpu / 1e6:.0f} million instructions a second; "
          f"{best_wall:.2f} s by the clock, {instructions / best_wall / 1e6:.0f} million a second")
    return 0


if __name__ == "__main__":
    sys.exit(main())
