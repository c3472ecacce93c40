#!/usr/bin/env python3
"""Assembles one bundled example and checks it against its hand-worked target.

Usage: check_example.py TARNEL EXAMPLE_DIR NAME EXPECTED_TARGET

The example folder is copied to a scratch directory and `tarnel NAME` runs there, as a user
would run it. The run must end with status 0, its console must end with the line
"Total number of warnings: 0", and the target file NAME must equal EXPECTED_TARGET byte for byte.
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def hex_dump(data):
    return "".join(f"{offset:06x}: " + " ".join(f"{b:02x}" for b in data[offset:offset + 16]) + "\n"
                   for offset in range(0, len(data), 16))


def main():
    tarnel, example_dir, name, expected_path = sys.argv[1:5]
    with open(expected_path, "rb") as f:
        expected = f.read()

    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.join(scratch, "example")
        shutil.copytree(example_dir, work)
        wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
        result = subprocess.run(wrapper + [tarnel, name], cwd=work, capture_output=True,
                                env={**os.environ, "LC_ALL": "C"}, timeout=120)
        console = result.stderr.decode("latin-1")

        if result.returncode != 0:
            failures.append(f"exit status: expected 0, got {result.returncode}")
        if console.splitlines()[-1:] != ["Total number of warnings: 0"]:
            failures.append("the console does not end with \"Total number of warnings: 0\"")

        target_path = os.path.join(work, name)
        if not os.path.isfile(target_path):
            failures.append(f"target {name} was not written")
        else:
            with open(target_path, "rb") as f:
                actual = f.read()
            if actual != expected:
                failures.append(f"target differs ({len(expected)} bytes expected, {len(actual)} written)\n"
                                f"expected:\n{hex_dump(expected)}actual:\n{hex_dump(actual)}")

    if failures:
        print(f"example {name} failed:")
        print("\n".join(failures))
        print("console:\n" + console)
        sys.exit(1)


if __name__ == "__main__":
    main()
