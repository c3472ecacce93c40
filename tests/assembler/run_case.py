#!/usr/bin/env python3
"""Runs one end-to-end case of the assembler and compares what it produced with the case's
expected files.

A case is a folder holding the sources and these files:
  args               the command-line arguments, blank-separated (default: "test"); options
                     come before the target as the assembler reads them
  expected.stdout    the exact standard output, for the runs that write no listing there
  stdin              fed to standard input (default: nothing)
  expected.console   the exact standard error output
  expected.listing   the exact listing (the list file, or standard output for the list name "-");
                     when absent, no list file may exist
                     An expected console or listing that is not empty and does not begin with the
                     banner gets the header every run writes first (the banner, a blank line, the three file
                     names and a blank line), so that the cases spell it only where it differs; the
                     console of a quiet run (-q, --quiet, --gnu-diagnostics) has none.
  expected.target    the exact target bytes; when absent, no target file may exist (a target
                     name that is one of the case's own files must leave it as it was)
  expected.status    the exit status (default 0)
  generate.py        optional: run in the scratch folder before the assembler, to write inputs
                     too large to keep in the repository

The case runs in a scratch copy of its folder; mismatches are shown as a unified diff
(a hex dump for the target). Whatever the case, every file of the case folder that is not an
output must be left byte for byte as it was, and no temporary file may be left behind. The environment variable TOOL_WRAPPER, when set, is a command
that the assembler runs under (for example valgrind with its options).
"""
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def text_diff(name, expected, actual):
    lines = difflib.unified_diff(
        expected.decode("latin-1").splitlines(keepends=True),
        actual.decode("latin-1").splitlines(keepends=True),
        fromfile=f"expected {name}", tofile=f"actual {name}")
    return "".join(lines)


def hex_lines(data):
    return [f"{offset:06x}: " + " ".join(f"{b:02x}" for b in data[offset:offset + 16]) + "\n"
            for offset in range(0, len(data), 16)]


def hex_diff(name, expected, actual):
    lines = difflib.unified_diff(hex_lines(expected), hex_lines(actual),
                                 fromfile=f"expected {name} ({len(expected)} bytes)",
                                 tofile=f"actual {name} ({len(actual)} bytes)")
    return "".join(lines)


BANNER = b"tarnel 1.0 - CHIP-8, CHIP-48 and Super Chip-48 assembler"


def standard_header(arguments):
    """The banner and the three names as the assembler echoes them for these operands."""
    target = arguments[0]
    source = arguments[1] if len(arguments) > 1 else "."
    listing = arguments[2] if len(arguments) > 2 else "."
    source = {".": target + ".trn", "-": "stdin"}.get(source, source)
    listing = {".": target + ".lst", "-": "stdout"}.get(listing, listing)
    return BANNER + f"\n\nTargetFile: {target}\nSourceFile: {source}\nListFile: {listing}\n\n".encode()


def with_header(expected, arguments):
    if not expected or expected.startswith(BANNER) or not arguments:
        return expected
    return standard_header(arguments) + expected


def quiet(arguments):
    """Whether the options ask for a console without the header."""
    options = arguments[:len(arguments) - len(operands(arguments))]
    return any(option in ("-q", "--quiet", "--gnu-diagnostics") for option in options)


def operands(arguments):
    """The arguments from the target on, past the options before it."""
    index = 0
    while index < len(arguments):
        argument = arguments[index]
        if argument == "--":
            return arguments[index + 1:]
        if not argument.startswith("-") or argument == "-":
            break
        index += 2 if argument in ("-D", "--define", "-U", "--undefine") else 1
    return arguments[index:]


def listing_name(arguments):
    target = arguments[0]
    name = arguments[2] if len(arguments) > 2 else target + ".lst"
    if name == ".":
        name = target + ".lst"
    return None if name == "-" else name


def main():
    tarnel, case_dir = sys.argv[1], sys.argv[2]
    expected = lambda name: os.path.join(case_dir, name)
    arguments = ["test"]
    if os.path.exists(expected("args")):
        arguments = read_bytes(expected("args")).decode().split()
    status = 0
    if os.path.exists(expected("expected.status")):
        status = int(read_bytes(expected("expected.status")).decode().strip())
    stdin = read_bytes(expected("stdin")) if os.path.exists(expected("stdin")) else b""

    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.join(scratch, "case")
        shutil.copytree(case_dir, work,
                        ignore=shutil.ignore_patterns("expected.*", "args", "stdin", "generate.py"))
        if os.path.exists(expected("generate.py")):
            subprocess.run([sys.executable, expected("generate.py")], cwd=work, check=True)
        inputs = {name: read_bytes(os.path.join(work, name)) for name in os.listdir(work)
                  if os.path.isfile(os.path.join(work, name))}
        wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
        result = subprocess.run(wrapper + [tarnel] + arguments, cwd=work, input=stdin,
                                capture_output=True, env={**os.environ, "LC_ALL": "C"},
                                timeout=900 if wrapper else 120)

        if result.returncode != status:
            failures.append(f"exit status: expected {status}, got {result.returncode}")
        console = read_bytes(expected("expected.console"))
        if not quiet(arguments):
            console = with_header(console, operands(arguments))
        if result.stderr != console:
            failures.append(text_diff("console", console, result.stderr))

        arguments = operands(arguments)
        list_path = listing_name(arguments) if arguments else None
        has_listing = os.path.exists(expected("expected.listing"))
        has_stdout = os.path.exists(expected("expected.stdout"))
        if list_path is None and not has_stdout:
            actual_listing = result.stdout
            want = with_header(read_bytes(expected("expected.listing")), arguments) if has_listing else b""
            if actual_listing != want:
                failures.append(text_diff("listing (standard output)", want, actual_listing))
        else:
            want = read_bytes(expected("expected.stdout")) if has_stdout else b""
            if result.stdout != want:
                failures.append(text_diff("standard output", want, result.stdout))
        if list_path is not None:
            path = os.path.join(work, list_path)
            if has_listing:
                want = with_header(read_bytes(expected("expected.listing")), arguments)
                actual_listing = read_bytes(path) if os.path.isfile(path) else None
                if actual_listing is None:
                    failures.append(f"listing {list_path} was not written")
                elif actual_listing != want:
                    failures.append(text_diff("listing", want, actual_listing))
            elif os.path.exists(path) and not list_path.startswith("/dev/") and list_path not in inputs:
                failures.append(f"listing {list_path} should not exist")

        if arguments:
            target_path = os.path.join(work, arguments[0])
            if os.path.exists(expected("expected.target")):
                want = read_bytes(expected("expected.target"))
                actual_target = read_bytes(target_path) if os.path.isfile(target_path) else None
                if actual_target is None:
                    failures.append(f"target {arguments[0]} was not written")
                elif actual_target != want:
                    failures.append(hex_diff("target", want, actual_target))
            elif os.path.isfile(target_path) and arguments[0] not in inputs:
                failures.append(f"target {arguments[0]} should not exist")

        checked_outputs = set()
        if arguments and os.path.exists(expected("expected.target")):
            checked_outputs.add(arguments[0])
        if list_path is not None and has_listing:
            checked_outputs.add(list_path)
        for name, data in inputs.items():
            path = os.path.join(work, name)
            if name in checked_outputs:
                continue
            if not os.path.isfile(path) or read_bytes(path) != data:
                failures.append(f"input {name} was changed")
        outputs = {arguments[0], list_path} if arguments else set()
        leftovers = [name for name in os.listdir(work)
                     if name not in inputs and name not in outputs and os.path.isfile(os.path.join(work, name))]
        if leftovers:
            failures.append("files left behind: " + " ".join(sorted(leftovers)))

    if failures:
        print(f"case {os.path.basename(case_dir)} failed:")
        for failure in failures:
            print(failure)
        sys.exit(1)


if __name__ == "__main__":
    main()
