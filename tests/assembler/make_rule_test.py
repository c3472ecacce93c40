#!/usr/bin/env python3
"""The README's make rule for tarnel: an error fails the build and leaves no target, so the next
make tries again; once the source is right, make builds the target and then sees it up to date.

Usage: make_rule_test.py TARNEL FIRST_PROGRAM

FIRST_PROGRAM is the README's first program. Exits 77 (skipped) without make. TOOL_WRAPPER, when
set, is a command tarnel runs under (for example valgrind with its options).
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
MAKEFILE = """\
%.ch8: %.trn
\t$(TARNEL) -q -U HPHEAD $@ $<
"""


def main():
    tarnel, first_program = os.path.abspath(sys.argv[1]), sys.argv[2]
    make = shutil.which("make")
    if make is None:
        print("skipped: no make")
        sys.exit(SKIPPED)
    command = " ".join(shlex.quote(word) for word in shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [tarnel])
    with open(first_program) as f:
        source = f.read()
    wrong = source.replace("DRW     V0, V1, 5", "DRW     V0, V1, 17")
    assert wrong != source
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        def write_source(text):
            with open(os.path.join(folder, "first.trn"), "w") as f:
                f.write(text)

        def run_make(*arguments):
            return subprocess.run([make, f"TARNEL={command}", *arguments, "first.ch8"], cwd=folder,
                                  capture_output=True, timeout=600, env={**os.environ, "LC_ALL": "C"})

        with open(os.path.join(folder, "Makefile"), "w") as f:
            f.write(MAKEFILE)
        write_source(wrong)
        for attempt in ("first", "second"):
            failed = run_make()
            if failed.returncode == 0 or os.path.exists(os.path.join(folder, "first.ch8")):
                failures.append(f"the {attempt} make of a source with an error did not fail, or left a target")
            if b"Target not written, errors: 1" not in failed.stderr:
                failures.append(f"the {attempt} make did not show the closing line:\n{failed.stderr.decode()}")
        write_source(source)
        built = run_make()
        if built.returncode != 0 or built.stderr:
            failures.append(f"make of the right source: status {built.returncode}\n{built.stderr.decode()}")
        if run_make("-q").returncode != 0:
            failures.append("make -q says first.ch8 needs remaking right after it was made")
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
