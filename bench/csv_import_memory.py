#!/usr/bin/env python3
"""Measures the peak memory of `dyzury-grafik import` against the size of the spreadsheet.

    bench/csv_import_memory.py [BINARY] [-r ROUNDS] [--json FILE]

BINARY is dyzury-grafik (default build/default/src/dyzury-grafik). Spreadsheets are made in a temporary
directory, each imported ROUNDS times (default 3) into a fresh data directory; the peak RSS of each run
is the child's ru_maxrss. The goal is a peak of at most 3 times the file's size plus 40 MB, checked for
every case; misses are reported, never fatal. Dates stay within the years the program takes (1900-2999),
so a million rows name each date two or three times, always with the same lines (a date repeated with
the same lines counts once).

- "1M rows, 100 pharmacies": Od;Do;Linia 1;Linia 2, a rotation's lines (about 38 MB);
- "1M rows, a line a date": every date has lines of its own, so the pool of lines holds 800,000;
- "1M rows, four long lines": four lines of 35-40 characters each, Polish letters (about 190 MB);
- "the same again": the first file imported a second time over the roster it made (every duty the same);
- "another rotation, --zastap": 400,000 duties that differ from the roster's, replacing them;
- "one line of 200 MB": a date and one field of 200,000,000 letters, refused for its length.
"""

from __future__ import annotations

import argparse
import datetime
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

MB = 1024 * 1024
FIRST = datetime.date(1900, 1, 1)
DAYS = (datetime.date(2999, 12, 31) - FIRST).days + 1


def date_text(index: int) -> str:
    d = FIRST + datetime.timedelta(days=index % DAYS)
    return f"{d.day:02}.{d.month:02}.{d.year}"


def write_rows(path: str, rows: int, lines) -> None:
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\ufeffOd;Do;Linia 1;Linia 2;Linia 3;Linia 4\r\n")
        for i in range(rows):
            day = i % DAYS
            f.write(date_text(day) + ";;" + ";".join(lines(day)) + "\r\n")


def rotation(day: int) -> list[str]:
    return [f"APTEKA NR {day % 100}", f"UL. DŁUGA {day % 7}", "", ""]


def other_rotation(day: int) -> list[str]:
    return [f"APTEKA NR {day % 100 + 100}", "", "", ""]


def own_lines(day: int) -> list[str]:
    return [f"APTEKA NR {day}", f"UL. {day % 977} MAJA", "", ""]


def long_lines(day: int) -> list[str]:
    return [f"APTEKA POD ŁABĘDZIEM I ŻÓŁWIEM NR {day % 1000:04}",
            f"UL. ŚWIĘTOKRZYSKA {day % 300} LOK. {day % 9}, ŁÓDŹ",
            f"TEL. 42 {day % 1000:03} {day % 100:02} {day % 77:02} CAŁĄ DOBĘ",
            f"DYŻUR OD {day % 24:02}:00 DO {(day + 8) % 24:02}:00 ŻĄDAJ"]


def peak_kb(command: list[str]) -> tuple[int, int]:
    """Runs the command; its exit code and peak RSS in kB."""
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        child.stderr.close()
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss


def data_dir(root: str, name: str, roster: str | None) -> str:
    folder = os.path.join(root, name)
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(b"Port COM=1\r\nTryb=2\r\nCOM1=/nonexistent/dyzury-bench\r\n")
    if roster:
        shutil.copyfile(roster, os.path.join(folder, "dyzury.dyz"))
    return folder


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/default/src/dyzury-grafik")
    parser.add_argument("-r", "--rounds", type=int, default=3)
    parser.add_argument("--json")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    with tempfile.TemporaryDirectory(prefix="dyzury-csv-bench-") as root:
        files = {
            "rotation": os.path.join(root, "rotation.csv"),
            "own": os.path.join(root, "own.csv"),
            "long": os.path.join(root, "long.csv"),
            "other": os.path.join(root, "other.csv"),
            "huge": os.path.join(root, "huge.csv"),
        }
        with open(files["huge"], "w", encoding="ascii") as f:
            f.write("01.01.2027;")
            for _ in range(200):
                f.write("A" * 1_000_000)
            f.write("\r\n")
        write_rows(files["rotation"], 1_000_000, rotation)
        write_rows(files["own"], 1_000_000, own_lines)
        write_rows(files["long"], 1_000_000, long_lines)
        write_rows(files["other"], 400_000, other_rotation)

        # The roster the first file makes, for the cases that import over it.
        folder = data_dir(root, "made", None)
        code, _ = peak_kb([binary, "-C", folder, "import", files["rotation"]])
        if code != 0:
            print(f"the first import failed with exit {code}", file=sys.stderr)
            return 1
        made = os.path.join(folder, "dyzury.dyz")

        cases = [
            ("1M rows, 100 pharmacies", files["rotation"], None, [], 0),
            ("1M rows, a line a date", files["own"], None, [], 0),
            ("1M rows, four long lines", files["long"], None, [], 0),
            ("the same again", files["rotation"], made, [], 0),
            ("another rotation, --zastap", files["other"], made, ["--zastap"], 0),
            ("one line of 200 MB", files["huge"], None, [], 7),
        ]
        results = []
        for name, csv, roster, extra, expected in cases:
            size = os.path.getsize(csv)
            peaks = []
            for _ in range(args.rounds):
                folder = data_dir(root, "run", roster)
                code, peak = peak_kb([binary, "-C", folder, "import", *extra, csv])
                if code != expected:
                    print(f"{name}: exit {code}", file=sys.stderr)
                peaks.append(peak)
            peak = statistics.median(peaks)
            goal = (3 * size + 40 * MB) / 1024
            results.append({"case": name, "file_bytes": size, "peak_kb": peak, "goal_kb": goal,
                            "peak_per_file": peak * 1024 / size})

    print(f"{'case':32} {'file':>9} {'peak RSS':>10} {'goal':>10} {'peak/file':>9}")
    misses = 0
    for r in results:
        miss = r["peak_kb"] > r["goal_kb"]
        misses += miss
        print(f"{r['case']:32} {r['file_bytes'] / MB:7.1f} MB {r['peak_kb'] / 1024:7.1f} MB "
              f"{r['goal_kb'] / 1024:7.1f} MB {r['peak_per_file']:8.2f}x{'  MISSED' if miss else ''}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    if misses:
        print(f"{misses} case(s) above the goal of 3 x the file + 40 MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
