#!/usr/bin/env python3
"""Measures `dyzury-grafik import` of workbooks and `eksport` to .xlsx: wall time and peak memory.

    bench/workbook_import.py [BINARY] [-r ROUNDS]

BINARY is dyzury-grafik (default build/default/src/dyzury-grafik). The workbooks are made in a temporary
directory (with Debian's /usr/bin/python3, which has openpyxl and odfpy, and the test's bad workbooks),
each imported ROUNDS times (default 5) with --proba into a fresh data directory; the figures are medians
of wall time and of the child's peak RSS (ru_maxrss).

- "a year, weekly, merged": a county's table of 365 days, each pharmacy merged over its week (.xlsx, .ods);
- "10,000 days": one duty a day over 10,000 rows, date cells (.xlsx, .ods);
- "1M rows": the bad file of 1,000,000 rows, refused at the row limit;
- "2 GB unpacked": the zip bomb, refused before anything is unpacked;
- "export 10,000 duties": the roster of "10,000 days" exported to .xlsx.
"""

from __future__ import annotations

import argparse
import datetime
import os
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
PYTHON = "/usr/bin/python3"


def description_year():
    rows = ["Wykaz dyżurów aptek na rok 2027", "", "Data|Apteka"]
    merges = []
    day = datetime.date(2027, 1, 1)
    for i in range(365):
        name = "Apteka %d" % (i // 7 % 12 + 1) if i % 7 == 0 else ""
        rows.append("@%s|%s" % ((day + datetime.timedelta(days=i)).isoformat(), name))
        if i % 7 == 0:
            merges.append("#merge B%d:B%d" % (4 + i, min(4 + i + 6, 4 + 364)))
    return "\n".join(rows + merges) + "\n"


def description_days(count):
    rows = ["Data|Apteka"]
    day = datetime.date(2000, 1, 1)
    for i in range(count):
        rows.append("@%s|Apteka %d" % ((day + datetime.timedelta(days=i)).isoformat(), i % 40 + 1))
    return "\n".join(rows) + "\n"


def make(folder, description, name):
    path = os.path.join(folder, "description.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(description)
    subprocess.run([PYTHON, os.path.join(SOURCE, "tests/schedule/make_spreadsheet.py"), path,
                    os.path.join(folder, name)], check=True)
    return os.path.join(folder, name)




def measure(args, cwd, rounds):
    times, peaks = [], []
    for _ in range(rounds):
        # A child of its own for each run, so its peak is its own.
        out = subprocess.run([PYTHON, "-c",
                              "import resource, subprocess, sys, time\n"
                              "s = time.monotonic()\n"
                              "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
                              "print(time.monotonic() - s, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"]
                             + args, cwd=cwd, capture_output=True, text=True, check=True).stdout.split()
        times.append(float(out[0]))
        peaks.append(int(out[1]) / 1024)
    return statistics.median(times), statistics.median(peaks)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(SOURCE, "build/default/src/dyzury-grafik"))
    parser.add_argument("-r", "--rounds", type=int, default=5)
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    with tempfile.TemporaryDirectory() as folder:
        cases = []
        for kind in ("xlsx", "ods"):
            cases.append(("a year, weekly, merged (.%s)" % kind, make(folder, description_year(), "year." + kind)))
        for kind in ("xlsx", "ods"):
            cases.append(("10,000 days (.%s)" % kind, make(folder, description_days(10000), "days." + kind)))
        subprocess.run([PYTHON, os.path.join(SOURCE, "tests/schedule/make_bad_workbooks.py")], cwd=folder, check=True)
        cases.append(("1M rows (refused)", os.path.join(folder, "rows_1m.xlsx")))
        cases.append(("2 GB unpacked (refused)", os.path.join(folder, "bomb.xlsx")))
        print("| case | file | time | peak RSS |")
        print("|---|---|---|---|")
        for what, path in cases:
            data = os.path.join(folder, "data")
            shutil.rmtree(data, ignore_errors=True)
            os.mkdir(data)
            seconds, peak = measure([binary, "--tryb", "2", "import", path, "--proba"], data, options.rounds)
            print("| %s | %.0f kB | %.3f s | %.1f MB |" % (what, os.path.getsize(path) / 1e3, seconds, peak))
        data = os.path.join(folder, "data")
        shutil.rmtree(data, ignore_errors=True)
        os.mkdir(data)
        subprocess.run([binary, "--tryb", "2", "import", os.path.join(folder, "days.xlsx")], cwd=data,
                       stdout=subprocess.DEVNULL, check=True)
        seconds, peak = measure([binary, "--tryb", "2", "eksport", "out.xlsx"], data, options.rounds)
        size = os.path.getsize(os.path.join(data, "out.xlsx"))
        print("| export 10,000 duties to .xlsx | %.0f kB | %.3f s | %.1f MB |" % (size / 1e3, seconds, peak))


main()
