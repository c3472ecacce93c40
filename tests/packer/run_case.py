#!/usr/bin/env python3
"""Runs one end-to-end case of the packer and compares what it left with the case's expected files.

Usage: run_case.py ZELMOR CASE_DIR [PRODUCED_DIR]

A case is a folder holding the input files (in subfolders too) and these files:
  args              the command-line arguments, in shell quoting (absent or empty: none)
  expected.stdout   the exact standard output. One that does not begin with the program's title
                    line or its version gets the banner every run prints first, so that the cases
                    spell it only where it differs (as --version does); a quiet run's (-q,
                    --quiet) has none.
  expected.status   the exit status (default 0)
  expected.NAME     the bytes file NAME must hold after the run: an output, or an input the run
                    changes. For a file in a subfolder the first folder carries the prefix:
                    expected.build/prog.85S is the final state of build/prog.85S.
  ti85-variable     the name and data size, one a line, of the string variable in the case's
                    .85S output; with PRODUCED_DIR the output is copied there beside a .expect file
                    holding them, for TI's file library to read.
  generate.py       optional: run in the scratch folder before the packer, to make inputs too large
                    to keep in the repository, or symbolic links

The case runs in a scratch copy of its folder. Standard error must be empty; every file, folder
and link not named by an expected file must be left as it was, and nothing else may appear
(no temporary file either). The environment variable TOOL_WRAPPER, when set, is a command that the
packer runs under (for example valgrind with its options).
"""
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

# The assembler's runner shows its mismatches in the same way; its folder is left without a cache.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "assembler"))
from run_case import hex_diff, text_diff  # noqa: E402

TITLE = b"ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n"
BANNER = (b"\n" + TITLE + b"~" * 68 + b"\nThanks to Quillon for the idea to optimize the jump table!\n\n")
CASE_FILES = ("args", "ti85-variable", "generate.py")


def with_banner(expected, arguments):
    if arguments[:1] in (["-q"], ["--quiet"]):
        return expected
    return expected if expected.startswith((TITLE, b"\n" + TITLE, b"zelmor ")) else BANNER + expected


def snapshot(folder):
    """Every entry under the folder by its relative path: a file's bytes, a link's target or a folder."""
    entries = {}
    for path in sorted(folder.rglob("*")):
        name = path.relative_to(folder).as_posix()
        if path.is_symlink():
            entries[name] = ("link", os.readlink(path))
        elif path.is_dir():
            entries[name] = ("folder",)
        else:
            entries[name] = ("file", path.read_bytes())
    return entries


def expected_files(case_dir):
    """The final bytes each expected.NAME gives, by the relative path of the file it stands for."""
    files = {}
    for path in case_dir.iterdir():
        if not path.name.startswith("expected.") or path.name in ("expected.stdout", "expected.status"):
            continue
        name = path.name[len("expected."):]
        if path.is_dir():
            for inner in path.rglob("*"):
                if inner.is_file():
                    files[f"{name}/{inner.relative_to(path).as_posix()}"] = inner.read_bytes()
        else:
            files[name] = path.read_bytes()
    return files


def hand_over(case_dir, work, expected, produced_dir):
    """Copies the case's .85S output, as the run wrote it, for TI's file library to read."""
    outputs = [name for name in expected if name.endswith(".85S") and (work / name).is_file()]
    if len(outputs) != 1:
        return f"ti85-variable needs one .85S output, the case has {len(outputs)}"
    produced_dir.mkdir(parents=True, exist_ok=True)
    kept = produced_dir / f"case.{case_dir.name}.85S"
    shutil.copyfile(work / outputs[0], kept)
    shutil.copyfile(case_dir / "ti85-variable", kept.with_suffix(".expect"))
    return None


def main():
    zelmor, case_dir = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2]).resolve()
    produced_dir = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else None
    arguments = shlex.split((case_dir / "args").read_text()) if (case_dir / "args").exists() else []
    status = int((case_dir / "expected.status").read_text()) if (case_dir / "expected.status").exists() else 0
    stdout = with_banner((case_dir / "expected.stdout").read_bytes(), arguments)
    expected = expected_files(case_dir)

    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch) / "case"
        shutil.copytree(case_dir, work, symlinks=True, ignore=shutil.ignore_patterns("expected.*", *CASE_FILES))
        if (case_dir / "generate.py").exists():
            subprocess.run([sys.executable, case_dir / "generate.py"], cwd=work, check=True)
        before = snapshot(work)
        wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
        result = subprocess.run(wrapper + [zelmor] + arguments, cwd=work, stdin=subprocess.DEVNULL,
                                capture_output=True, env={**os.environ, "LC_ALL": "C"},
                                timeout=900 if wrapper else 120)
        after = snapshot(work)

        if result.returncode != status:
            failures.append(f"exit status: expected {status}, got {result.returncode}")
        if result.stdout != stdout:
            failures.append(text_diff("standard output", stdout, result.stdout))
        if result.stderr:
            failures.append(text_diff("standard error", b"", result.stderr))
        for name, want in expected.items():
            entry = after.get(name)
            if entry is None or entry[0] != "file":
                failures.append(f"{name} was not written")
            elif entry[1] != want:
                failures.append(hex_diff(name, want, entry[1]))
        for name, entry in before.items():
            if name not in expected and after.get(name) != entry:
                failures.append(f"{name} was changed")
        left = sorted(name for name in after if name not in before and name not in expected)
        if left:
            failures.append("left behind: " + " ".join(left))
        if produced_dir is not None and (case_dir / "ti85-variable").exists():
            failure = hand_over(case_dir, work, expected, produced_dir)
            if failure:
                failures.append(failure)

    if failures:
        print(f"case {case_dir.name} failed:")
        for failure in failures:
            print(failure)
        sys.exit(1)


if __name__ == "__main__":
    main()
