#!/usr/bin/env python3
"""Destinations that are not plain files of the user's own, for all three programs: a loop of
symbolic links, a file of another owner with set-ID bits, a FIFO with no reader yet, /dev/stdout
on a pipe, a folder the user cannot write, and a link the kernel refuses to follow. Each case
works in a scratch folder, with expectations worked out from the rules.

Usage: destinations.py TARNEL ZELMOR TARNEL_DIS CASE   (or --list)
The environment variable TOOL_WRAPPER, when set, is a command that the program runs under.
Exit status 77 means the case was skipped.
"""
import grp
import os
import pathlib
import pwd
import select
import shlex
import stat
import subprocess
import sys
import time

import run_fault
from run_fault import SKIPPED, TARNEL_BANNER, ZELMOR_BANNER, hp48_object, tarnel_fatal, tarnel_names

SOURCE = b"        CLS\n"
PROGRAM = bytes([0x00, 0xE0])  # what SOURCE assembles to
BINARY = bytes([0x00, 0xE0, 0x12, 0x00])  # CLS, then JP #200: a program for tarnel-dis


def wrapped(program):
    return shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [program]


def names_in(folder):
    return sorted(os.listdir(folder))


def require_root(why):
    if os.geteuid() != 0:
        print(f"skipped: {why}")
        sys.exit(SKIPPED)


def link_loop(scratch, tarnel, zelmor, tarnel_dis):
    # a -> b -> a: the status of a cannot be read, which is not its absence; nothing is created.
    folder = scratch.folder
    os.symlink("b", folder / "a")
    os.symlink("a", folder / "b")
    scratch.write("wormy.trn", SOURCE)
    result = scratch.run(tarnel, ["a", "wormy.trn"])
    scratch.expect("tarnel: status", 1, result.returncode)
    scratch.expect("tarnel: console", (f"{TARNEL_BANNER}\n\nTargetFile: a\n" + tarnel_fatal(
        "Unable to open file", "File: a: Too many levels of symbolic links\n")).encode(), result.stderr)

    scratch.write("p.bin", BINARY)
    result = scratch.run(tarnel_dis, ["p.bin", "a"])
    scratch.expect("tarnel-dis: status", 1, result.returncode)
    scratch.expect("tarnel-dis: console", b"tarnel-dis: a: cannot open: Too many levels of symbolic links\n",
                   result.stderr)

    code = bytes([0xC3, 0x00, 0x00])
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", b"-\n0000 L R_A\n")
    os.symlink("LOOP", folder / "PROG.85S")
    os.symlink("PROG.85S", folder / "LOOP")
    result = scratch.run(zelmor, ["PROG.BIN"])
    scratch.expect("zelmor: status", 1, result.returncode)
    scratch.expect("zelmor: console", (ZELMOR_BANNER + run_fault.statistics(3, 1, 0) +
                                       "\nCannot open output file: PROG.85S\n").encode(), result.stdout)
    scratch.expect_file("PROG.BIN", code)
    scratch.expect("files", ["LOOP", "PROG.85S", "PROG.BIN", "PROG.LST", "a", "b", "p.bin", "wormy.trn"],
                   names_in(folder))
    for name in ("a", "b", "LOOP", "PROG.85S"):
        scratch.expect(f"{name} is still a link", True, os.path.islink(folder / name))


def replaced_file_keeps_owner_and_mode(scratch, tarnel, zelmor, tarnel_dis):
    # As root, every replaced file keeps its owner, its group and its mode, set-ID bits included.
    require_root("only root can give files to another owner")
    owner = pwd.getpwnam("nobody").pw_uid
    group = grp.getgrnam("nogroup").gr_gid if "nogroup" in {g.gr_name for g in grp.getgrall()} else \
        grp.getgrnam("nobody").gr_gid
    scratch.write("wormy.trn", SOURCE)
    scratch.write("p.bin", BINARY)
    code = bytes([0xC3, 0x00, 0x00])
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", b"-\n0000 L R_A\n")
    destinations = ["wormy", "wormy.lst", "p.trn", "PROG.BIN", "PROG.85S"]
    for name in destinations:
        if not (scratch.folder / name).exists():
            scratch.write(name, b"the old file")
        os.chown(scratch.folder / name, owner, group)
        os.chmod(scratch.folder / name, 0o6751)
    runs = ((tarnel, ["wormy"]), (tarnel_dis, ["p.bin", "p.trn"]), (zelmor, ["PROG.BIN"]))
    for program, arguments in runs:
        result = scratch.run(program, arguments)
        scratch.expect(f"{os.path.basename(program)}: status", 0, result.returncode)
    scratch.expect_file("wormy", hp48_object(PROGRAM))
    scratch.expect_file("PROG.BIN", code + bytes([0x01]) + run_fault.word(0x10000 - 1) + run_fault.word(1))
    for name in destinations:
        status = os.stat(scratch.folder / name)
        scratch.expect(f"{name}: owner and group", (owner, group), (status.st_uid, status.st_gid))
        scratch.expect(f"{name}: mode", oct(0o6751), oct(stat.S_IMODE(status.st_mode)))


def fifo_target_waits_for_reader(scratch, tarnel, zelmor, tarnel_dis):
    # The target is a FIFO that gets its reader only later: the run waits for it, and the reader
    # gets every byte.
    os.mkfifo(scratch.folder / "wormy")
    scratch.write("wormy.trn", SOURCE)
    process = subprocess.Popen(wrapped(tarnel) + ["wormy"], cwd=scratch.folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    if process.poll() is not None:
        scratch.failures.append(f"tarnel ended with status {process.returncode} before the FIFO had a reader")
        return
    received = bytearray()
    reader = os.open(scratch.folder / "wormy", os.O_RDONLY | os.O_NONBLOCK)
    try:
        deadline = time.monotonic() + 300
        while time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], 0.1)
            try:
                chunk = os.read(reader, 65536) if ready else b""
            except BlockingIOError:  # a writer came or went without data
                chunk = b""
            received += chunk
            if not chunk and process.poll() is not None:
                break
    finally:
        os.close(reader)
    scratch.expect("status", 0, process.wait(timeout=300))
    scratch.expect("bytes read from the FIFO", hp48_object(PROGRAM), bytes(received))
    scratch.expect("the target is still the FIFO", True, stat.S_ISFIFO(os.lstat(scratch.folder / "wormy").st_mode))


def dev_stdout_on_a_pipe(scratch, tarnel, zelmor, tarnel_dis):
    # /dev/stdout leads to the pipe itself, which has no path: it is opened by that name.
    scratch.write("wormy.trn", SOURCE)
    result = scratch.run(tarnel, ["/dev/stdout", "wormy.trn", "wormy.lst"])
    scratch.expect("tarnel: status", 0, result.returncode)
    scratch.expect("tarnel: standard output", hp48_object(PROGRAM), result.stdout)

    # The source on the pipe assembles back into the program.
    scratch.write("p.bin", BINARY)
    result = scratch.run(tarnel_dis, ["p.bin", "/dev/stdout"])
    scratch.expect("tarnel-dis: status", 0, result.returncode)
    scratch.write("back.trn", result.stdout)
    result = scratch.run(tarnel, ["back", "back.trn"])
    scratch.expect("round trip: status", 0, result.returncode)
    scratch.expect_file("back", BINARY)


def folder_without_write_permission(scratch, tarnel, zelmor, tarnel_dis):
    # The target may be written, its folder may not: no temporary file can be made beside it, and
    # the message says so. A missing folder stays the name's own fault. Root runs this as nobody.
    folder = scratch.folder
    locked = folder / "locked"
    os.mkdir(locked)
    scratch.write("wormy.trn", SOURCE)
    scratch.write("p.bin", BINARY)
    scratch.write("locked/wormy", b"the old target")
    os.chmod(locked / "wormy", 0o666)
    os.chmod(locked, 0o555)
    as_nobody = None
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chmod(folder, 0o755)

        def as_nobody():
            os.setgid(nobody.pw_gid)
            os.setgroups([])
            os.setuid(nobody.pw_uid)
    absolute = os.path.realpath(locked)
    reason = f"Permission denied (a temporary file cannot be created in {absolute})"
    for name, why in (("locked/wormy", reason), ("missing/wormy", "No such file or directory")):
        result = subprocess.run(wrapped(tarnel) + [name, "wormy.trn"], cwd=folder, stdin=subprocess.DEVNULL,
                                capture_output=True, preexec_fn=as_nobody, timeout=300)
        scratch.expect(f"tarnel {name}: status", 1, result.returncode)
        scratch.expect(f"tarnel {name}: console", (f"{TARNEL_BANNER}\n\nTargetFile: {name}\n" + tarnel_fatal(
            "Unable to open file", f"File: {name}: {why}\n")).encode(), result.stderr)
        result = subprocess.run(wrapped(tarnel_dis) + ["p.bin", name], cwd=folder, stdin=subprocess.DEVNULL,
                                capture_output=True, preexec_fn=as_nobody, timeout=300)
        scratch.expect(f"tarnel-dis {name}: status", 1, result.returncode)
        scratch.expect(f"tarnel-dis {name}: console", f"tarnel-dis: {name}: cannot open: {why}\n".encode(),
                       result.stderr)
    scratch.expect_file("locked/wormy", b"the old target")
    scratch.expect("files", ["locked", "p.bin", "wormy.trn"], names_in(folder))
    scratch.expect("files in the locked folder", ["wormy"], names_in(locked))


def link_in_sticky_folder(scratch, tarnel, zelmor, tarnel_dis):
    # In a sticky world-writable folder, the kernel lets root follow another user's link only
    # when that user owns the folder: the programs must not get round that by following it
    # themselves.
    require_root("the kernel's link protection concerns links of other users")
    protection = pathlib.Path("/proc/sys/fs/protected_symlinks")
    if not protection.exists() or protection.read_text().strip() != "1":
        print("skipped: the kernel's link protection (fs.protected_symlinks) is off")
        sys.exit(SKIPPED)
    nobody = pwd.getpwnam("nobody").pw_uid
    shared = scratch.folder / "shared"
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    scratch.write("precious", b"the precious file")
    scratch.write("wormy.trn", SOURCE)
    scratch.write("p.bin", BINARY)
    os.symlink(scratch.folder / "precious", shared / "wormy")
    os.lchown(shared / "wormy", nobody, -1)
    for program, arguments in ((tarnel, ["shared/wormy", "wormy.trn", "wormy.lst"]),
                               (tarnel_dis, ["p.bin", "shared/wormy"])):
        result = scratch.run(program, arguments)
        scratch.expect(f"{os.path.basename(program)}: status", 1, result.returncode)
        scratch.expect(f"{os.path.basename(program)}: reason", True, b"Permission denied" in result.stderr)
    scratch.expect_file("precious", b"the precious file")
    scratch.expect("the link stays", True, os.path.islink(shared / "wormy"))
    scratch.expect("files in the shared folder", ["wormy"], names_in(shared))


CASES = {
    "destination-link-loop": link_loop,
    "destination-keeps-owner-and-mode": replaced_file_keeps_owner_and_mode,
    "destination-fifo-waits-for-reader": fifo_target_waits_for_reader,
    "destination-dev-stdout-on-a-pipe": dev_stdout_on_a_pipe,
    "destination-folder-without-write-permission": folder_without_write_permission,
    "destination-link-in-sticky-folder": link_in_sticky_folder,
}

if __name__ == "__main__":
    run_fault.main(CASES)
