"""dyzury-tablica as the pharmacy starts it: on a pseudo-terminal of its own and listening on the network,
each fed one frame; it shows the line on the board, logs the frame and ends after it (--raz), and refuses
a device that cannot be opened in one line.

Run by ctest with DYZURY_BINARY_DIR set.
"""
import os
import re
import socket
import subprocess
import time

import harness

# Line 1 of the first group: "AB".
FRAME = bytes([0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x41, 0x42, 0xEE])


def board():
    return harness.built_program("tools/board/dyzury-tablica")


def run_with_frame(folder, args, send):
    log = os.path.join(folder, "ramki.log")
    p = subprocess.Popen([board(), *args, "--raz", "--log", log], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    first = p.stdout.readline()
    match = re.match(r"Port tablicy: (\S+) ", first)
    assert match, f"no port announced: {first!r}"
    send(match.group(1))
    try:
        out, err = p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        raise AssertionError("the simulator did not end after its frame")
    with open(log, encoding="utf-8") as f:
        logged = f.read()
    assert p.returncode == 0, (p.returncode, err)
    assert "║ 1 AB" in out, out
    assert re.search(r'ramka FE 01 "AB": FA FB FC FD FE 01 41 42 EE\n', logged), logged


def through_pty(port):
    fd = os.open(port, os.O_RDWR | os.O_NOCTTY)
    os.write(fd, FRAME)
    time.sleep(0.2)
    os.close(fd)


def through_tcp(address):
    host, port = re.match(r"tcp://([\d.]+):(\d+)$", address).groups()
    with socket.create_connection((host, int(port)), timeout=5) as s:
        s.sendall(FRAME)
        time.sleep(0.2)


def on_a_pty(_, folder):
    run_with_frame(folder, [], through_pty)


def on_the_network(_, folder):
    run_with_frame(folder, ["--tcp", "0"], through_tcp)


def refusals(_, folder):
    missing = subprocess.run([board(), "/nonexistent/tty"], capture_output=True, text=True, timeout=10)
    assert missing.returncode == 1, missing
    assert missing.stderr == "dyzury-tablica: nie ma takiego urządzenia: /nonexistent/tty\n", missing
    # One line that names the wrong value, not the whole usage.
    usage = subprocess.run([board(), "--ramki", "0"], capture_output=True, text=True, timeout=10)
    assert usage.returncode == 2, usage
    assert usage.stderr == ("dyzury-tablica: --ramki przyjmuje liczbę ramek od 1, nie 0 "
                            "(zob. dyzury-tablica --help)\n"), usage


def main():
    return harness.main([(case.__name__, case) for case in (on_a_pty, on_the_network, refusals)], tools=())


if __name__ == "__main__":
    harness.run(main)
