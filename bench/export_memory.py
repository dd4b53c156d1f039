#!/usr/bin/env python3
"""Measures the memory dyzury-grafik's exports take beside the memory of the roster they export.

    bench/export_memory.py [BINARY ...] [-r ROUNDS] [--sizes 100000,400000]

Each BINARY (default build/default/src/dyzury-grafik) runs every export of a roster of each size, in a
data folder made in a temporary directory (code page 852, the program's own formats): one duty a day
from 1.1.1900 (400,000 days reach into 2995, the most the years 1900-2999 hold), each duty one or two
lines of a pharmacy list of 500 names of 20-40 characters. Runs of the binaries are interleaved, so two
builds compare fairly on a shared machine.

For each export the table gives the median peak RSS of the process (GNU time's %M) over the rounds, beside
"roster": the peak of `pokaz` for one day, which reads the roster and prints one line, so it is the
roster in memory plus the program itself. The goal for an export is at most 2 x roster + 40 MB; the
column "goal" says whether the median meets it. Every settings file points COM1 and COM2 at paths where
no device can be.
"""

from __future__ import annotations

import argparse
import datetime
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

MB = 1024  # ru_maxrss is in kB
GOAL_SLACK_KB = 40 * MB

EXPORTS = [
    ("roster", ["pokaz", "--od", "1.1.1950", "--do", "1.1.1950"]),
    (".ics", ["eksport", "out.ics"]),
    (".ics --apteka", ["eksport", "out.ics", "--apteka", "APTEKA NR 7 POD ZŁOTYM LWEM"]),
    (".csv", ["eksport", "out.csv"]),
    (".pdf month", ["eksport", "--miesiac", "3.1950", "out.pdf"]),
    (".html month", ["eksport", "--miesiac", "3.1950", "out.html"]),
    (".pdf year", ["eksport", "--od", "1.1.1950", "--do", "31.12.1950", "out.pdf"]),
    ("door notice", ["ogloszenie", "--dzien", "15.3.1950", "out.pdf"]),
]


def record(date: datetime.date, lines: list[bytes]) -> bytes:
    out = struct.pack("<iii", date.day, date.month, date.year)
    for line in lines + [b""] * (4 - len(lines)):
        out += bytes([len(line)]) + line.ljust(40, b"\0")
    return out


def make_folder(folder: str, duties: int) -> None:
    os.makedirs(folder)
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(b"Port COM=1\r\nTryb=2\r\nCOM1=/nonexistent/com1\r\nCOM2=/nonexistent/com2\r\n")
    rng = random.Random(7)
    names = [f"APTEKA NR {i} POD ZŁOTYM LWEM".encode("cp852")[:40] for i in range(500)]
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(b"".join(name + b"\r\n" for name in names))
    start = datetime.date(1900, 1, 1)
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        chunk = []
        for i in range(duties):
            lines = [rng.choice(names)] + ([rng.choice(names)] if i % 3 == 0 else [])
            chunk.append(record(start + datetime.timedelta(days=i), lines))
            if len(chunk) == 10000:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))


def peak_kb(binary: str, folder: str, args: list[str]) -> int:
    """The peak RSS of one run in the data folder (its outputs land there too), in kB, as GNU time reports
    it (a child's ru_maxrss counts the memory of the process that forked it, so this script does not take
    it itself); the run must succeed."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M", os.path.abspath(binary)] + args, cwd=folder,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = done.stderr.strip().splitlines()
    if done.returncode != 0:
        raise SystemExit(f"{binary} {' '.join(args)}: exit {done.returncode}: {' '.join(lines)}")
    return int(lines[-1])


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binaries", nargs="*", default=["build/default/src/dyzury-grafik"])
    parser.add_argument("-r", "--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="100000,400000")
    options = parser.parse_args()
    sizes = [int(s) for s in options.sizes.split(",")]
    scratch = tempfile.mkdtemp(prefix="dyzury-export-bench-")
    try:
        results: dict[tuple[int, str, str], list[int]] = {}
        for size in sizes:
            folder = os.path.join(scratch, str(size))
            make_folder(folder, size)
            for _ in range(options.rounds):
                for binary in options.binaries:
                    for name, args in EXPORTS:
                        results.setdefault((size, binary, name), []).append(peak_kb(binary, folder, args))
        for size in sizes:
            print(f"\n{size:,} duties, roster file {size * 176 / 1e6:.1f} MB, median peak RSS of {options.rounds}"
                  " runs (kB)")
            print("| export | " + " | ".join(options.binaries) + " | goal met |")
            print("|---|" + "---|" * (len(options.binaries) + 1))
            for name, _ in EXPORTS:
                cells, met = [], []
                for binary in options.binaries:
                    median = int(statistics.median(results[(size, binary, name)]))
                    roster = int(statistics.median(results[(size, binary, "roster")]))
                    cells.append(f"{median:,}")
                    met.append("yes" if median <= 2 * roster + GOAL_SLACK_KB else "NO")
                goal = "" if name == "roster" else " / ".join(met)
                print(f"| {name} | " + " | ".join(cells) + f" | {goal} |")
    finally:
        shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
