#!/usr/bin/env python3
"""Benchmark of tarnel and zelmor against the floor of reading their input.

Generates the inputs into a scratch directory, builds both programs with the
release preset, and times each program beside `cat` reading the same files,
in the same hyperfine run, so that the ratio compares like with like:

  (a) program  a program of about 20,000 lines: 1,700 instructions of every
               kind, 1,500 labels, the rest comments and blank lines
  (b) bulk     a 10 MB source of mostly comments and data directives
  (c) labels   5,000 labels defined in ascending name order, used afterwards
  (d) chain    2,000 "=" definitions chained in the worst order for resolution
  (e) packer   zelmor on a 30 KB code file with 3,000 R_ labels
  (f) ascending  100,000 labels defined in ascending name order, used afterwards
  (g) descending the same in descending order
  (h) references 100,000 references to one symbol
  (i) long chain 50,000 "=" definitions chained in the worst order
  (j) packer     zelmor on a 52 KB code file with 10,000 R_ labels (with its table, as much
                 as a TI-85 string holds)
  (k) crafted    100,000 labels crafted to collide in an unkeyed hash table (crafted_names.py)

(c), (d), (f) to (i) and (k) run a second time with the input doubled, to show how the time
grows; (e) runs a second time with the input halved instead, since a doubled
code file and its table would pass the 64 KB that a TI-85 string can hold.
The growth is also given net of the program's start-up (its time on an empty
input), which dominates the small inputs. Peak memory (maximum resident set)
comes from /usr/bin/time.

Wall time moves with whatever else the machine runs, so each case is also
timed in CPU time (user + system, from the kernel's accounting of each child):
--pairs runs of `cat` and of the program, alternating, and their medians.

    bench/bench.py [--runs N] [--pairs N] [--scratch DIR] [--no-build] [--only a,c]

hyperfine and GNU time are installed from Debian's packages when missing.
"""

from __future__ import annotations

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

from crafted_names import crafted_names

REPO = Path(__file__).resolve().parent.parent
BUILD = REPO / "build" / "release"
TARNEL = BUILD / "assembler" / "tarnel"
ZELMOR = BUILD / "packer" / "zelmor"
GNU_TIME = Path("/usr/bin/time")

PROGRAM_START = 0x200
PROGRAM_LIMIT = 0x1000  # the counter may reach 0xFFF, not 0x1000


# --------------------------------------------------------------------------
# Inputs
# --------------------------------------------------------------------------

WORDS = ("worm", "dot", "score", "wall", "key", "step", "sprite", "timer", "crash", "turn",
         "digit", "grid", "cell", "head", "tail", "wrap", "sound", "delay", "draw", "clear")


def comment(rng: random.Random) -> str:
    return "; " + " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 11)))


def label_names(count: int, rng: random.Random) -> list[str]:
    """Distinct names in a shuffled order, as a real program defines them."""
    names = [f"{rng.choice(WORDS).upper()}{i:04d}" for i in range(count)]
    rng.shuffle(names)
    return names


def instruction_forms(rng: random.Random, label) -> list[str]:
    """One of every instruction form; label() names a label for an address or byte operand."""
    x, y = rng.randrange(16), rng.randrange(16)
    r = rng.randrange(8)
    return [
        "CLS", "RET", f"SCD {rng.randrange(1, 16)}", "SCR", "SCL", "EXIT", "LOW", "HIGH",
        f"SYS {label()}", f"JP {label()}", f"CALL {label()}",
        f"SE V{x:X}, {label()} & #FF", f"SNE V{x:X}, {label()} & #FF", f"SE V{x:X}, V{y:X}",
        f"LD V{x:X}, {label()} & #FF", f"ADD V{x:X}, {label()} & #FF", f"LD V{x:X}, V{y:X}",
        f"OR V{x:X}, V{y:X}", f"AND V{x:X}, V{y:X}", f"XOR V{x:X}, V{y:X}", f"ADD V{x:X}, V{y:X}",
        f"SUB V{x:X}, V{y:X}", f"SHR V{x:X}", f"SHR V{x:X}, V{y:X}", f"SUBN V{x:X}, V{y:X}",
        f"SHL V{x:X}", f"SHL V{x:X}, V{y:X}", f"SNE V{x:X}, V{y:X}", f"LD I, {label()}",
        f"JP V0, {label()}", f"RND V{x:X}, {label()} & #FF", f"DRW V{x:X}, V{y:X}, {rng.randrange(16)}",
        f"SKP V{x:X}", f"SKNP V{x:X}", f"LD V{x:X}, DT", f"LD V{x:X}, K", f"LD DT, V{x:X}",
        f"LD ST, V{x:X}", f"ADD I, V{x:X}", f"LD F, V{x:X}", f"LD LF, V{x:X}", f"LD HF, V{x:X}",
        f"LD B, V{x:X}", f"LD [I], V{x:X}", f"LD V{x:X}, [I]", f"LD R, V{r}", f"LD V{r}, R",
    ]


def make_program(directory: Path) -> list[Path]:
    """(a): 1,700 instructions (3,400 bytes of the 3,584), 1,500 labels, about 20,000 lines."""
    rng = random.Random(1)
    instructions, labels, lines_total = 1700, 1500, 20000
    names = label_names(labels, rng)
    labelled = set(rng.sample(range(instructions), labels))
    used = iter(range(10**9))

    def label() -> str:
        return names[next(used) % labels]

    head = [
        "; (a) a program that fills most of the program space",
        "        OPTION  SCHIP11                 ; every instruction form is allowed",
        "        DEFINE  CHIP8                   ; SYS too",
        "        DEFINE  CHIP48                  ; and LD F",
        "        USED    YES                     ; labels kept as entry points are not warned about",
        "",
    ]
    filler = lines_total - len(head) - instructions - labels // 3
    body: list[str] = []
    next_label = iter(names)
    for i in range(instructions):
        for _ in range(rng.randint(0, 2 * filler // instructions + 1)):
            body.append("" if rng.random() < 0.25 else comment(rng))
        statement = rng.choice(instruction_forms(rng, label)) if i >= 47 else instruction_forms(rng, label)[i]
        name = next(next_label) if i in labelled else ""
        if name and i % 3 == 0:
            body.append(f"{name}:")  # a label alone names the next instruction's address
            name = ""
        body.append(f"{name:<16}{statement:<32}{comment(rng)}")
    path = directory / "program.trn"
    path.write_text("\n".join(head + body) + "\n")
    return [path]


def make_bulk(directory: Path, size: int = 10 * 1024 * 1024) -> list[Path]:
    """(b): mostly comments, with blocks of data that ORG back so the counter stays in range."""
    rng = random.Random(2)
    blocks: list[str] = []
    written = 0
    while written < size:
        block = [f"        ORG     #{PROGRAM_START:X}                    ; the next block of tables"]
        data_bytes = 0
        for _ in range(100):
            kind = rng.random()
            if kind < 0.80:
                block.append(comment(rng))
            elif kind < 0.87:
                values = ", ".join(f"#{rng.randrange(256):02X}" for _ in range(8))
                block.append(f"        DB      {values}   ; sprite rows")
                data_bytes += 8
            elif kind < 0.94:
                values = ", ".join(f"#{rng.randrange(65536):04X}" for _ in range(4))
                block.append(f"        DW      {values}   ; words")
                data_bytes += 8
            else:
                text = " ".join(rng.choice(WORDS) for _ in range(3)).upper()
                block.append(f"        DA      '{text}'   ; a message")
                data_bytes += len(text) + 1
        assert PROGRAM_START + data_bytes < PROGRAM_LIMIT
        text = "\n".join(block) + "\n"
        blocks.append(text)
        written += len(text)
    path = directory / "bulk.trn"
    path.write_text("".join(blocks))
    return [path]


def make_empty(directory: Path) -> list[Path]:
    path = directory / "empty.trn"
    path.write_text("")
    return [path]


def make_labels(directory: Path, count: int, descending: bool = False) -> list[Path]:
    """(c), (f), (g): labels defined in ascending (or descending) name order, then each used once."""
    per_origin = 1500  # instructions placed from 0x200 before the counter goes back
    order = "descending" if descending else "ascending"
    lines = [f"; labels defined in {order} name order and used afterwards"]
    for i in range(count):
        if i % per_origin == 0:
            lines.append(f"        ORG     #{PROGRAM_START:X}")
        name = count - 1 - i if descending else i
        lines.append(f"L{name:06d} LD      V{i % 16:X}, {i % 256}")
    for i in range(count):
        if i % per_origin == 0:
            lines.append(f"        ORG     #{PROGRAM_START:X}")
        lines.append(f"        JP      L{i:06d}")
    path = directory / f"labels{count}{'d' if descending else ''}.trn"
    path.write_text("\n".join(lines) + "\n")
    return [path]


def make_references(directory: Path, count: int) -> list[Path]:
    """(h): one symbol referred to from count lines."""
    per_origin = 1500
    lines = ["; (h) references to one symbol", "        USED    YES", "TARGET  CLS"]
    for i in range(count):
        if i % per_origin == 0:
            lines.append(f"        ORG     #{PROGRAM_START + 2:X}")
        lines.append("        JP      TARGET")
    path = directory / f"references{count}.trn"
    path.write_text("\n".join(lines) + "\n")
    return [path]


def make_chain(directory: Path, count: int) -> list[Path]:
    """(d): C00000 = C00001+1, C00001 = C00002+1, ... the last a number, defined in ascending order.

    Ascending definitions make the tree a chain that the pre-order sweep walks in ascending
    order, so each sweep resolves only the last pending name: count sweeps in all.
    """
    lines = ["; (d) = definitions chained in the worst order for resolution"]
    for i in range(count - 1):
        lines.append(f"C{i:06d} =       C{i + 1:06d}+1")
    lines.append(f"C{count - 1:06d} =       1")
    lines.append(f"        LD      I, C000000 & #FFF ; {count} when resolved")
    path = directory / f"chain{count}.trn"
    path.write_text("\n".join(lines) + "\n")
    return [path]


def make_crafted(directory: Path, count: int) -> list[Path]:
    """(k): labels whose names collide in an unkeyed hash table, one a line."""
    path = directory / f"crafted{count}.trn"
    path.write_text("        USED    YES\n" + "".join(name + "\n" for name in crafted_names(count)))
    return [path]


def make_packer_input(directory: Path, labels: int, code_size: int) -> list[Path]:
    """(e): a Z80 code file and its TASM-style listing with a label table of R_ labels."""
    rng = random.Random(5)
    code = bytearray(rng.randrange(256) for _ in range(code_size))
    step = code_size // max(labels, 1)
    listing = [f"{n + 1:04d}   {n * 4:04X} 00 00 00 00  ; code" for n in range(code_size // 4)]
    listing += ["tasm: Number of errors = 0", "", "Value  Label",
                "------------------------------------------------------------"]
    prefixes = (0xCD, 0xC3, 0x2A, 0xED, 0xDD, 0xFD, 0x21, 0x22)
    for n in range(labels):
        value = n * step
        code[value] = prefixes[n % len(prefixes)]
        listing.append(f"{value:04X} L R_{n:05d}")
    stem = f"P{labels}"
    code_path = directory / f"{stem}.ORG"  # the pristine copy; each run packs a fresh copy
    code_path.write_bytes(bytes(code))
    lst_path = directory / f"{stem}.LST"
    lst_path.write_text("\n".join(listing) + "\n")
    return [code_path, lst_path]


# --------------------------------------------------------------------------
# Measuring
# --------------------------------------------------------------------------

@dataclass
class Case:
    key: str
    title: str
    files: list[Path]
    command: list[str]
    prepare: str | None = None  # shell command run before every timed run
    pair: "Case | None" = None  # the same input at the other size, for the growth
    startup: "Case | None" = None  # the program on an empty input
    results: dict = field(default_factory=dict)


def input_size(case: Case) -> int:
    return sum(path.stat().st_size for path in case.files)


def hyperfine(case: Case, runs: int, warmup: int, scratch: Path) -> tuple[float, float]:
    """Medians of `cat` and of the program, in one hyperfine run, in seconds."""
    cat = "cat " + " ".join(str(path) for path in case.files)
    export = scratch / f"hyperfine-{case.key}.json"
    arguments = ["hyperfine", "--style", "none", "--warmup", str(warmup), "--runs", str(runs), "-N",
                 "--export-json", str(export)]
    if case.prepare:
        arguments += ["--prepare", case.prepare]
    arguments += ["--command-name", "cat", cat, "--command-name", case.key, " ".join(case.command)]
    subprocess.run(arguments, cwd=scratch, check=True, stdout=subprocess.DEVNULL)
    results = json.loads(export.read_text())["results"]
    return results[0]["median"], results[1]["median"]


def run_child(command: list[str], scratch: Path) -> float:
    """CPU time (user + system) of one run of command, in seconds; its output is thrown away."""
    with open(os.devnull, "wb") as devnull:
        process = subprocess.Popen(command, cwd=scratch, stdout=devnull, stderr=devnull)
        _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{' '.join(command)}: exit status {process.returncode}")
    return usage.ru_utime + usage.ru_stime


def cpu_times(case: Case, pairs: int, scratch: Path) -> tuple[float, float]:
    """Medians of the CPU time of `cat` and of the program, run in alternation, in seconds."""
    cat = ["cat"] + [str(path) for path in case.files]
    cat_times, program_times = [], []
    for _ in range(pairs):
        cat_times.append(run_child(cat, scratch))
        if case.prepare:
            subprocess.run(case.prepare, shell=True, cwd=scratch, check=True)
        program_times.append(run_child(case.command, scratch))
    return statistics.median(cat_times), statistics.median(program_times)


def peak_memory(case: Case, scratch: Path, repeats: int = 3) -> int:
    """Largest maximum resident set size over a few runs, in bytes."""
    peaks = []
    for _ in range(repeats):
        if case.prepare:
            subprocess.run(case.prepare, shell=True, cwd=scratch, check=True)
        run = subprocess.run([str(GNU_TIME), "-f", "%M %x"] + case.command, cwd=scratch,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        kilobytes, status = run.stderr.strip().splitlines()[-1].split()
        if status != "0":
            sys.exit(f"{case.key}: exit status {status}\n{run.stderr}")
        peaks.append(int(kilobytes) * 1024)
    return max(peaks)


def check_run(case: Case, scratch: Path) -> None:
    """One plain run first: the benchmark means nothing if the program fails or warns."""
    if case.prepare:
        subprocess.run(case.prepare, shell=True, cwd=scratch, check=True)
    run = subprocess.run(case.command, cwd=scratch, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{case.key} failed with status {run.returncode}:\n{run.stdout}{run.stderr}")
    if case.command[0] == str(TARNEL) and "Total number of warnings: 0" not in run.stderr:
        sys.exit(f"{case.key} drew warnings:\n{run.stderr[-2000:]}")


def measure(case: Case, runs: int, pairs: int, scratch: Path) -> None:
    started = time.monotonic()
    check_run(case, scratch)
    slow = time.monotonic() - started > 2  # a slow input needs fewer runs for a steady median
    if slow:
        runs = min(runs, 3)
        pairs = min(pairs, 3)
    cat, program = hyperfine(case, runs, 0 if slow else 2, scratch)
    cat_cpu, program_cpu = cpu_times(case, pairs, scratch)
    case.results.update({"cat_cpu": cat_cpu, "cpu": program_cpu, "cpu_pair_ratio": program_cpu / cat_cpu})
    case.results.update({"size": input_size(case), "runs": runs, "cat": cat, "time": program,
                         "ratio": program / cat, "peak": peak_memory(case, scratch, 1 if slow else 3)})


# --------------------------------------------------------------------------
# Report
# --------------------------------------------------------------------------

def human_size(size: float) -> str:
    for unit in ("B", "KB", "MB"):
        if size < 1024 or unit == "MB":
            return f"{size:.0f} {unit}" if unit == "B" else f"{size:.1f} {unit}"
        size /= 1024
    return ""


def human_time(seconds: float) -> str:
    return f"{seconds * 1000:.2f} ms" if seconds < 1 else f"{seconds:.2f} s"


def growth(case: Case) -> str:
    """CPU time of the larger input over the smaller one, raw and net of the start-up time."""
    if case.pair is None:
        return "–"
    small, large = sorted((case, case.pair), key=lambda c: c.results["size"])
    factor = large.results["cpu"] / small.results["cpu"]
    text = f"×{factor:.2f}"
    if case.startup is not None:
        base = case.startup.results["cpu"]
        net = (large.results["cpu"] - base) / (small.results["cpu"] - base)
        text += f" (net of start-up ×{net:.2f})"
    if case.pair is small:
        text += f" from {human_size(small.results['size'])}"
    return text


def report(cases: list[Case]) -> str:
    rows = ["| input | size | time | cat time | ratio | CPU time | cat CPU time | CPU ratio | peak memory "
            "| growth when doubled (CPU time) |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for case in cases:
        r = case.results
        rows.append(f"| {case.title} | {human_size(r['size'])} | {human_time(r['time'])} | "
                    f"{human_time(r['cat'])} | {r['ratio']:.2f} | {human_time(r['cpu'])} | "
                    f"{human_time(r['cat_cpu'])} | {r['cpu_pair_ratio']:.2f} | {human_size(r['peak'])} | "
                    f"{growth(case)} |")
    notes = []
    by_key = {case.key: case for case in cases}
    if "a" in by_key:
        r = by_key["a"].results
        notes.append(f"(a) goal: at most 2 × cat in CPU time (user + system); measured "
                     f"{r['cpu_pair_ratio']:.2f} × (in wall time {r['ratio']:.2f} ×)")
    if "b" in by_key:
        r = by_key["b"].results
        notes.append(f"(b) goal: at most 6 × cat in CPU time; measured {r['cpu_pair_ratio']:.2f} × "
                     f"(in wall time {r['ratio']:.2f} ×). Peak memory "
                     f"{human_size(r['peak'])} = {r['peak'] / r['size']:.2f} × the source "
                     f"(goal: at most 1.5 × = {human_size(1.5 * r['size'])})")
    if "j" in by_key:
        r = by_key["j"].results
        notes.append(f"(j) goal: at most 2 × cat in CPU time; measured {r['cpu_pair_ratio']:.2f} × "
                     f"(in wall time {r['ratio']:.2f} ×)")
    startups = {case.startup.command[0]: case.startup for case in cases if case.startup is not None}
    for command, startup in sorted(startups.items()):
        r = startup.results
        notes.append(f"start-up: {Path(command).name} on {startup.title} takes {human_time(r['time'])}, "
                     f"{r['ratio']:.2f} × cat (CPU time {human_time(r['cpu'])}, {r['cpu_pair_ratio']:.2f} × cat)")
    return "\n".join(rows + [""] + notes)


# --------------------------------------------------------------------------

def ensure_tools() -> None:
    missing = [package for package, present in (("hyperfine", shutil.which("hyperfine")),
                                                ("time", GNU_TIME.exists())) if not present]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq"] + missing, check=True)


def build() -> None:
    subprocess.run(["cmake", "--preset", "release"], cwd=REPO, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "--target", "tarnel", "zelmor"], cwd=REPO,
                   check=True, stdout=subprocess.DEVNULL)


def tarnel_case(key: str, title: str, files: list[Path]) -> Case:
    source = files[0]
    return Case(key, title, files, [str(TARNEL), source.stem, source.name, source.stem + ".lst"])


def packer_case(key: str, title: str, files: list[Path]) -> Case:
    pristine = files[0]
    working = pristine.with_suffix(".BIN")
    shutil.copyfile(pristine, working)
    return Case(key, title, [working, files[1]], [str(ZELMOR), working.name, "u"],
                prepare=f"cp {pristine.name} {working.name}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10, help="timed runs per command (default 10)")
    parser.add_argument("--pairs", type=int, default=20,
                        help="alternating runs of cat and the program for the CPU times (default 20)")
    parser.add_argument("--scratch", type=Path, help="directory for the inputs and outputs (default: a temporary one)")
    parser.add_argument("--no-build", action="store_true", help="use the release build as it is")
    parser.add_argument("--only", default="abcdefghijk", help="the inputs to run, e.g. a,c (default all)")
    options = parser.parse_args()

    ensure_tools()
    if not options.no_build:
        build()
    scratch = options.scratch or Path(tempfile.mkdtemp(prefix="tarnel-bench-"))
    scratch.mkdir(parents=True, exist_ok=True)

    makers = {
        "a": lambda: [tarnel_case("a", "(a) 20,000-line program", make_program(scratch))],
        "b": lambda: [tarnel_case("b", "(b) 10 MB of comments and data", make_bulk(scratch))],
        "c": lambda: [tarnel_case(k, f"({k}) {n:,} ascending labels", make_labels(scratch, n))
                      for k, n in (("c", 5000), ("c2", 10000))],
        "d": lambda: [tarnel_case(k, f"({k}) {n:,} chained = names", make_chain(scratch, n))
                      for k, n in (("d", 2000), ("d2", 4000))],
        "e": lambda: [packer_case(k, f"({k}) zelmor, {size // 1024} KB, {n:,} R_ labels",
                                  make_packer_input(scratch, n, size))
                      for k, n, size in (("e", 3000, 30 * 1024), ("e_half", 1500, 15 * 1024))],
        "f": lambda: [tarnel_case(k, f"({k}) {n:,} ascending labels", make_labels(scratch, n))
                      for k, n in (("f", 100000), ("f2", 200000))],
        "g": lambda: [tarnel_case(k, f"({k}) {n:,} descending labels", make_labels(scratch, n, True))
                      for k, n in (("g", 100000), ("g2", 200000))],
        "h": lambda: [tarnel_case(k, f"({k}) {n:,} references to one symbol", make_references(scratch, n))
                      for k, n in (("h", 100000), ("h2", 200000))],
        "i": lambda: [tarnel_case(k, f"({k}) {n:,} chained = names", make_chain(scratch, n))
                      for k, n in (("i", 50000), ("i2", 100000))],
        # The largest code file whose table still fits a TI-85 string with it.
        "j": lambda: [packer_case("j", "(j) zelmor, 52 KB, 10,000 R_ labels",
                                  make_packer_input(scratch, 10000, 52 * 1024))],
        "k": lambda: [tarnel_case(k, f"({k}) {n:,} crafted colliding labels", make_crafted(scratch, n))
                      for k, n in (("k", 100000), ("k2", 200000))],
    }
    cases: list[Case] = []
    for key in makers:
        if key not in options.only:
            continue
        made = makers[key]()
        for case in made:
            print(f"measuring {case.title} ...", file=sys.stderr)
            measure(case, options.runs, options.pairs, scratch)
        if len(made) > 1:
            made[0].pair = made[1]
        cases.append(made[0])
    startups = {str(TARNEL): tarnel_case("empty", "empty source", make_empty(scratch)),
                str(ZELMOR): packer_case("empty", "no labels", make_packer_input(scratch, 0, 16))}
    for case in cases:
        if case.pair is not None:
            case.startup = startups[case.command[0]]
            if not case.startup.results:
                measure(case.startup, options.runs, options.pairs, scratch)

    print(f"tarnel and zelmor, release build; wall times: medians of {options.runs} runs; CPU times: medians "
          f"of {options.pairs} alternating pairs; scratch {scratch}\n")
    print(report(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
