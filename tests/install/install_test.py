#!/usr/bin/env python3
"""Installs the build into a staging prefix and runs the installed programs on the examples.

    install_test.py CMAKE BUILD_DIR STAGING_DIR EXAMPLES_DIR BINDIR MANDIR DOCS_DIR VERSION CHANGELOG

BINDIR and MANDIR are the install directories relative to the prefix. The man pages are installed
gzip-compressed (NAME.1.gz) and must give back the pages in DOCS_DIR with one release date and
VERSION on their .TH lines; each names the other programs under SEE ALSO, and CHANGELOG names
every program. The examples are copied
into a scratch directory first: the assembler writes its target and listing beside the source,
and the packer appends its address table to the code file.
"""

import datetime
import gzip
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))}: exit status {result.returncode}\n"
                 f"{result.stdout}{result.stderr}")
    return result


def main():
    cmake, build_dir, staging, examples, bindir, mandir, docs, version, changelog = sys.argv[1:]
    staging = Path(staging)
    examples = Path(examples)
    shutil.rmtree(staging, ignore_errors=True)
    run([cmake, "--install", build_dir, "--prefix", staging])

    man1 = staging / mandir / "man1"
    pages = sorted(path.name for path in Path(docs).glob("*.1"))
    programs = [page[:-len(".1")] for page in pages]
    dates = set()
    changelog_text = Path(changelog).read_text()
    for page, program in zip(pages, programs):
        installed = man1 / f"{page}.gz"
        if not installed.is_file():
            sys.exit(f"man page {page}.gz not installed in {man1}")
        if (man1 / page).exists():
            sys.exit(f"man page {page} installed uncompressed beside {page}.gz")
        text = gzip.decompress(installed.read_bytes()).decode()
        # The .TH line takes the release date and the project's version; the rest is the page.
        heading, rest = text.split("\n", 1)
        if rest != (Path(docs) / page).read_text().split("\n", 1)[1]:
            sys.exit(f"{installed} does not decompress to {Path(docs) / page}")
        fields = re.fullmatch(r'\.TH (\S+) 1 "(\d{4}-\d\d-\d\d)" "tarnel toolchain ([^"]*)" "User Commands"', heading)
        if not fields or fields[1] != program.upper() or fields[3] != version:
            sys.exit(f"{installed}: the heading {heading!r} does not name {program.upper()} and version {version}")
        dates.add(fields[2])
        see_also = text.split('.SH "SEE ALSO"\n', 1)[-1].split("\n.SH", 1)[0]
        for other in programs:
            if other != program and f".BR {other.replace('-', chr(92) + '-')} (1)" not in see_also:
                sys.exit(f"{installed}: SEE ALSO does not name {other}")
        if not re.search(rf"\b{re.escape(program)}\b(?!-)", changelog_text):
            sys.exit(f"{changelog} does not name {program}")
    # The date of the changelog's first entry, as in " -- Name <address>  Sat, 12 Dec 2026 20:00:00 +0000".
    trailer = next(line for line in changelog_text.splitlines() if line.startswith(" -- "))
    release = datetime.datetime.strptime(trailer.split("  ")[-1], "%a, %d %b %Y %H:%M:%S %z").date().isoformat()
    if dates != {release}:
        sys.exit(f"the man pages show the dates {sorted(dates)}, the changelog's first entry {release}")

    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        shutil.copy(examples / "tarnel" / "wormy.trn", scratch)
        assembled = run([staging / bindir / "tarnel", "wormy"], cwd=scratch)
        if "Total number of warnings: 0" not in assembled.stderr:
            sys.exit(f"installed tarnel warned on wormy.trn:\n{assembled.stderr}")
        if not (scratch / "wormy").stat().st_size or not (scratch / "wormy.lst").stat().st_size:
            sys.exit("installed tarnel left an empty target or listing")
        ran = run([staging / bindir / "tarnel-run", "--frames", "300", "--screen", "wormy"], cwd=scratch)
        rows = ran.stdout.splitlines()
        if len(rows) != 32 or rows[13] != "." * 25 + "####." * 3 + "." * 24:
            sys.exit(f"installed tarnel-run did not show wormy's score:\n{ran.stdout}")

        for name in ("HELLO.BIN", "HELLO.LST"):
            shutil.copy(examples / "packer" / name, scratch)
        packed = run([staging / bindir / "zelmor", "HELLO.BIN"], cwd=scratch)
        if "Success." not in packed.stdout:
            sys.exit(f"installed zelmor did not succeed:\n{packed.stdout}")
        if not (scratch / "HELLO.85S").stat().st_size:
            sys.exit("installed zelmor left an empty HELLO.85S")


if __name__ == "__main__":
    main()
