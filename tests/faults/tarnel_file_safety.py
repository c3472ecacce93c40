#!/usr/bin/env python3
"""Whole runs of the assembler that show it never loses the user's work: an interrupted run, a
destination behind a symbolic link, closed or unreadable standard streams, counts past 16 bits
and a memory limit. Each case works in a scratch folder, with expectations worked out from the
rules.

Usage: tarnel_file_safety.py TARNEL ZELMOR TARNEL_DIS CASE   (or --list)
The environment variable TOOL_WRAPPER, when set, is a command that the program runs under.
Exit status 77 means the case was skipped.
"""
import errno
import os
import resource
import shlex
import signal
import stat
import subprocess
import sys
import time

import run_fault
from run_fault import SEPARATOR, SKIPPED, hp48_object, tarnel_fatal, tarnel_names


def leftovers(scratch):
    return sorted(name for name in os.listdir(scratch.folder) if name.startswith("."))


def interrupted_run_keeps_old_files(scratch, tarnel, zelmor, tarnel_dis):
    # The source is a pipe kept open, so the run is surely in the middle of reading when the
    # signal comes: its temporary files exist, and it must remove them and die by the signal.
    scratch.write("game", b"the old target")
    scratch.write("game.lst", b"the old listing")
    wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
    process = subprocess.Popen(wrapper + [tarnel, "game", "-"], cwd=scratch.folder, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.stdin.write(b"        CLS\n" * 100)
    process.stdin.flush()
    deadline = time.monotonic() + (300 if wrapper else 30)
    while len(leftovers(scratch)) < 2 and time.monotonic() < deadline:
        time.sleep(0.01)
    scratch.expect("temporary files while running", 2, len(leftovers(scratch)))
    process.send_signal(signal.SIGTERM)
    process.stdin.close()
    scratch.expect("status", -signal.SIGTERM, process.wait(timeout=300))
    scratch.expect_file("game", b"the old target")
    scratch.expect_file("game.lst", b"the old listing")
    scratch.expect("files left behind", [], leftovers(scratch))


def destination_behind_a_link(scratch, tarnel, zelmor, tarnel_dis):
    # A link stays the link and its file gets the new contents with its own permission bits; a
    # new file gets 0666 less the umask.
    os.mkdir(scratch.folder / "out")
    scratch.write("out/real", b"the old target")
    os.chmod(scratch.folder / "out/real", 0o640)
    os.symlink("out/real", scratch.folder / "game")
    scratch.write("game.trn", b"        CLS\n")
    old_mask = os.umask(0o027)
    try:
        result = scratch.run(tarnel, ["game"])
    finally:
        os.umask(old_mask)
    scratch.expect("status", 0, result.returncode)
    scratch.expect("game is a link", True, os.path.islink(scratch.folder / "game"))
    scratch.expect_file("out/real", hp48_object(bytes([0x00, 0xE0])))
    scratch.expect("mode of the linked file", 0o640, stat.S_IMODE(os.stat(scratch.folder / "out/real").st_mode))
    scratch.expect("mode of a new listing", 0o640, stat.S_IMODE(os.stat(scratch.folder / "game.lst").st_mode))
    scratch.expect("files left behind", [], leftovers(scratch) + sorted(
        name for name in os.listdir(scratch.folder / "out") if name.startswith(".")))


def closed_standard_output(scratch, tarnel, zelmor, tarnel_dis):
    # The target must not take the free descriptor 1, where the listing would then land: the
    # listing's writes fail instead, which shows when its buffer goes out at the end.
    scratch.write("game.trn", b"        CLS\n")
    wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
    result = subprocess.run(wrapper + [tarnel, "game", "game.trn", "-"], cwd=scratch.folder,
                            stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=lambda: os.close(1),
                            timeout=300)
    scratch.expect("status", 1, result.returncode)
    scratch.expect("console", (tarnel_names("game", "game.trn", "stdout") +
                               "Reading: game.trn\n\nDone reading\n\nTotal number of warnings: 0\n" +
                               tarnel_fatal("File or pipe output failed")).encode(), result.stderr)
    scratch.expect_file("game", None)
    scratch.expect("files left behind", [], leftovers(scratch))


def unreadable_standard_input(scratch, tarnel, zelmor, tarnel_dis):
    # A directory, and a closed descriptor, are read errors, not the end of an empty source.
    wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
    folder = os.open(scratch.folder, os.O_RDONLY)
    try:
        for what, stdin, preexec, reason in (("directory", folder, None, errno.EISDIR),
                                             ("closed", subprocess.DEVNULL, lambda: os.close(0), errno.EBADF)):
            result = subprocess.run(wrapper + [tarnel, "game", "-"], cwd=scratch.folder, stdin=stdin,
                                    preexec_fn=preexec, capture_output=True, timeout=300)
            head = tarnel_names("game", "stdin", "game.lst") + "Reading: stdin\n\n"
            context = f"File: stdin: {os.strerror(reason)}\nCurrent file stdin line 1\n\n"
            scratch.expect(f"{what}: status", 1, result.returncode)
            scratch.expect(f"{what}: console", (head + tarnel_fatal("Source file read failed", context)).encode(),
                           result.stderr)
            scratch.expect_file("game.lst", (head + tarnel_fatal("Source file read failed", context)[1:]).encode())
            scratch.expect_file("game", None)
    finally:
        os.close(folder)


def warning_count_past_16_bits(scratch, tarnel, zelmor, tarnel_dis):
    scratch.write("game.trn", b"        END X\n" * 65536)
    result = scratch.run(tarnel, ["game"])
    scratch.expect("status", 1, result.returncode)
    block = f"{SEPARATOR}\nWarning: Incorrect number of parameters\nCurrent file game.trn line 65536\n"
    scratch.expect("last warning", True, block.encode() in result.stderr)
    totals = b"\nTotal number of warnings: 65536\nTarget not written, errors: 65536\n"
    scratch.expect("totals", totals, result.stderr[-len(totals):])


def memory_limit(scratch, tarnel, zelmor, tarnel_dis):
    # A memory limit is met outside the string pool too: in the symbol index and the tables a big
    # program needs. Sanitizers and valgrind reserve more address space than any limit allows.
    limit = 64 << 20

    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    probe = subprocess.run([tarnel], cwd=scratch.folder, capture_output=True, preexec_fn=limited)
    if b"Sanitizer" in probe.stderr or probe.returncode != 1:
        print("skipped: this build cannot run under a memory limit")
        sys.exit(SKIPPED)
    scratch.write("game", b"the old target")
    with open(scratch.folder / "game.trn", "wb") as source:
        for i in range(1_000_000):  # names in a scattered order, as a real program's are
            source.write(b"L%08X\n" % (i * 2654435761 % 2**32))
    result = subprocess.run([tarnel, "game"], cwd=scratch.folder, capture_output=True, preexec_fn=limited,
                            timeout=300)
    scratch.expect("status", 1, result.returncode)
    scratch.expect("fatal error", True,
                   f"\a{SEPARATOR}\nFatal error: Unable to allocate more memory\n".encode() in result.stderr)
    scratch.expect_file("game", b"the old target")
    scratch.expect("files left behind", [], leftovers(scratch))


CASES = {
    "tarnel-interrupted-run-keeps-old-files": interrupted_run_keeps_old_files,
    "tarnel-destination-behind-a-link": destination_behind_a_link,
    "tarnel-closed-standard-output": closed_standard_output,
    "tarnel-unreadable-standard-input": unreadable_standard_input,
    "tarnel-warning-count-past-16-bits": warning_count_past_16_bits,
    "tarnel-memory-limit": memory_limit,
}

if __name__ == "__main__":
    run_fault.main(CASES)
