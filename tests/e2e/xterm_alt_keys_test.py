"""The program in a real xterm, as Debian installs it, on a virtual X display: Alt-X ends it.

A UTF-8 xterm with its default resources turns Alt-X into an 8-bit character unless the program asks
for Esc before the key; the program must also give the terminal its setting back when it leaves. The
keys are typed through the X server (xdotool, XTEST), as a keyboard types them, and xterm's own log
holds every byte the program wrote.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when xterm, Xvfb or xdotool is missing.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True

import driver
import harness

PATIENCE = 20.0  # seconds; a passing run takes one or two


def make_folder(folder):
    """A pharmacy's folder that opens with no question and no box in front of the windows."""
    driver.write_settings(folder)
    driver.write_data(folder, ["APTEKA CENTRALNA"], driver.duty_record(1, 1, 2024, ["APTEKA CENTRALNA"]))


def wait_until(predicate, what):
    deadline = time.time() + PATIENCE
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError(what)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def start_display():
    """Xvfb on a free display number, which it reports itself; gives (process, display)."""
    ours, theirs = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(theirs), "-screen", "0", "1024x768x24", "-nolisten",
                               "tcp"], pass_fds=(theirs,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(theirs)
    number = b""
    with os.fdopen(ours, "rb") as reported:
        while not number.endswith(b"\n"):
            chunk = reported.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        server.wait()
        raise AssertionError("Xvfb reported no display")
    return server, ":" + number.decode().strip()


def alt_x_ends_the_program(program, folder):
    make_folder(folder)
    with harness.fresh_folder("dyzury-xterm-") as work:
        log = os.path.join(work, "xterm.log")
        status = os.path.join(work, "status")
        server, display = start_display()
        terminal = None
        try:
            # Only xterm's built-in defaults: no resources of the user running the tests (HOME is empty).
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display, "HOME": work,
                   "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
            script = 'cd "$1" && "$2"; echo $? > "$3"'
            terminal = subprocess.Popen(["xterm", "-geometry", "80x25", "-l", "-lf", log, "-e", "sh", "-c", script,
                                         "sh", folder, program, status], env=env, cwd=work,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # The drag reports are asked for once the first screen is out: the program waits for keys.
            wait_until(lambda: "LISTA DYZURÓW".encode() in read(log) and b"\033[?1002h" in read(log),
                       "the program never showed its windows")
            start = read(log)
            assert b"\033[?1036s\033[?1036h" in start, "Esc before an Alt key was never asked for"
            assert b"\033[?1034h" not in start, "the 8-bit meta mode was asked for"

            window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(terminal.pid)], env=env,
                                    capture_output=True, text=True, timeout=PATIENCE).stdout.split()
            assert window, "xterm's window was not found"
            # Typed through XTEST into the focused window: xterm ignores keys sent to it as events.
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env, check=True, timeout=PATIENCE)
            subprocess.run(["xdotool", "key", "alt+x"], env=env, check=True, timeout=PATIENCE)
            wait_until(lambda: read(status).strip() != b"", "Alt-X did not end the program")
            assert read(status).strip() == b"0", f"the program ended with {read(status).strip().decode()}"
            tail = read(log)[len(start):]
            assert b"\033[?1036l\033[?1036r" in tail, "the terminal's Alt setting was not put back"
        finally:
            for process in (terminal, server):
                if process is not None and process.poll() is None:
                    process.kill()
                    process.wait()


def main():
    return harness.main(alt_x_ends_the_program, tools=("xterm", "Xvfb", "xdotool"), folder_prefix="dyzury-e2e-xterm-")


if __name__ == "__main__":
    harness.run(main)
