#!/usr/bin/env python3
"""Measures the program from outside with big rosters: start-up, memory, saving and exit.

    bench/big_roster.py [BINARY ...] [-r ROUNDS] [-w WARMUP] [--json FILE]

Each BINARY (default build/default/src/dyzury) is measured under tuibench (80x25 pseudo-terminal) in one
interleaved run, so two builds compare fairly on a shared machine. Two data sets are made in a temporary
directory (code page 852, the program's own formats):

- "100k": 10,000 pharmacy names (shuffled) and 100,000 duties, one a day, in date order; the run starts
  the program, saves the roster over dyzury.dyz (F2, Enter) and quits, so the peak RSS includes saving;
- "1M shuffled": 1,000,000 duties in random order; the run starts the program and quits.

The table gives medians with min-max of: start to the quiet screen showing the duty in force, peak RSS (VmHWM), the
save step, and quit to exit. The figures the roster must meet are checked; misses are reported, never
fatal. Every settings file points COM1 and COM2 at paths where no device can be.
"""

from __future__ import annotations

import argparse
import datetime
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tui  # noqa: E402  (the data formats and the tuibench runner)

KB = 1024
TARGETS = {
    "100k": {"startup.marker_quiet_ms": None, "rss.peak_kb": 10 * KB},
    "1M shuffled": {"startup.marker_quiet_ms": 300.0, "quit.exit_ms": 20.0},
}


def make_100k(folder: str) -> None:
    tui.make_large(folder)


def make_1m_shuffled(folder: str) -> None:
    os.makedirs(folder)
    tui.write_settings(folder)
    tui.write_names(folder, [f"APTEKA NR {i}" for i in range(100)])
    start = datetime.date(1, 1, 1)
    order = list(range(1_000_000))
    random.Random(2).shuffle(order)
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        chunk = []
        for i in order:
            chunk.append(tui.duty_record(start + datetime.timedelta(days=i),
                                         [f"APTEKA NR {i % 10_000}", f"UL. DŁUGA {i % 200}",
                                          f"APTEKA NR {(i * 7) % 10_000}", f"UL. KRÓTKA {i % 90}"]))
            if len(chunk) == 10_000:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))


def metric(target: dict, key: str):
    a = target["aggregate"]
    if key.startswith("step:"):
        _, label, field = key.split(":")
        s = tui.step_of(target, label)
        return s.get(field) if s else None
    return a.get(key)


ROWS = [
    ("start to the duty in force shown, ms", "startup.marker_quiet_ms", 1),
    ("save (F2, Enter), ms", "step:save:latency_ms", 1),
    ("peak RSS, kB", "rss.peak_kb", 0),
    ("quit to exit, ms", "quit.exit_ms", 1),
]


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binaries", nargs="*", default=[os.path.join(tui.ROOT, "build/default/src/dyzury")])
    p.add_argument("-r", "--rounds", type=int, default=5)
    p.add_argument("-w", "--warmup", type=int, default=1)
    p.add_argument("--tuibench", default=os.environ.get("TUIBENCH"))
    p.add_argument("--json", help="write the raw results here")
    a = p.parse_args()

    binaries = [os.path.abspath(b) for b in a.binaries]
    for b in binaries:
        if not os.access(b, os.X_OK):
            sys.exit(f"[big_roster] no program at {b}")
    tool = a.tuibench
    for cand in ([tool] if tool else []) + [os.path.join(os.path.dirname(tui.ROOT), "shared/bench/tuibench.py"),
                                            "/work/shared/bench/tuibench.py"]:
        if cand and os.path.exists(cand):
            tool = cand
            break
    else:
        sys.exit("[big_roster] tuibench.py not found: give --tuibench PATH")

    work = tempfile.mkdtemp(prefix="dyzury-big-")
    try:
        sets = {"100k": os.path.join(work, "100k"), "1M shuffled": os.path.join(work, "1m")}
        make_100k(sets["100k"])
        make_1m_shuffled(sets["1M shuffled"])
        # Both sets hold a duty for every day around today: the editor shows today's date once the
        # roster is loaded and the duty in force focused, which ends the start-up.
        today = datetime.date.today()
        marker = f"{today.day:2d}.{today.month:2d}.{today.year:4d}"
        targets = []
        for n, b in enumerate(binaries):
            tag = f" #{n + 1}" if len(binaries) > 1 else ""
            # Saving over the file the program loaded leaves the data set as it was for the next round.
            targets.append({"name": f"100k{tag}", "argv": [b], "cwd": sets["100k"],
                            "marker": marker, "steps": ["save=F2+Enter"], "quit": "M-x"})
            targets.append({"name": f"1M shuffled{tag}", "argv": [b], "cwd": sets["1M shuffled"],
                            "marker": marker, "steps": [], "quit": "M-x"})
        result = tui.tuibench(tool, {"targets": targets}, work, "big",
                              ["-r", str(a.rounds), "-w", str(a.warmup), "--idle", "0",
                               "--startup-timeout", "30"])
        for n, b in enumerate(binaries):
            print(f"#{n + 1}: {b}")
        cfg = result["config"]
        print(f"medians (min-max) over {cfg['repeat']} rounds, 80x25, load average "
              f"{cfg['host']['loadavg'][0]:.1f} at the start\n")
        head = ["", *[t["name"] for t in result["targets"]]]
        rows = [head] + [[title, *[tui.fmt(metric(t, key), digits) for t in result["targets"]]]
                         for title, key, digits in ROWS]
        widths = [max(len(r[i]) for r in rows) for i in range(len(head))]
        for i, r in enumerate(rows):
            print("  ".join(c.ljust(widths[k]) if k == 0 else c.rjust(widths[k]) for k, c in enumerate(r)))
            if i == 0:
                print("  ".join("-" * w for w in widths))
        for t in result["targets"]:
            for r in t["runs_summary"]:
                for e in r["errors"]:
                    print(f"  ! {t['name']} run {r['index']}: {e}")
        print()
        for t in result["targets"]:
            goals = TARGETS[t["name"].split(" #")[0]]
            for key, limit in goals.items():
                stat = metric(t, key)
                if limit is None or not stat:
                    continue
                met = stat["median"] <= limit
                print(f"  {'ok  ' if met else 'MISS'} {t['name']}: {key} {stat['median']:.1f} (limit {limit:g})")
        if a.json:
            with open(a.json, "w") as f:
                json.dump(result, f)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
