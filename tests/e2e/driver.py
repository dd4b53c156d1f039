"""Drives the real program in tmux at 80x25, as a user would: keys, clicks, the screen's text and colours.

Each Session has its own tmux server (-L), so tests run side by side without meeting.

The machine's own serial ports are never to be touched by a test: where a mount namespace can be made,
the program runs in one in which every /dev/ttyS* is /dev/null, and the keys and clicks that can start
a send check first that apteka.ini points COM1= and COM2= somewhere else.
"""
import functools
import os
import pty
import re
import select
import shlex
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import tty
import uuid

KEYS = {
    "Enter": "Enter", "Esc": "Escape", "Tab": "Tab", "BTab": "BTab", "Up": "Up", "Down": "Down",
    "Left": "Left", "Right": "Right", "Home": "Home", "End": "End", "Del": "DC", "BSpace": "BSpace",
    "PgUp": "PPage", "PgDn": "NPage", "Space": "Space",
}

# Keys that send to the board at once or open the way to it: Alt-Q, Alt-L, Alt-T and the sending menu.
SENDING_KEYS = {"M-q", "M-l", "M-t", "M-y"}
# Cells whose click can start a send: the duty editor's two send buttons and the sending menu's title.
SENDING_CELLS = [((6, 21), (34, 23)), ((8, 0), (21, 1))]


@functools.lru_cache(maxsize=None)
def _can_hide_machine_ports():
    try:
        return subprocess.run(["unshare", "-m", "true"], capture_output=True, timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def _hide_machine_ports(command):
    if not _can_hide_machine_ports():
        return command
    inner = 'for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d"; done; exec ' + command
    return "unshare -m sh -c " + shlex.quote(inner)


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold")

    def __init__(self, ch, fg, bg, bold):
        self.ch, self.fg, self.bg, self.bold = ch, fg, bg, bold

    def colour(self):
        return (self.fg, self.bg, self.bold)

    def __repr__(self):
        return f"Cell({self.ch!r}, fg={self.fg}, bg={self.bg}, bold={self.bold})"


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_cells(captured, width=80):
    """Turns `capture-pane -e` output into rows of Cells; colours are SGR numbers (None = default)."""
    rows = []
    fg = bg = None
    bold = False
    for line in captured.split("\n"):
        row = []
        pos = 0
        while pos < len(line):
            m = _SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                        bold = False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif 30 <= p <= 37 or 90 <= p <= 97:
                        fg = p
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg = p
                    elif p == 49:
                        bg = None
                    elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                        if p == 38:
                            fg = ("256", params[i + 2])
                        else:
                            bg = ("256", params[i + 2])
                        i += 2
                    i += 1
                pos = m.end()
                continue
            row.append(Cell(line[pos], fg, bg, bold))
            pos += 1
        while len(row) < width:
            row.append(Cell(" ", fg, bg, bold))
        rows.append(row)
    return rows


class Session:
    def __init__(self, command, cwd, env=None, width=80, height=25, today=None):
        """Runs command in cwd inside a new tmux server. today ('2024-03-20') fixes the date through faketime."""
        self.socket = "dyzury-e2e-" + uuid.uuid4().hex[:10]
        self.cwd = cwd
        self.width, self.height = width, height
        self._rc_dir = tempfile.mkdtemp(prefix="dyzury-rc-")
        self.rc_file = os.path.join(self._rc_dir, "rc")
        exports = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "TZ": "UTC"}
        if today is not None:
            # The real monotonic clock keeps the pauses between frames real.
            exports["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
            # faketime comes in by LD_PRELOAD, before a sanitizer build's runtime.
            asan = os.environ.get("ASAN_OPTIONS", "")
            exports["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
            # libfaketime itself rather than the faketime wrapper: the wrapper keeps a semaphore named
            # after its process id, and one left by a killed run makes a later wrapper with that id fail.
            exports["LD_PRELOAD"] = "/usr/$LIB/faketime/libfaketime.so.1"
            exports["FAKETIME"] = f"@{today} 10:00:00"
            # File times stay real: libfaketime's stat takes a lock that its own exit handler has already
            # destroyed when a sanitizer build's leak check stats files at exit (glibc then aborts).
            exports["NO_FAKE_STAT"] = "1"
        exports.update(env or {})
        prefix = " ".join(f"{k}={shlex.quote(v)}" for k, v in exports.items())
        command = _hide_machine_ports(f"env {prefix} {command}")
        inner = f"cd {shlex.quote(cwd)} && {command}; echo $? > {shlex.quote(self.rc_file)}; sleep 30"
        self._tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "main", "sh", "-c", inner)
        self._tmux("set-option", "-g", "status", "off")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check, capture_output=True, text=True)

    def _check_serial_ports(self, what):
        """Refuses to go on unless apteka.ini sends COM1 and COM2 somewhere other than the machine's ports."""
        path = os.path.join(self.cwd, "apteka.ini")
        try:
            with open(path, "rb") as f:
                lines = f.read().split(b"\r\n")
        except OSError:
            lines = []
        for port in (b"COM1=", b"COM2="):
            targets = [line[len(port):] for line in lines if line.startswith(port)]
            if not targets or any(t.startswith(b"/dev/ttyS") for t in targets):
                raise AssertionError(f"{what} could send, but {path} does not point {port.decode()} at a test port")

    def keys(self, *names):
        """Sends keys one by one: names from KEYS, 'M-x' for Alt, 'F1'..'F12', 'S-F6', or literal text.

        Literal text goes as UTF-8, as a terminal sends it (tmux send-keys -l)."""
        for name in names:
            if name in SENDING_KEYS:
                self._check_serial_ports(name)
            if name in KEYS:
                self._tmux("send-keys", "-t", "main", KEYS[name])
            elif re.fullmatch(r"(M-|C-|S-)\S+|F\d{1,2}", name):
                self._tmux("send-keys", "-t", "main", name)
            else:
                self._tmux("send-keys", "-t", "main", "-l", name)
            time.sleep(0.08)

    def click(self, x, y, double=False):
        """A left click on the 0-based cell (x, y): press and release in separate sends, as a mouse does."""
        for (x0, y0), (x1, y1) in SENDING_CELLS:
            if x0 <= x < x1 and y0 <= y < y1:
                self._check_serial_ports(f"a click at ({x}, {y})")
        for _ in range(2 if double else 1):
            self._tmux("send-keys", "-t", "main", "-l", f"\x1b[<0;{x + 1};{y + 1}M")
            time.sleep(0.06)
            self._tmux("send-keys", "-t", "main", "-l", f"\x1b[<0;{x + 1};{y + 1}m")
            time.sleep(0.06)

    def click_text(self, text, occurrence=0, offset=0):
        """Clicks the first cell of text where it stands on the screen (the occurrence-th time it appears)."""
        found = []
        for y, line in enumerate(self.screen().split("\n")):
            start = line.find(text)
            while start >= 0:
                found.append((start, y))
                start = line.find(text, start + 1)
        if len(found) <= occurrence:
            raise AssertionError(f"{text!r} is not on the screen to click:\n{self.screen()}")
        x, y = found[occurrence]
        self.click(x + offset, y)

    def screen(self):
        return self._tmux("capture-pane", "-p", "-t", "main").stdout

    def lines(self):
        """The screen as a list of rows of text, each padded to the screen's width."""
        rows = self.screen().split("\n")[: self.height]
        rows += [""] * (self.height - len(rows))
        return [row.ljust(self.width) for row in rows]

    def text_at(self, x, y, length):
        return self.lines()[y][x:x + length]

    def region(self, x0, y0, x1, y1):
        """The text of the rectangle, right and bottom exclusive, as lines joined by newlines."""
        return "\n".join(row[x0:x1] for row in self.lines()[y0:y1])

    def cells(self):
        return parse_cells(self._tmux("capture-pane", "-p", "-e", "-t", "main").stdout, self.width)

    def wait_until(self, predicate, what, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return
            time.sleep(0.05)
        raise AssertionError(f"{what}; screen:\n{self.screen()}")

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.screen()
            if text in s:
                return s
            time.sleep(0.05)
        raise AssertionError(f"{text!r} did not appear; screen:\n{self.screen()}")

    def wait_for_all(self, *texts, timeout=10.0):
        """Like wait_for, for texts that one drawing puts on the screen: a busy terminal may show the first
        rows of a box before its last ones."""
        self.wait_until(lambda: all(t in self.screen() for t in texts), f"{texts!r} did not all appear", timeout)
        return self.screen()

    def wait_gone(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = self.screen()
            if text not in s:
                return s
            time.sleep(0.05)
        raise AssertionError(f"{text!r} did not go away; screen:\n{self.screen()}")

    def wait_stable(self, quiet=0.3, timeout=5.0):
        """Waits until the screen has not changed for quiet seconds, and returns it."""
        deadline = time.time() + timeout
        last, since = self.screen(), time.time()
        while time.time() < deadline:
            time.sleep(0.05)
            now = self.screen()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return now
        raise AssertionError("the screen kept changing:\n" + last)

    def running(self):
        return not os.path.exists(self.rc_file)

    def exit_code(self, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.rc_file):
                with open(self.rc_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        raise AssertionError("the program did not end; screen:\n" + self.screen())

    def expect_exit(self, want=0, timeout=10.0):
        code = self.exit_code(timeout)
        assert code == want, f"exit code {code}; screen:\n" + self.screen()

    def signal(self, signame):
        pid = self._tmux("list-panes", "-t", "main", "-F", "#{pane_pid}").stdout.strip()
        # The pane runs sh -c; the program is its child, or deeper when wrappers run it.
        pending = [pid]
        while pending:
            children = subprocess.run(["pgrep", "-P", pending.pop()], capture_output=True, text=True).stdout.split()
            for child in children:
                comm = subprocess.run(["ps", "-o", "comm=", "-p", child], capture_output=True, text=True).stdout
                if comm.strip() == "dyzury":
                    subprocess.run(["kill", "-" + signame, child])
                else:
                    pending.append(child)

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self._rc_dir, ignore_errors=True)


class SerialPty:
    """A pseudo-terminal standing in for the display board's port.

    A thread reads the master side all the time and notes when each byte came, so the pauses between frames
    can be measured however late the test looks. The slave stays open here too, so reads do not fail while
    the program has the port closed."""

    FRAME_START = b"\xfa\xfb\xfc\xfd"
    FRAME_END = b"\xee"

    def __init__(self):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.master)
        self.path = os.ttyname(self.slave)
        self._data = bytearray()
        self._arrivals = []  # (offset of the first byte of a chunk, monotonic time it was read)
        self._changed = threading.Condition()
        self._stop = False
        self._reader = threading.Thread(target=self._read_all, daemon=True)
        self._reader.start()

    def _read_all(self):
        while not self._stop:
            r, _, _ = select.select([self.master], [], [], 0.05)
            if not r:
                continue
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return
            with self._changed:
                self._arrivals.append((len(self._data), time.monotonic()))
                self._data += chunk
                self._changed.notify_all()

    @property
    def data(self):
        with self._changed:
            return bytes(self._data)

    def read(self, until_frames=0, timeout=15.0):
        """Waits until until_frames frame ends (0xEE) have come, or, with 0, for the first bytes and a pause;
        returns all bytes so far."""
        deadline = time.monotonic() + timeout
        with self._changed:
            def done():
                if until_frames:
                    return self._data.count(self.FRAME_END) >= until_frames
                return bool(self._data)
            while not done() and time.monotonic() < deadline:
                self._changed.wait(deadline - time.monotonic())
        if not until_frames:
            return self.drain(quiet=0.1)
        return self.data

    def drain(self, quiet=0.3):
        """Waits until nothing more has come for quiet seconds; returns all bytes so far."""
        with self._changed:
            while True:
                size = len(self._data)
                self._changed.wait(quiet)
                if len(self._data) == size:
                    return bytes(self._data)

    def frame_starts(self):
        """When the first byte of each frame came, in the order of the frames."""
        with self._changed:
            times = []
            offset = self._data.find(self.FRAME_START)
            while offset >= 0:
                times.append(max(t for start, t in self._arrivals if start <= offset))
                offset = self._data.find(self.FRAME_START, offset + 1)
            return times

    def close(self):
        self._stop = True
        self._reader.join()
        os.close(self.master)
        os.close(self.slave)


def write_settings(folder, port=1, mode=2, com1=None, com2=None, extra=b""):
    """Writes apteka.ini as the program writes it, plus the device lines every test must carry."""
    com1 = com1 or os.path.join(folder, "no-com1")
    com2 = com2 or os.path.join(folder, "no-com2")
    data = b"Port COM=%d\r\nTryb=%d\r\n" % (port, mode) + extra
    data += b"COM1=" + com1.encode() + b"\r\nCOM2=" + com2.encode() + b"\r\n"
    with open(os.path.join(folder, "apteka.ini"), "wb") as f:
        f.write(data)
    return data


def line_field(text):
    """A line of a duty in dyzury.dyz: its length, then up to 40 characters in code page 852, zeros to the end."""
    data = text.encode("cp852")
    return bytes([len(data)]) + data + bytes(40 - len(data))


def duty_record(day, month, year, lines):
    """One duty of dyzury.dyz: its date, then its four lines (the ones not given empty)."""
    lines = list(lines) + [""] * (4 - len(lines))
    return struct.pack("<iii", day, month, year) + b"".join(line_field(line) for line in lines)


def write_data(folder, names, roster=b""):
    """Writes lista.apt with these pharmacy names (code page 852, CR LF after each) and dyzury.dyz with these
    bytes."""
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(b"".join(name.encode("cp852") + b"\r\n" for name in names))
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(roster)


# The file on which a running copy holds its lock on the folder; it stays there between runs.
DIRECTORY_LOCK_FILE = ".dyzury.lock"


def data_files(folder):
    """The names of the files in folder that hold data, sorted: all but the program's lock file."""
    return sorted(name for name in os.listdir(folder) if name != DIRECTORY_LOCK_FILE)


def snapshot(folder):
    """The bytes of every data file in folder, by name."""
    return {name: read_bytes(folder, name) for name in data_files(folder)}


def read_bytes(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


# Where the four windows show their data on the 80x25 screen (the menu bar is row 0).
def roster_rows(session):
    """The dates that LISTA DYZURÓW lists, top to bottom, without the empty rows."""
    rows = [session.text_at(28, y, 21).rstrip() for y in range(2, 10)]
    return [row for row in rows if row.strip()]


def pharmacy_rows(session):
    """The names that APTEKI lists, top to bottom, without the empty rows."""
    rows = [session.text_at(51, y, 28).strip() for y in range(2, 10)]
    return [row for row in rows if row]


def editor_date(session):
    """The text of the duty editor's date line."""
    return session.text_at(23, 13, 10)


def editor_lines(session):
    """The four display lines of the duty editor, as they stand in its input lines."""
    return [session.text_at(8, y, 40).rstrip() for y in range(16, 20)]


def editor_line_numbers(session):
    """The numbers written beside the editor's four lines ('' where there is none)."""
    return [session.text_at(5, y, 1).strip() for y in range(16, 20)]


def selected_line(session):
    """Which of the editor's four lines (1 to 4) the radio buttons mark, or None."""
    marks = [session.text_at(50, y, 3) for y in range(16, 20)]
    chosen = [i + 1 for i, mark in enumerate(marks) if mark != "( )"]
    return chosen[0] if len(chosen) == 1 else None


WINDOW_TITLES = {"KALENDARZ": (0, 1), "LISTA DYZURÓW": (26, 1), "APTEKI": (50, 1), "DYŻUR": (0, 11)}


def active_window(session):
    """The window whose frame is drawn double, as the active one is."""
    lines = session.lines()
    active = [name for name, (x, y) in WINDOW_TITLES.items() if lines[y][x] == "╔"]
    return active[0] if len(active) == 1 else None


def go_to(session, name, key="F6"):
    """Presses F6 (or another window key) until the named window is the active one, as a user does."""
    for _ in range(len(WINDOW_TITLES)):
        if active_window(session) == name:
            return
        before = active_window(session)
        session.keys(key)
        session.wait_until(lambda: active_window(session) != before, f"{key} changed no window", timeout=2)
    if active_window(session) != name:
        raise AssertionError(f"{key} did not reach {name}:\n{session.screen()}")
