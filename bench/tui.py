#!/usr/bin/env python3
"""Measures the program from outside, as a terminal sees it, side by side with dialog and mc.

    bench/tui.py [BINARY] [-r ROUNDS] [-w WARMUP] [--no-peers] [--no-send] [--json FILE]

BINARY defaults to build/default/src/dyzury; nothing is built here (configure a RelWithDebInfo build for
figures worth quoting). The run makes its data in a temporary directory: a small data set (a few names and
duties) and a large one (10,000 names, 100,000 duties). Every settings file points COM1 and COM2 at paths
where no device can be, except the sending run's, whose COM1 is a pseudo-terminal made here; no serial
device of the machine is ever opened.

Each program is started under tuibench (80x25 pseudo-terminal) for a few rounds, interleaved, with the
same scripted steps: start, open a menu, Esc, move the focus in a list, an idle window. The table gives
medians with min-max and checks the figures against the targets; misses are reported, never fatal. Then
the sending: the real program sends a four-line duty to the pseudo-terminal (CPU and wake-ups during the
pauses), and bench/send_pause_bench, when built beside the binary, measures the same inside one process.

The machine is shared: compare within one run, quote medians, take differences under ~25 % as noise.
"""

from __future__ import annotations

import argparse
import datetime
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The figures the program must stay within on this kind of machine (peers are measured beside it).
KB = 1024
TARGETS = {
    "small": {"startup_ms": 10, "rss_kb": 4 * KB},
    "large": {"startup_ms": 50, "rss_kb": 10 * KB},
}
FIRST_SCREEN_BYTES = 8 * KB
MENU_BYTES = 900
MENU_MS = 2.0
ESC_MS = 60.0
# "A few hundred bytes, not a screen" (a full screen is about 3.6 KB).
FOCUS_BYTES = 800
IDLE_SECONDS = 2.0

NOWHERE_COM1 = "/nonexistent/dyzury-bench/com1"
NOWHERE_COM2 = "/nonexistent/dyzury-bench/com2"


# --------------------------------------------------------------------------------------------------
# Data files, in the program's own formats


def short_string(text: str, size: int = 40) -> bytes:
    raw = text.encode("cp852")[:size]
    return bytes([len(raw)]) + raw + b"\0" * (size - len(raw))


def duty_record(day: datetime.date, lines) -> bytes:
    lines = list(lines) + [""] * (4 - len(lines))
    return struct.pack("<iii", day.day, day.month, day.year) + b"".join(short_string(l) for l in lines)


def write_settings(folder: str, com1: str = NOWHERE_COM1) -> None:
    # Never a real port: /dev/ttyS0 is the console of these machines.
    text = f"Port COM=1\r\nTryb=2\r\nCOM1={com1}\r\nCOM2={NOWHERE_COM2}\r\n"
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(text.encode("cp852"))


def write_names(folder: str, names) -> None:
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(b"".join(n.encode("cp852") + b"\r\n" for n in names))


def write_roster(folder: str, records) -> None:
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(b"".join(records))


def make_small(folder: str) -> None:
    os.makedirs(folder)
    write_settings(folder)
    write_names(folder, ["APTEKA NR 1", "APTEKA NR 2", "APTEKA POD LWEM", "APTEKA CENTRALNA", "DYŻUR WŁASNY"])
    start = datetime.date(2024, 1, 1)
    write_roster(folder, [duty_record(start + datetime.timedelta(days=7 * k),
                                      [f"APTEKA NR {k % 2 + 1}", "UL. DŁUGA 1", "APTEKA POD LWEM", "UL. KRÓTKA 3"])
                          for k in range(8)])


def make_large(folder: str) -> None:
    os.makedirs(folder)
    write_settings(folder)
    names = [f"APTEKA NR {i}" for i in range(10_000)]
    random.Random(1).shuffle(names)  # typed in by hand, not sorted
    write_names(folder, names)
    # One duty a day for 100,000 days, so the duty in force today lies somewhere in the middle.
    start = datetime.date(1800, 1, 1)
    write_roster(folder, [duty_record(start + datetime.timedelta(days=i),
                                      [f"APTEKA NR {i % 10_000}", f"UL. DŁUGA {i % 200}",
                                       f"APTEKA NR {(i * 7) % 10_000}", f"UL. KRÓTKA {i % 90}"])
                          for i in range(100_000)])


def make_send(folder: str, port: str) -> None:
    os.makedirs(folder)
    write_settings(folder, com1=port)
    write_names(folder, ["APTEKA NR 1", "APTEKA POD LWEM"])
    write_roster(folder, [duty_record(datetime.date(2000, 1, 1),
                                      ["APTEKA NR 1", "UL. DŁUGA 12", "APTEKA POD LWEM", "UL. KRÓTKA 3"])])


def make_peer_files(folder: str) -> None:
    os.makedirs(folder)
    for i in range(40):
        with open(os.path.join(folder, f"plik{i:02}.txt"), "w") as f:
            f.write("x\n")


# --------------------------------------------------------------------------------------------------
# Peers


def have_package(name: str) -> bool:
    r = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True, text=True)
    return r.returncode == 0 and "install ok installed" in r.stdout


def ensure_peers() -> list:
    wanted = ["dialog", "mc"]
    missing = [p for p in wanted if not have_package(p) or not shutil.which(p)]
    if missing:
        sudo = [] if os.geteuid() == 0 else (["sudo", "-n"] if shutil.which("sudo") else None)
        if sudo is not None:
            print(f"[tui] installing {' '.join(missing)}", file=sys.stderr)
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            cmd = sudo + ["apt-get", "install", "-y", "-q"] + missing
            if subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL).returncode != 0:
                subprocess.run(sudo + ["apt-get", "update", "-q"], env=env, stdout=subprocess.DEVNULL)
                subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL)
    have = [p for p in wanted if shutil.which(p)]
    for p in wanted:
        if p not in have:
            print(f"[tui] {p} is not installed and could not be installed: measured without it", file=sys.stderr)
    return have


# --------------------------------------------------------------------------------------------------
# Runs


OUR_STEPS = ["menu=F10", "menu box=Down", "esc=Esc", "Esc", "window=F6", "focus=Up", "focus again=Down"]


def suite(binary: str, data: dict, peers: list) -> dict:
    targets = [
        {"name": "dyzury small", "argv": [binary], "cwd": data["small"], "steps": OUR_STEPS, "quit": "M-x"},
        {"name": "dyzury large", "argv": [binary], "cwd": data["large"], "steps": OUR_STEPS, "quit": "M-x"},
    ]
    if "dialog" in peers:
        items = []
        for i in range(1, 9):
            items += [str(i), f"APTEKA NR {i}"]
        # dialog has no menu bar; Esc ends it, so its exit time is its Esc latency.
        targets.append({"name": "dialog", "argv": ["dialog", "--menu", "Apteka", "20", "60", "12"] + items,
                        "cwd": data["peer"], "fresh_home": True,
                        "steps": ["focus=Down", "focus again=Down"], "quit": "Esc"})
    if "mc" in peers:
        # -u: no subshell, so the figures are mc's own.
        targets.append({"name": "mc", "argv": ["mc", "-u"], "cwd": data["peer"], "fresh_home": True,
                        "steps": ["menu=F9", "menu box=Down", "esc=Esc", "focus=Down", "focus again=Down"],
                        "quit": "F10"})
    return {"targets": targets}


def tuibench(tool: str, suite_doc: dict, work: str, name: str, extra: list) -> dict:
    path = os.path.join(work, f"{name}.suite.json")
    out = os.path.join(work, f"{name}.result.json")
    with open(path, "w") as f:
        json.dump(suite_doc, f)
    cmd = [sys.executable, tool, "--suite", path, "--json", out, "--quiet-progress"] + extra
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0 or not os.path.exists(out):
        sys.exit(f"[tui] tuibench failed:\n{r.stderr}")
    with open(out) as f:
        return json.load(f)


class Board:
    """A pseudo-terminal as the display board's port; a thread takes what arrives."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.path = os.ttyname(self.slave)
        self.received = 0
        self._stop = False
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        import select
        while not self._stop:
            r, _, _ = select.select([self.master], [], [], 0.2)
            if r:
                try:
                    self.received += len(os.read(self.master, 4096))
                except OSError:
                    return

    def close(self):
        self._stop = True
        self._thread.join(1.0)
        os.close(self.master)
        os.close(self.slave)


# --------------------------------------------------------------------------------------------------
# Report


def step_of(target: dict, label: str):
    for s in target["aggregate"].get("steps", []):
        if s["label"] == label:
            return s
    return None


def fmt(stat, digits=1, unit=""):
    if not stat:
        return "-"
    f = f"{{:.{digits}f}}"
    return f"{f.format(stat['median'])}{unit} ({f.format(stat['min'])}-{f.format(stat['max'])})"


def metric(target: dict, key: str):
    a = target["aggregate"]
    if key.startswith("step:"):
        _, label, field = key.split(":")
        s = step_of(target, label)
        return s.get(field) if s else None
    if key == "esc":
        s = step_of(target, "esc")
        if s:
            return s.get("latency_ms")
        # A program whose Esc ends it: the time to its end.
        return a.get("quit.exit_ms") if target["target"].get("quit") == "Esc" else None
    return a.get(key)


ROWS = [
    ("start to quiet full screen, ms", "startup.quiet_ms", 1),
    ("first screen, bytes", "startup.bytes", 0),
    ("menu bar key, bytes", "step:menu:bytes_out", 0),
    ("menu bar key, ms", "step:menu:latency_ms", 2),
    ("menu box opens, bytes", "step:menu box:bytes_out", 0),
    ("menu box opens, ms", "step:menu box:latency_ms", 2),
    ("lone Esc acts, ms", "esc", 1),
    ("focus move in a list, bytes", "step:focus:bytes_out", 0),
    ("focus move again, bytes", "step:focus again:bytes_out", 0),
    ("focus move, ms", "step:focus:latency_ms", 2),
    (f"idle {IDLE_SECONDS:g} s: CPU ms", "idle.cpu_ms", 3),
    (f"idle {IDLE_SECONDS:g} s: wake-ups/s", "idle.wakeups_per_s", 1),
    ("peak RSS, kB", "rss.peak_kb", 0),
    ("quit to exit, ms", "quit.exit_ms", 1),
]


def table(result: dict) -> str:
    targets = result["targets"]
    head = ["", *[t["name"] for t in targets]]
    rows = [head]
    for title, key, digits in ROWS:
        rows.append([title, *[fmt(metric(t, key), digits) for t in targets]])
    widths = [max(len(r[i]) for r in rows) for i in range(len(head))]
    lines = []
    for n, r in enumerate(rows):
        lines.append("  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) for i, c in enumerate(r)))
        if n == 0:
            lines.append("  ".join("-" * w for w in widths))
    return "\n".join(lines)


def checks(result: dict) -> list:
    """(met, text) for every target above, for the small and the large data set."""
    out = []
    for t in result["targets"]:
        size = "small" if t["name"].endswith("small") else "large" if t["name"].endswith("large") else None
        if size is None:
            continue
        goal = TARGETS[size]

        def check(title, stat, limit, unit, digits=1):
            if not stat:
                out.append((False, f"{t['name']}: {title}: not measured"))
                return
            v = stat["median"]
            out.append((v <= limit, f"{t['name']}: {title} {v:.{digits}f}{unit} (limit {limit:g}{unit})"))

        check("start to quiet full screen", metric(t, "startup.quiet_ms"), goal["startup_ms"], " ms")
        check("first screen", metric(t, "startup.bytes"), FIRST_SCREEN_BYTES, " B", 0)
        check("menu bar key", metric(t, "step:menu:bytes_out"), MENU_BYTES, " B", 0)
        check("menu bar key, screen finished", metric(t, "step:menu:latency_ms"), MENU_MS, " ms", 2)
        check("menu box", metric(t, "step:menu box:bytes_out"), MENU_BYTES, " B", 0)
        check("menu box, screen finished", metric(t, "step:menu box:latency_ms"), MENU_MS, " ms", 2)
        check("lone Esc", metric(t, "esc"), ESC_MS, " ms")
        check("focus move", metric(t, "step:focus:bytes_out"), FOCUS_BYTES, " B", 0)
        check("idle CPU", metric(t, "idle.cpu_ms"), 0, " ms", 3)
        check("idle wake-ups", metric(t, "idle.wakeups_per_s"), 0, "/s")
        check("peak RSS", metric(t, "rss.peak_kb"), goal["rss_kb"], " kB", 0)
    return out


def send_report(result: dict, board: Board) -> tuple:
    t = result["targets"][0]
    s = step_of(t, "sending")
    pause = step_of(t, "idle:11")
    lines = ["sending a four-line duty from the program (Alt-Q) to a pseudo-terminal, 4 frames, 4 pauses:"]
    if s:
        lines.append(f"  Alt-Q to progress box: {fmt(s.get('latency_ms'), 2, ' ms')}, {fmt(s.get('bytes_out'), 0, ' B')}")
    met = []
    if pause and pause.get("idle_cpu_ms"):
        runs = [r for r in t.get("runs", [])]
        wakeups = [st["idle"]["ctx_switches"] for r in runs for st in r.get("steps", []) if "idle" in st]
        w = sorted(wakeups)[len(wakeups) // 2] if wakeups else None
        # The switches are mostly involuntary, about one per byte: the kernel's pseudo-terminal work runs for
        # each byte written. The pauses alone are in send_pause_bench's figures.
        lines.append(f"  the 11 s of the sending after the box is up: CPU {fmt(pause['idle_cpu_ms'], 2, ' ms')}, "
                     f"context switches (median) {w}, the box taken down at the end included")
        met.append((pause["idle_cpu_ms"]["median"] <= 5.0,
                    f"sending: CPU over the pauses {pause['idle_cpu_ms']['median']:.2f} ms (limit 5 ms: the bytes, "
                    f"the progress box, one wake-up a pause)"))
    lines.append(f"  bytes the board got over all rounds: {board.received}")
    return "\n".join(lines), met


def run_send_bench(path: str) -> str:
    r = subprocess.run([path, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json"], capture_output=True, text=True)
    if r.returncode != 0:
        return f"send_pause_bench failed: {r.stderr.strip()}"
    doc = json.loads(r.stdout)
    med = next((b for b in doc["benchmarks"] if b.get("aggregate_name") == "median"), None)
    if not med:
        return "send_pause_bench gave no median"
    return (f"send_pause_bench (real port code, real clock, median of 3): whole sending {med['real_time']:.2f} s, "
            f"CPU {med['send_cpu_us']:.0f} us, each pause {med['pause_cpu_us']:.0f} us CPU and "
            f"{med['pause_switches']:.0f} wake-up(s), pauses end at most {med['pause_late_us']:.0f} us late")


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build/default/src/dyzury"))
    p.add_argument("-r", "--rounds", type=int, default=5)
    p.add_argument("-w", "--warmup", type=int, default=1)
    p.add_argument("--no-peers", action="store_true", help="measure the program alone")
    p.add_argument("--no-send", action="store_true", help="skip the sending (about 13 s a round)")
    p.add_argument("--send-rounds", type=int, default=3)
    p.add_argument("--send-bench", help="bench/send_pause_bench (default: beside the binary's build)")
    p.add_argument("--tuibench", default=os.environ.get("TUIBENCH"),
                   help="tuibench.py (default: shared/bench/tuibench.py beside the work tree)")
    p.add_argument("--json", help="write the raw results here")
    p.add_argument("--keep", action="store_true", help="keep the data directories")
    a = p.parse_args()

    binary = os.path.abspath(a.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"[tui] no program at {binary}: build it first (cmake --preset ... / --build)")
    tool = a.tuibench
    if not tool:
        for cand in (os.path.join(os.path.dirname(ROOT), "shared/bench/tuibench.py"), "/work/shared/bench/tuibench.py"):
            if os.path.exists(cand):
                tool = cand
                break
    if not tool or not os.path.exists(tool):
        sys.exit("[tui] tuibench.py not found: give --tuibench PATH")

    peers = [] if a.no_peers else ensure_peers()
    work = tempfile.mkdtemp(prefix="dyzury-tui-")
    data = {k: os.path.join(work, k) for k in ("small", "large", "peer", "send")}
    make_small(data["small"])
    make_large(data["large"])
    make_peer_files(data["peer"])
    raw = {}
    try:
        print(f"[tui] {binary}; peers: {', '.join(peers) or 'none'}; {a.rounds} rounds (+{a.warmup} warm-up)",
              file=sys.stderr)
        result = tuibench(tool, suite(binary, data, peers), work, "screens",
                          ["-r", str(a.rounds), "-w", str(a.warmup), "--idle", str(IDLE_SECONDS)])
        raw["screens"] = result
        cfg = result["config"]
        print(f"medians (min-max) over {cfg['repeat']} rounds, 80x25, load average "
              f"{cfg['host']['loadavg'][0]:.1f} at the start, {cfg['host']['loadavg_end'][0]:.1f} at the end\n")
        print(table(result))
        for t in result["targets"]:
            for r in t["runs_summary"]:
                for e in r["errors"]:
                    print(f"  ! {t['name']} run {r['index']}: {e}")
        results = checks(result)

        if not a.no_send:
            board = Board()
            try:
                make_send(data["send"], board.path)
                # Alt-Q sends while the duty editor is the selected window (Shift-F6 from the calendar). The
                # box goes up at once; the sending takes 4 x 2.5 s and shows nothing more until its end.
                send = {"targets": [{"name": "dyzury sending", "argv": [binary], "cwd": data["send"],
                                     "steps": ["editor=S-F6", "sending=M-q", "idle:11"], "quit": "M-x"}]}
                sr = tuibench(tool, send, work, "send",
                              ["-r", str(a.send_rounds), "-w", "0", "--idle", "0", "--json-runs"])
                raw["send"] = sr
                text, met = send_report(sr, board)
                print("\n" + text)
                results += met
            finally:
                board.close()
            bench = a.send_bench or os.path.join(os.path.dirname(os.path.dirname(binary)), "bench/send_pause_bench")
            if os.access(bench, os.X_OK):
                print("  " + run_send_bench(bench))
            else:
                print(f"  (no {bench}: build the target send_pause_bench for the in-process figures)")

        print("\ntargets:")
        for met, text in results:
            print(f"  {'met ' if met else 'MISS'}  {text}")
        if a.json:
            with open(a.json, "w") as f:
                json.dump(raw, f)
    finally:
        if a.keep:
            print(f"[tui] data kept in {work}", file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
