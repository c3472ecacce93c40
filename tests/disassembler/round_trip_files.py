#!/usr/bin/env python3
"""The project's own programs round-trip through the two executables: tarnel-dis turns a program
file into a source, and tarnel, with no options, assembles that source without a warning back into
the same file byte for byte.

Usage: round_trip_files.py TARNEL_DIS TARNEL [--play FRAMES] examples EXAMPLES_DIR NAME...
       round_trip_files.py TARNEL_DIS TARNEL [--play FRAMES] cases CASES_DIR

examples: each NAME.trn of EXAMPLES_DIR, assembled in each of the four target forms by a source
          that includes it and adds an OPTION.
cases:    the target of every end-to-end case of the assembler that is not empty.
--play:   tarnel-dis runs each program that many frames and lays it out as the run saw it.

TOOL_WRAPPER, when set, is a command tarnel-dis runs under (for example valgrind); tarnel runs
bare, as its own tests put it under the wrapper.
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

FORMS = ["HPBIN", "HPASC", "BINARY", "STRING"]
WRAPPER = shlex.split(os.environ.get("TOOL_WRAPPER", ""))


def run(command, cwd, wrapper=()):
    return subprocess.run(list(wrapper) + command, cwd=cwd, capture_output=True, timeout=900,
                          env={**os.environ, "LC_ALL": "C"})


def assemble(tarnel, target, source, cwd):
    """Assembles and returns the target's bytes, or raises with the console."""
    result = run([tarnel, target, source, "-"], cwd)
    console = result.stderr.decode("latin-1")
    if result.returncode != 0 or not console.endswith("Total number of warnings: 0\n"):
        raise AssertionError(f"tarnel {target} {source}: status {result.returncode}\n{console}")
    with open(os.path.join(cwd, target), "rb") as f:
        return f.read()


def round_trip(tarnel_dis, options, tarnel, name, cwd):
    """Disassembles `name` in cwd and assembles it again; returns a failure or None."""
    source = name + ".dis.trn"
    result = run([tarnel_dis] + options + [name, source], cwd, WRAPPER)
    if result.returncode != 0:
        return f"tarnel-dis {name}: status {result.returncode}\n{result.stderr.decode('latin-1')}"
    try:
        again = assemble(tarnel, name + ".again", source, cwd)
    except AssertionError as error:
        return str(error)
    with open(os.path.join(cwd, name), "rb") as f:
        original = f.read()
    if again != original:
        with open(os.path.join(cwd, source), encoding="latin-1") as f:
            return f"{name}: tarnel wrote another file ({len(again)} bytes, not {len(original)}); the source:\n{f.read()}"
    return None


def examples(tarnel, folder, programs, work):
    for name in sorted(os.listdir(folder)):
        shutil.copy(os.path.join(folder, name), work)
    for program in programs:
        for form in FORMS:
            wrapper = f"{program}-{form.lower()}.trn"
            with open(os.path.join(work, wrapper), "w") as f:
                f.write(f"        INCLUDE {program}.trn\n        OPTION  {form}\n")
            target = f"{program}-{form.lower()}"
            assemble(tarnel, target, wrapper, work)
            yield target


def cases(folder, work):
    for case in sorted(os.listdir(folder)):
        path = os.path.join(folder, case, "expected.target")
        if os.path.isfile(path) and os.path.getsize(path) > 0:
            shutil.copy(path, os.path.join(work, case))
            yield case


def main():
    tarnel_dis, tarnel = sys.argv[1:3]
    arguments = sys.argv[3:]
    options = arguments[:2] if arguments[0] == "--play" else []
    kind, folder = arguments[len(options):len(options) + 2]
    programs = arguments[len(options) + 2:]
    failures = []
    count = 0
    with tempfile.TemporaryDirectory() as work:
        names = examples(tarnel, folder, programs, work) if kind == "examples" else cases(folder, work)
        for name in names:
            count += 1
            failure = round_trip(tarnel_dis, options, tarnel, name, work)
            if failure:
                failures.append(failure)
    if count == 0:
        failures.append(f"no program found in {folder}")
    if failures:
        print("\n\n".join(failures))
        sys.exit(1)
    print(f"{count} files came back byte for byte")


if __name__ == "__main__":
    main()
