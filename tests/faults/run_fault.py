#!/usr/bin/env python3
"""Fault tests of whole runs that the assembler's case folders cannot express: a console or a
standard output on a full device, unreadable files, the packer on binary garbage and on very
large label tables, and packer runs that must leave its files as they were (a console that cannot
be written, a file size limit, an interrupted write) or read a listing without line ends in time.
Each case writes its inputs into a scratch folder, runs the program there and compares the exit
status, the console and every file with expectations worked out from the rules.

Usage: run_fault.py TARNEL ZELMOR TARNEL_DIS CASE
The environment variable TOOL_WRAPPER, when set, is a command that the program runs under (for
example valgrind with its options). Exit status 77 means the case was skipped.
"""
import array
import fcntl
import os
import pathlib
import resource
import select
import shlex
import signal
import stat
import subprocess
import sys
import tempfile
import termios
import time

SKIPPED = 77

# The assembler's fixed texts.
TARNEL_BANNER = "tarnel 1.0 - CHIP-8, CHIP-48 and Super Chip-48 assembler"
SEPARATOR = "-" * 78


def tarnel_names(target, source, listing):
    return f"{TARNEL_BANNER}\n\nTargetFile: {target}\nSourceFile: {source}\nListFile: {listing}\n\n"


def tarnel_fatal(message, context=""):
    return f"\a{SEPARATOR}\nFatal error: {message}\n{context}{SEPARATOR}\n"


def hp48_object(program):
    nibbles = 2 * len(program) + 5
    return (b"HPHP48-C" + bytes([0x2C, 0x2A, (nibbles & 0xF) << 4, (nibbles >> 4) & 0xFF,
                                 (nibbles >> 12) & 0xFF]) + program)


# The packer's fixed texts.
ZELMOR_BANNER = ("\nZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n" + "~" * 68 +
                 "\nThanks to Quillon for the idea to optimize the jump table!\n\n")
SUCCESS = "Success.\n\n"


def statistics(code_size, relative, absolute):
    table = relative + 3 * absolute + 4
    return (f"Actual code = {code_size} bytes\n\n"
            f"{relative} relative addrs patched... {relative} bytes\n"
            f"{absolute} absolute addrs patched... {3 * absolute} bytes\n"
            + "~" * 39 + "\n"
            f"Address table: {relative + absolute} addresses patched = {table} bytes.\n"
            f"\nTotal string size = {code_size + table}\n\n")


def word(value):
    return bytes([value & 0xFF, (value >> 8) & 0xFF])


def ti85_string(name, header, code):
    """The .85S file of one string variable: fixed head, data section, sum of the data section."""
    n, s = len(name), len(header) + len(code)
    data = word(n + 4) + word(s + 2) + bytes([0x0C, n]) + name + word(s + 2) + word(s) + header + code
    comment = b"Tolvar Z80 code stored as a string     U16"
    return b"**TI85**\x1a\x0c\x00" + comment + word(n + s + 10) + data + word(sum(data) & 0xFFFF)


def label_table(entries):
    return b"Value  Label\n" + b"-" * 60 + b"\n" + b"".join(b"%04X L %s\n" % entry for entry in entries)


class Scratch:
    """A scratch folder to run one program in."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.failures = []

    def write(self, name, data):
        (self.folder / name).write_bytes(data)

    def run(self, program, arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE):
        wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
        return subprocess.run(wrapper + [program] + arguments, cwd=self.folder, stdin=subprocess.DEVNULL,
                              stdout=stdout, stderr=stderr, env={**os.environ, "LC_ALL": "C"},
                              timeout=900 if wrapper else 120)

    def expect(self, what, expected, actual):
        if expected == actual:
            return
        if isinstance(expected, bytes) and isinstance(actual, bytes):
            at = next((i for i, (e, a) in enumerate(zip(expected, actual)) if e != a),
                      min(len(expected), len(actual)))
            start = max(0, at - 16)
            self.failures.append(f"{what}: {len(expected)} bytes expected, {len(actual)} written, "
                                 f"first difference at offset {at}:\n"
                                 f"  expected {expected[start:at + 48]!r}\n  actual   {actual[start:at + 48]!r}")
        else:
            self.failures.append(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")

    def expect_file(self, name, expected):
        """expected: the bytes, or None when the file must not exist."""
        path = self.folder / name
        self.expect(f"file {name}", expected, path.read_bytes() if path.exists() else None)


# Assembler cases.

def tarnel_console_on_full_device(scratch, tarnel, zelmor, tarnel_dis):
    # The banner is the first write: it fails before any file is opened.
    scratch.write("game.trn", b"        CLS\n")
    with open("/dev/full", "wb") as full:
        result = scratch.run(tarnel, ["game"], stderr=full)
    scratch.expect("status", 1, result.returncode)
    scratch.expect("listing (standard output)", b"", result.stdout)
    scratch.expect_file("game", None)
    scratch.expect_file("game.lst", None)


def tarnel_console_to_closed_pipe(scratch, tarnel, zelmor, tarnel_dis):
    # Warnings wait for the console's next line, but the banner goes out first: the broken pipe
    # ends the run by its signal before any file is opened.
    scratch.write("game.trn", b"UNUSED = 1\n        CLS\n")
    reader, writer = os.pipe()
    os.close(reader)
    try:
        result = scratch.run(tarnel, ["game"], stderr=writer)
    finally:
        os.close(writer)
    scratch.expect("status", -signal.SIGPIPE, result.returncode)
    scratch.expect("listing (standard output)", b"", result.stdout)
    scratch.expect("files", ["game.trn"], folder_names(scratch))


def tarnel_standard_output_on_full_device(scratch, tarnel, zelmor, tarnel_dis):
    # The listing on standard output is buffered; the failure shows when it is flushed at the
    # end, and the target, which would be moved into place after it, is not written.
    scratch.write("game.trn", b"        CLS\n")
    with open("/dev/full", "wb") as full:
        result = scratch.run(tarnel, ["game", "game.trn", "-"], stdout=full)
    scratch.expect("status", 1, result.returncode)
    scratch.expect("console", (tarnel_names("game", "game.trn", "stdout") +
                               "Reading: game.trn\n\nDone reading\n\nTotal number of warnings: 0\n" +
                               tarnel_fatal("File or pipe output failed")).encode(), result.stderr)
    scratch.expect_file("game", None)


def tarnel_unreadable_files(scratch, tarnel, zelmor, tarnel_dis):
    if os.geteuid() == 0:
        print("skipped: file permissions do not stop root from reading")
        sys.exit(SKIPPED)
    scratch.write("game.trn", b"        CLS\n")
    os.chmod(scratch.folder / "game.trn", 0)
    result = scratch.run(tarnel, ["game"])
    scratch.expect("unreadable source: status", 1, result.returncode)
    scratch.expect("unreadable source: console",
                   (f"{TARNEL_BANNER}\n\nTargetFile: game\nSourceFile: game.trn\n" +
                    tarnel_fatal("No source file found", "File: game.trn: Permission denied\n")).encode(),
                   result.stderr)
    scratch.expect_file("game", None)
    scratch.expect_file("game.lst", None)

    scratch.write("main.trn", b"        CLS\n        INCLUDE GAME.TRN\n")
    result = scratch.run(tarnel, ["main"])
    head = tarnel_names("main", "main.trn", "main.lst") + "Reading: main.trn\n\n"
    context = "File: game.trn: Permission denied\nCurrent file main.trn line 2\n        INCLUDE GAME.TRN \n"
    scratch.expect("unreadable include: status", 1, result.returncode)
    scratch.expect("unreadable include: console",
                   (head + tarnel_fatal("No source file found", context)).encode(), result.stderr)
    scratch.expect_file("main.lst", (head + tarnel_fatal("No source file found", context)[1:]).encode())


def tarnel_target_beyond_file_size_limit(scratch, tarnel, zelmor, tarnel_dis):
    # The target (3,002 bytes and its header) passes a file size limit of 1,000 bytes, with
    # SIGXFSZ ignored: the failed write names the file and the reason, and the old target stays.
    scratch.write("game", b"the old target")
    scratch.write("game.trn", b"        DS 3000\n        CLS\n")

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    wrapper = shlex.split(os.environ.get("TOOL_WRAPPER", ""))
    result = subprocess.run(wrapper + [tarnel, "game", "game.trn", "/dev/null"], cwd=scratch.folder,
                            stdin=subprocess.DEVNULL, capture_output=True, preexec_fn=limited, timeout=900)
    scratch.expect("status", 1, result.returncode)
    scratch.expect("console", (tarnel_names("game", "game.trn", "/dev/null") +
                               "Reading: game.trn\n\nDone reading\n\nTotal number of warnings: 0\n" +
                               tarnel_fatal("File or pipe output failed", "File: game: File too large\n")).encode(),
                   result.stderr)
    scratch.expect_file("game", b"the old target")
    scratch.expect("files", ["game", "game.trn"], sorted(os.listdir(scratch.folder)))


def tarnel_crafted_symbol_names(scratch, tarnel, zelmor, tarnel_dis):
    # 100,000 labels crafted to share a few slots of an unkeyed hash table must cost about what
    # as many ordinary names do, measured as processor time.
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
    from crafted_names import crafted_names
    count = 100_000
    sources = {"ordinary": [f"L{i * 2654435761 % 2**32:08X}" for i in range(count)],
               "crafted": crafted_names(count)}
    seconds = {}
    for kind, names in sources.items():
        scratch.write("game.trn", ("        USED    YES\n" + "".join(name + "\n" for name in names)).encode())
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        result = scratch.run(tarnel, ["game"])
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds[kind] = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
        scratch.expect(f"{kind}: status", 0, result.returncode)
        scratch.expect(f"{kind}: target", hp48_object(b""), (scratch.folder / "game").read_bytes())
    bound = 10.0 if os.environ.get("TOOL_WRAPPER", "").strip() else 1.0
    extra = seconds["crafted"] - seconds["ordinary"]
    if extra >= bound:
        scratch.failures.append(f"{count:,} crafted names took {extra:.2f} s of processor time more than as many "
                                f"ordinary ones; the bound is {bound} s")


# Packer cases.

def garbage(size, seed):
    """Deterministic bytes of every value (a linear congruential sequence)."""
    out = bytearray()
    for _ in range(size):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(seed >> 16 & 0xFF)
    return bytes(out)


def zelmor_garbage_listing_without_table(scratch, tarnel, zelmor, tarnel_dis):
    # Binary garbage without a '-' anywhere has no separator line, so no label table.
    code = bytes([0xC9, 0x00])
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", garbage(4096, 1).replace(b"-", b"+"))
    result = scratch.run(zelmor, ["PROG.BIN"])
    scratch.expect("status", 1, result.returncode)
    scratch.expect("console", (ZELMOR_BANNER + "\nList table does not exist, use the -ll option on tasm.\n").encode(),
                   result.stdout)
    scratch.expect_file("PROG.BIN", code)
    scratch.expect_file("PROG.85S", None)


def zelmor_garbage_label_table(scratch, tarnel, zelmor, tarnel_dis):
    # After the separator: three entries whose marker characters and names are binary, then
    # bytes that are no number, which end the table. The code is garbage with prefix bytes
    # where two of the labels stand.
    listing = (b"0001   0000 garbage \x80\xff\n" + b"-" * 3 + b"\n"
               b"0005 \x01 R_\x00\xff\x80\n7 \xff R\t+0x10 L R_Z\n\xfe\xfd 0010 L R_LOST\n")
    code = bytearray((i * 0x35 + 0x21) & 0xFF for i in range(32))  # no 0x00 among them
    code[7], code[0x10] = 0xDD, 0xFD
    code = bytes(code)
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", listing)
    result = scratch.run(zelmor, ["PROG.BIN"])
    # Operands at 6 (byte 0x2A), 9 (after the prefix at 7) and 0x12 (after the prefix at 0x10):
    # distances 6, 3 and 9; the trailer is 0x10000 - 3 and the count 3.
    table = bytes([0x06, 0x03, 0x09, 0xFD, 0xFF, 0x03, 0x00])
    scratch.expect("status", 0, result.returncode)
    scratch.expect("console", (ZELMOR_BANNER + statistics(32, 3, 0) + SUCCESS).encode(), result.stdout)
    scratch.expect_file("PROG.BIN", code + table)
    # The title length runs up to the first 0x00 of the code file with its table: its last byte.
    scratch.expect_file("PROG.85S", ti85_string(b"PROG", bytes([0x00, 0xF8, 39]), code + table))


def zelmor_garbage_code_file(scratch, tarnel, zelmor, tarnel_dis):
    # Every byte value twice, labels on plain bytes, on the three prefix bytes, on the last byte
    # and just past the end.
    code = bytes(range(256)) * 2
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", label_table([(0x0DC, b"R_A"), (0x0DD, b"R_B"), (0x1ED, b"R_C"),
                                           (0x1FD, b"R_D"), (0x1FF, b"R_E"), (0x200, b"R_F")]))
    result = scratch.run(zelmor, ["PROG.BIN", "u"])
    # Operands: 0xDD (d 221), 0xDF after the prefix 0xDD (d 2), 0x1EF after 0xED (d 272: absolute),
    # 0x1FF after 0xFD (d 16), 0x200 (d 1), 0x201 past the end (d 1).
    table = bytes([0xDD, 0x02, 0x00, 0xEF, 0x01, 0x10, 0x01, 0x01]) + word(0x10000 - 8) + word(6)
    scratch.expect("status", 0, result.returncode)
    scratch.expect("console", (ZELMOR_BANNER + statistics(512, 5, 1) + SUCCESS).encode(), result.stdout)
    scratch.expect_file("PROG.BIN", code + table)
    scratch.expect_file("PROG.85S", ti85_string(b"PROG", bytes([0x00, 0xF8, 1]), code + table))


def zelmor_large_label_table(scratch, tarnel, zelmor, tarnel_dis):
    # 3,000 labels three bytes apart, names of 1,000 characters (one selected, one not), and
    # values beyond 0xFFFF, of which the low 16 bits count.
    code = bytearray([0xC3] * 9100)
    code[5] = 0x00
    code = bytes(code)
    entries = [(3 * i, b"R_L%04d" % i) for i in range(3000)]
    entries += [(0x1234, b"Q" * 1000), (0x2329, b"R_" + b"X" * 998), (0x12400, b"R_BEYOND"),
                (0x10010, b"R_BACK")]
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", label_table(entries))
    result = scratch.run(zelmor, ["PROG.BIN"])
    # Operand 1, then every three bytes up to 8998; 9002 (d 4); 0x2400 + 1 past the end (d 215);
    # 0x11 before the previous operand: absolute.
    entry_bytes = bytes([0x01] + [0x03] * 2999 + [0x04, 0xD7, 0x00, 0x11, 0x00])
    table = entry_bytes + word(0x10000 - 3005) + word(3003)
    scratch.expect("status", 0, result.returncode)
    scratch.expect("console", (ZELMOR_BANNER + statistics(9100, 3002, 1) + SUCCESS).encode(), result.stdout)
    scratch.expect_file("PROG.BIN", code + table)
    scratch.expect_file("PROG.85S", ti85_string(b"PROG", bytes([0x00, 0xF8, 6]), code + table))


# The packer's file safety: the code file and the output change only when a run succeeds.

def under_wrapper():
    return bool(os.environ.get("TOOL_WRAPPER", "").strip())


def zelmor_command(zelmor, arguments):
    return shlex.split(os.environ.get("TOOL_WRAPPER", "")) + [zelmor] + arguments


def folder_names(scratch):
    """Every name in the scratch folder, temporary files included."""
    return sorted(os.listdir(scratch.folder))


def relocated_program(size):
    """A code file of `size` bytes 0xC3 (jp) with a label on every third byte, and its table:
    one-byte entries (1, then 3 each), 0x10000 minus their count, and the count."""
    code = bytes([0xC3] * size)
    count = size // 3
    listing = label_table([(3 * i, b"R_J%d" % i) for i in range(count)])
    table = bytes([0x01] + [0x03] * (count - 1)) + word(0x10000 - count) + word(count)
    return code, listing, table


def zelmor_console_cannot_be_written(scratch, tarnel, zelmor, tarnel_dis):
    # A run whose console fails ends with status 1, and so it changes no file: with standard
    # output closed (its descriptor must not be taken by a file the run writes) and on a full device.
    code = bytes([0xC3, 0x00, 0x00])
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", b"-\n0000 L R_A\n")
    with open("/dev/full", "wb") as full:
        for what, options in (("closed", {"preexec_fn": lambda: os.close(1)}), ("full", {"stdout": full})):
            result = subprocess.run(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder,
                                    stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900, **options)
            scratch.expect(f"{what} console: status", 1, result.returncode)
            scratch.expect(f"{what} console: files", ["PROG.BIN", "PROG.LST"], folder_names(scratch))
            scratch.expect_file("PROG.BIN", code)


def zelmor_file_size_limit(scratch, tarnel, zelmor, tarnel_dis):
    # The output (67 + 4 + 804 + 3 bytes) and the code file with its table (804 bytes) are both
    # beyond the limit, the code file as it is (600 bytes) is not.
    code, listing, table = relocated_program(600)
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", listing)
    limit = 700

    def limited(ignore_signal):
        def set_limits():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if ignore_signal:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        return set_limits

    # Stopped by SIGXFSZ while writing: the temporary file goes, nothing else changes.
    result = subprocess.run(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder, stdin=subprocess.DEVNULL,
                            capture_output=True, preexec_fn=limited(False), timeout=900)
    scratch.expect("killed: status", -signal.SIGXFSZ, result.returncode)
    scratch.expect("killed: files", ["PROG.BIN", "PROG.LST"], folder_names(scratch))
    scratch.expect_file("PROG.BIN", code)

    # With the signal ignored the write fails, and says so.
    result = subprocess.run(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder, stdin=subprocess.DEVNULL,
                            capture_output=True, preexec_fn=limited(True), timeout=900)
    scratch.expect("failed: status", 1, result.returncode)
    scratch.expect("failed: console", (ZELMOR_BANNER + statistics(600, 200, 0) +
                                       "\nCannot write output file: PROG.85S\n").encode(), result.stdout)
    scratch.expect("failed: files", ["PROG.BIN", "PROG.LST"], folder_names(scratch))
    scratch.expect_file("PROG.BIN", code)

    # The retry appends one table. The title runs up to the count's high byte 0x00: 804 bytes.
    result = scratch.run(zelmor, ["PROG.BIN"])
    scratch.expect("retry: status", 0, result.returncode)
    scratch.expect_file("PROG.BIN", code + table)
    scratch.expect_file("PROG.85S", ti85_string(b"PROG", bytes([0x00, 0xF8, 804 % 256]), code + table))


def zelmor_interrupted_while_writing(scratch, tarnel, zelmor, tarnel_dis):
    # The output is a FIFO with a one-page buffer that nobody reads, so the run is surely stopped
    # in the middle of writing the output when SIGTERM comes. It has not succeeded: the code file
    # must be as it was, and no temporary file may be left.
    code, listing, table = relocated_program(6000)
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", listing)
    fifo = scratch.folder / "PROG.85S"
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    try:
        page = 4096
        fcntl.fcntl(reader, getattr(fcntl, "F_SETPIPE_SZ", 1031), page)
        process = subprocess.Popen(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        waiting = array.array("i", [0])
        deadline = time.monotonic() + (600 if under_wrapper() else 60)
        while waiting[0] < page and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
            fcntl.ioctl(reader, termios.FIONREAD, waiting)
        scratch.expect("bytes in the FIFO before the signal", page, waiting[0])
        process.send_signal(signal.SIGTERM)
        scratch.expect("status", -signal.SIGTERM, process.wait(timeout=600))
    finally:
        os.close(reader)
    scratch.expect_file("PROG.BIN", code)
    scratch.expect("output is still the FIFO", True, stat.S_ISFIFO(os.lstat(fifo).st_mode))
    scratch.expect("files", ["PROG.85S", "PROG.BIN", "PROG.LST"], folder_names(scratch))


def zelmor_console_gone_before_success(scratch, tarnel, zelmor, tarnel_dis):
    # The console's reader leaves once it has the statistics, while the run waits for the reader
    # of its output, a FIFO. Then "Success." cannot be told, and so the code file must not change:
    # the run ends by SIGPIPE, or with status 1 when SIGPIPE is ignored.
    code, listing, table = relocated_program(30)
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", listing)
    fifo = scratch.folder / "PROG.85S"
    os.mkfifo(fifo)
    told = (ZELMOR_BANNER + statistics(30, 10, 0)).encode()
    ignore_sigpipe = lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)  # noqa: E731
    for what, preexec, status in (("killed", None, -signal.SIGPIPE), ("ignored", ignore_sigpipe, 1)):
        process = subprocess.Popen(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   preexec_fn=preexec)
        console = process.stdout.read(len(told))
        process.stdout.close()
        with open(fifo, "rb") as output:
            written = output.read()
        scratch.expect(f"{what}: status", status, process.wait(timeout=600))
        scratch.expect(f"{what}: console before its reader left", told, console)
        # The title runs up to the count's high byte 0x00: 44 bytes.
        scratch.expect(f"{what}: output", ti85_string(b"PROG", bytes([0x00, 0xF8, 44]), code + table), written)
        scratch.expect_file("PROG.BIN", code)
        scratch.expect(f"{what}: files", ["PROG.85S", "PROG.BIN", "PROG.LST"], folder_names(scratch))


def zelmor_two_runs_on_one_code_file(scratch, tarnel, zelmor, tarnel_dis):
    # The first run is held while it waits for the reader of its output, a FIFO, and the second
    # starts meanwhile. They must act as runs one after the other: the code file gets two tables,
    # the second computed on the code with the first, which moves no operand.
    code, listing, table = relocated_program(30)
    scratch.write("PROG.BIN", code)
    scratch.write("PROG.LST", listing)
    fifo = scratch.folder / "PROG.85S"
    os.mkfifo(fifo)
    runs = []
    for _ in range(2):
        runs.append(subprocess.Popen(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))
        time.sleep(5 if under_wrapper() else 0.5)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    try:
        deadline = time.monotonic() + 600
        while any(run.poll() is None for run in runs) and time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], 0.1)
            try:
                if ready:
                    os.read(reader, 65536)
            except BlockingIOError:  # a writer came or went without data
                pass
    finally:
        os.close(reader)
    for number, run in enumerate(runs, 1):
        scratch.expect(f"run {number}: status", 0, run.wait(timeout=600))
        scratch.expect(f"run {number}: success", True, run.stdout.read().endswith(SUCCESS.encode()))
        run.stdout.close()
    scratch.expect_file("PROG.BIN", code + table + table)
    scratch.expect("files", ["PROG.85S", "PROG.BIN", "PROG.LST"], folder_names(scratch))


def zelmor_listing_without_line_ends(scratch, tarnel, zelmor, tarnel_dis):
    # 8 MB in lines of 256 characters, the last of which starts with the separator '-'; the label
    # table follows on the same "line". Reading it must take time in proportion to its size:
    # measured as the processor time beyond that of a run on a small listing.
    code = bytes([0xC3, 0x00, 0x00])
    table = bytes([0x01]) + word(0x10000 - 1) + word(1)
    bound = 10.0 if under_wrapper() else 1.0
    seconds = {}
    for size in (256, 8 << 20):
        scratch.write("PROG.BIN", code)
        scratch.write("PROG.LST", b"x" * size + b"-" + b" " * 255 + b"0000 L R_A")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        try:
            result = subprocess.run(zelmor_command(zelmor, ["PROG.BIN"]), cwd=scratch.folder,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            scratch.failures.append(f"a listing of {size} bytes without line ends: not done after 120 s")
            return
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds[size] = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
        scratch.expect(f"{size}: status", 0, result.returncode)
        scratch.expect(f"{size}: console", (ZELMOR_BANNER + statistics(3, 1, 0) + SUCCESS).encode(), result.stdout)
        scratch.expect_file("PROG.BIN", code + table)
        scratch.expect_file("PROG.85S", ti85_string(b"PROG", bytes([0x00, 0xF8, 2]), code + table))
    extra = seconds[8 << 20] - seconds[256]
    if extra >= bound:
        scratch.failures.append(f"8 MB without line ends took {extra:.2f} s of processor time more than "
                                f"256 bytes; the bound is {bound} s")

CASES = {
    "tarnel-console-on-full-device": tarnel_console_on_full_device,
    "tarnel-console-to-closed-pipe": tarnel_console_to_closed_pipe,
    "tarnel-standard-output-on-full-device": tarnel_standard_output_on_full_device,
    "tarnel-unreadable-files": tarnel_unreadable_files,
    "tarnel-crafted-symbol-names": tarnel_crafted_symbol_names,
    "tarnel-target-beyond-file-size-limit": tarnel_target_beyond_file_size_limit,
    "zelmor-garbage-listing-without-table": zelmor_garbage_listing_without_table,
    "zelmor-garbage-label-table": zelmor_garbage_label_table,
    "zelmor-garbage-code-file": zelmor_garbage_code_file,
    "zelmor-large-label-table": zelmor_large_label_table,
    "zelmor-console-cannot-be-written": zelmor_console_cannot_be_written,
    "zelmor-file-size-limit": zelmor_file_size_limit,
    "zelmor-interrupted-while-writing": zelmor_interrupted_while_writing,
    "zelmor-listing-without-line-ends": zelmor_listing_without_line_ends,
    "zelmor-console-gone-before-success": zelmor_console_gone_before_success,
    "zelmor-two-runs-on-one-code-file": zelmor_two_runs_on_one_code_file,
}


def main(cases=None):
    cases = CASES if cases is None else cases
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(cases))
        return
    tarnel, zelmor, tarnel_dis, case = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as folder:
        scratch = Scratch(folder)
        cases[case](scratch, tarnel, zelmor, tarnel_dis)
    if scratch.failures:
        print(f"fault case {case} failed:")
        print("\n".join(scratch.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
