#!/usr/bin/env python3
"""Installs the build into a staging prefix and runs the installed programs on the examples.

    install_test.py CMAKE BUILD_DIR STAGING_DIR EXAMPLES_DIR BINDIR MANDIR DOCS_DIR

BINDIR and MANDIR are the install directories relative to the prefix. The man pages are installed
gzip-compressed (NAME.1.gz) and must give back the pages in DOCS_DIR. The examples are copied
into a scratch directory first: the assembler writes its target and listing beside the source,
and the packer appends its address table to the code file.
"""

import gzip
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
    cmake, build_dir, staging, examples, bindir, mandir, docs = sys.argv[1:]
    staging = Path(staging)
    examples = Path(examples)
    shutil.rmtree(staging, ignore_errors=True)
    run([cmake, "--install", build_dir, "--prefix", staging])

    man1 = staging / mandir / "man1"
    for page in sorted(path.name for path in Path(docs).glob("*.1")):
        installed = man1 / f"{page}.gz"
        if not installed.is_file():
            sys.exit(f"man page {page}.gz not installed in {man1}")
        if (man1 / page).exists():
            sys.exit(f"man page {page} installed uncompressed beside {page}.gz")
        if gzip.decompress(installed.read_bytes()) != (Path(docs) / page).read_bytes():
            sys.exit(f"{installed} does not decompress to {Path(docs) / page}")

    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        shutil.copy(examples / "tarnel" / "wormy.trn", scratch)
        assembled = run([staging / bindir / "tarnel", "wormy"], cwd=scratch)
        if "Total number of warnings: 0" not in assembled.stderr:
            sys.exit(f"installed tarnel warned on wormy.trn:\n{assembled.stderr}")
        if not (scratch / "wormy").stat().st_size or not (scratch / "wormy.lst").stat().st_size:
            sys.exit("installed tarnel left an empty target or listing")

        for name in ("HELLO.BIN", "HELLO.LST"):
            shutil.copy(examples / "packer" / name, scratch)
        packed = run([staging / bindir / "zelmor", "HELLO.BIN"], cwd=scratch)
        if "Success." not in packed.stdout:
            sys.exit(f"installed zelmor did not succeed:\n{packed.stdout}")
        if not (scratch / "HELLO.85S").stat().st_size:
            sys.exit("installed zelmor left an empty HELLO.85S")


if __name__ == "__main__":
    main()
