#!/usr/bin/env python3
"""Lines whose diagnostic fails the run and lines whose diagnostic stays a warning.

Usage: error_lines_test.py TARNEL

Each source is assembled twice in a scratch folder that holds an older target: once with the
diagnostics as blocks, once with --gnu-diagnostics. A failing line leaves the older target as it
was, ends with status 1 and adds "Target not written, errors: 1" after the warning total on the
console and in the listing; a line that only warns writes the target with status 0 and ends both
with the total. --gnu-diagnostics names the diagnostic error or warning accordingly. TOOL_WRAPPER,
when set, is a command tarnel runs under (for example valgrind with its options).
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

OLD_TARGET = b"an older target\n"
CODE = "        "  # a line without a label

# (source, message, fails): one diagnostic of interest per source; others may come with it.
LINES = [
    ("SKPN V3", "No directive recognized", True),  # SKPN is taken as a label
    (CODE + "CALL BEPP", "Unable to evaluate parameter", True),
    (CODE + "LD V4, VG", "Unable to evaluate parameter", True),
    (CODE + "CLS 1", "Incorrect number of parameters", True),
    (CODE + "OPTION CHIP9", "Option not recognized", True),
    (CODE + "SE V1, DT", "Illegal register specified", True),
    (CODE + "SE COUNT, 1", "No register recognized", True),
    (CODE + "ELSE", "No previous condition found", True),
    (CODE + "IFDEF CHIP8", "Unbalanced condition matching in file", True),
    (CODE + "',,,,,' 1", "Internal data structure mismatch", True),
    # A value above the field's largest, or below minus half of (largest + 1), fails.
    (CODE + "LD V0, 300", "Parameter out of range", True),
    (CODE + "ADD V0, 256", "Parameter out of range", True),
    (CODE + "LD V0, -129", "Parameter out of range", True),
    (CODE + "DB -129", "Parameter out of range", True),
    (CODE + "DRW V0, V1, 17", "Parameter out of range", True),
    (CODE + "DRW V0, V1, -9", "Parameter out of range", True),
    (CODE + "JP #1000", "Parameter out of range", True),
    (CODE + "JP -2049", "Parameter out of range", True),
    (CODE + "DW -32769", "Parameter out of range", True),
    # A negative value the field holds in two's complement only warns.
    (CODE + "ADD V0, -1", "Parameter out of range", False),
    (CODE + "LD V0, -128", "Parameter out of range", False),
    (CODE + "DB -128", "Parameter out of range", False),
    (CODE + "DRW V0, V1, -8", "Parameter out of range", False),
    (CODE + "JP -1", "Parameter out of range", False),
    (CODE + "JP -2048", "Parameter out of range", False),
    (CODE + "DW -32768", "Parameter out of range", False),
    # Everything else warns.
    (CODE + "SCD 1", "Super Chip-48 V1.1.. spesific directive", False),
    ("UNUSED  CLS", "Unused symbol detected", False),
    ("X = 1\nX = 2\n" + CODE + "LD V0, X", "Existing symbol redefined", False),
    (CODE + "USED NOBODY", "Not a defined symbol", False),
    (CODE + "= 5", "No symbol name specified", False),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_ending(text, fails):
    """The last lines: the total, then the closing line when the run failed. Returns what is wrong."""
    lines = text.decode("latin-1").splitlines()
    if fails:
        if len(lines) < 2 or not lines[-2].startswith("Total number of warnings: "):
            return "no warning total before the last line"
        return None if lines[-1] == "Target not written, errors: 1" else f"last line {lines[-1]!r}"
    if lines and lines[-1].startswith("Total number of warnings: "):
        return None
    return f"last line {lines[-1] if lines else None!r}, not the warning total"


def main():
    command = shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [sys.argv[1]]
    failures = []
    for source, message, fails in LINES:
        with tempfile.TemporaryDirectory() as folder:
            def run(*options):
                with open(os.path.join(folder, "test"), "wb") as f:
                    f.write(OLD_TARGET)
                with open(os.path.join(folder, "test.trn"), "w") as f:
                    f.write(source + "\n")
                return subprocess.run(command + list(options) + ["test"], cwd=folder, capture_output=True,
                                      timeout=600, env={**os.environ, "LC_ALL": "C"})

            def fail(what):
                failures.append(f"{source!r}: {what}")

            blocks = run()
            if blocks.returncode != (1 if fails else 0):
                fail(f"status {blocks.returncode}")
            target = read(os.path.join(folder, "test"))
            if (target == OLD_TARGET) != fails:
                fail("the older target was " + ("replaced" if fails else "kept"))
            if f"Warning: {message}\n".encode() not in blocks.stderr:
                fail(f"no warning block {message!r} on the console")
            for name, text in (("console", blocks.stderr), ("listing", read(os.path.join(folder, "test.lst")))):
                if wrong := check_ending(text, fails):
                    fail(f"{name}: {wrong}")

            gnu = run("--gnu-diagnostics")
            word = "error" if fails else "warning"
            pattern = re.compile(rf"^test\.trn:\d+: {word}: {re.escape(message)}$", re.MULTILINE)
            if gnu.returncode != blocks.returncode or not pattern.search(gnu.stderr.decode("latin-1")):
                fail(f"--gnu-diagnostics: status {gnu.returncode}, no '{word}: {message}' in\n"
                     + gnu.stderr.decode("latin-1"))
            elif wrong := check_ending(gnu.stderr, fails):
                fail(f"--gnu-diagnostics console: {wrong}")
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
