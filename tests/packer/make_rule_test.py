#!/usr/bin/env python3
"""The README's make rule for zelmor: after one run that builds the string file, make sees it up
to date, although zelmor rewrote the code file (its prerequisite) after writing it.

Usage: make_rule_test.py ZELMOR EXAMPLES_DIR

EXAMPLES_DIR holds HELLO.BIN and HELLO.LST. Exits 77 (skipped) without make. TOOL_WRAPPER, when
set, is a command zelmor runs under (for example valgrind with its options).
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
MAKEFILE = """\
%.85S: %.BIN %.LST
\t$(ZELMOR) -q $<
"""


def main():
    zelmor, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    make = shutil.which("make")
    if make is None:
        print("skipped: no make")
        sys.exit(SKIPPED)
    command = " ".join(shlex.quote(word) for word in shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [zelmor])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in ("HELLO.BIN", "HELLO.LST"):
            shutil.copyfile(os.path.join(examples, name), os.path.join(folder, name))
            # As a build left them a while ago: anything written now is newer.
            os.utime(os.path.join(folder, name), (1_700_000_000, 1_700_000_000))
        with open(os.path.join(folder, "Makefile"), "w") as f:
            f.write(MAKEFILE)

        def run_make(*arguments):
            return subprocess.run([make, f"ZELMOR={command}", *arguments, "HELLO.85S"], cwd=folder,
                                  capture_output=True, timeout=600, env={**os.environ, "LC_ALL": "C"})

        first = run_make()
        if first.returncode != 0:
            failures.append(f"make failed with status {first.returncode}:\n{first.stdout.decode()}{first.stderr.decode()}")
        code = os.stat(os.path.join(folder, "HELLO.BIN"))
        string = os.stat(os.path.join(folder, "HELLO.85S"))
        if code.st_size == os.path.getsize(os.path.join(examples, "HELLO.BIN")):
            failures.append("the code file did not take the address table")
        if string.st_mtime_ns < code.st_mtime_ns:
            failures.append(f"the string file ({string.st_mtime_ns}) is older than the code file ({code.st_mtime_ns})")
        # make -q: status 0 when the target is up to date, 1 when it would run the rule.
        question = run_make("-q")
        if question.returncode != 0:
            failures.append(f"make -q says HELLO.85S needs remaking (status {question.returncode})")
        again = run_make()
        if os.path.getsize(os.path.join(folder, "HELLO.BIN")) != code.st_size:
            failures.append("a second make ran zelmor again, which appended a second table:\n"
                            + again.stdout.decode())
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
