#!/usr/bin/env python3
"""Runs one case of the interpreter: assembles the case's programs with tarnel and runs them
with tarnel-run as its file "expect" says, comparing each run's screen and console.

"expect" holds runs separated by blank lines; lines starting with ";" are comments. A run is
  run PROGRAM ARGUMENTS...   the program (PROGRAM.trn, assembled first) and the options;
                             --screen is added
  status N                   the exit status (default 0)
  stderr TEXT                the one line the run writes on the console (default: none)
  #..#.. lines               the top-left corner of the screen, row by row, as --screen prints it
  screen FILE                the whole screen, compared through --expect-screen FILE

The case's .trn and .txt files are copied to a scratch folder, and those of the folders given
after the case folder (the examples).

The environment variable TOOL_WRAPPER, when set, is a command that the programs run under.
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def read_runs(path):
    runs, run = [], None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith(";"):
                continue
            if not line.strip():
                run = None
                continue
            word, _, rest = line.partition(" ")
            if word == "run":
                run = {"args": shlex.split(rest), "status": 0, "stderr": "", "corner": [], "screen": None}
                runs.append(run)
            elif run is None:
                raise SystemExit(f"{path}: '{line}' is outside a run")
            elif word == "status":
                run["status"] = int(rest)
            elif word == "stderr":
                run["stderr"] = rest + "\n"
            elif word == "screen":
                run["screen"] = rest
            else:
                run["corner"].append(line)
    return runs


def main():
    tarnel, tarnel_run, case = sys.argv[1:4]
    sources = [case] + sys.argv[4:]
    wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for folder in sources:
            for name in os.listdir(folder):
                if name.endswith(".trn") or name.endswith(".txt"):
                    shutil.copy(os.path.join(folder, name), work)
        runs = read_runs(os.path.join(case, "expect"))
        for program in sorted({run["args"][0] for run in runs}):
            done = subprocess.run(wrapper + [tarnel, program], cwd=work, capture_output=True, text=True)
            if done.returncode != 0:
                raise SystemExit(f"tarnel failed on {program}:\n{done.stdout}{done.stderr}")
        for run in runs:
            args = run["args"][1:] + ["--screen"]
            if run["screen"]:
                args += ["--expect-screen", run["screen"]]
            done = subprocess.run(wrapper + [tarnel_run] + args + ["--", run["args"][0]], cwd=work,
                                  capture_output=True, text=True)
            title = "run " + shlex.join(run["args"])
            if done.returncode != run["status"]:
                failures.append(f"{title}: status {done.returncode}, expected {run['status']}\n{done.stderr}")
            if done.stderr != run["stderr"] and not (run["screen"] and done.returncode != 0):
                failures.append(f"{title}: console\n  expected {run['stderr']!r}\n  actual   {done.stderr!r}")
            rows = done.stdout.splitlines()
            for index, expected in enumerate(run["corner"]):
                actual = rows[index][:len(expected)] if index < len(rows) else "(no row)"
                if actual != expected:
                    failures.append(f"{title}: row {index}\n  expected {expected}\n  actual   {actual}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
