"""The board behind ser2net: COM1=rfc2217://127.0.0.1:PORT, ser2net in front of a pseudo-terminal.

Alt-Q in the editor sends the duty in force through ser2net, which puts the frames on the pseudo-terminal
byte for byte, as a local port gets them, and sets the terminal to 600 baud, 8 bits, odd parity while the
sending has the connection. dyzury-wyslij in the same folder puts the same bytes there. The settings file
keeps its network line as it was.
"""
import os
import socket
import struct
import subprocess
import sys
import termios
import threading
import time

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
SER2NET = "/usr/sbin/ser2net"


def frame(line_number, codes):
    return bytes([0xFA, 0xFB, 0xFC, 0xFD, 0xFE, line_number]) + bytes(codes) + b"\xee"


# Capitals and the blank keep their codes; digits and signs move up by 67; Ż is 98 on the board.
EXPECTED_FRAMES = frame(1, b"APTEKA NR " + bytes([55 + 67])) + frame(2, b"UL" + bytes([46 + 67]) + b" " + bytes([98]) + b"YTNIA")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Ser2net:
    """ser2net in the foreground with only this configuration; its pid file in a scratch folder of ours."""

    def __init__(self, device, scratch):
        self.port = free_port()
        yaml = ["connection: &board", f"  accepter: telnet(rfc2217),tcp,127.0.0.1,{self.port}",
                f"  connector: serialdev,{device},9600n81,local", "  options:", "    kickolduser: true"]
        args = [SER2NET, "-n", "-u", "-P", os.path.join(scratch, "ser2net.pid")]
        for line in yaml:
            args += ["-Y", line]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with open("/proc/net/tcp") as f:
                if any(f"0100007F:{self.port:04X}" in line and " 0A " in line for line in f):
                    return
            time.sleep(0.02)
        raise AssertionError("ser2net did not start listening")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def settings_during_send(port, first, last):
    """The terminal's settings once frame number first is in (counted over everything the board got), while
    the sending pauses and holds the line; then waits for frame number last."""
    port.read(until_frames=first, timeout=10)
    attrs = termios.tcgetattr(port.slave)
    port.read(until_frames=last, timeout=10)
    return attrs


def check_line(attrs):
    assert attrs[4] == termios.B600 and attrs[5] == termios.B600, attrs
    assert attrs[2] & termios.CSIZE == termios.CS8 and attrs[2] & termios.PARODD, attrs
    assert not attrs[2] & termios.CSTOPB, attrs


def journey(session, port):
    session.wait_for("LISTA DYZURÓW")
    screen = session.wait_stable()
    assert driver.editor_lines(session) == ["APTEKA NR 7", "UL. ŻYTNIA", "", ""], screen
    session.keys("S-F6")
    session.wait_until(lambda: driver.active_window(session) == "DYŻUR", "Shift-F6 did not reach the editor")
    session.keys("M-q")
    session.wait_for("Proszę czekać")
    attrs = settings_during_send(port, 1, 2)
    session.wait_gone("Proszę czekać")
    data = port.drain()
    assert data == EXPECTED_FRAMES, f"\n got  {data.hex(' ')}\n want {EXPECTED_FRAMES.hex(' ')}"
    check_line(attrs)
    screen = session.wait_stable()
    assert "Błędne ustawienie portu COM" not in screen, screen
    session.keys("M-x")
    session.expect_exit()


def resetting_server():
    """A device server that resets every connection it gets: nothing ever reaches its board."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    def serve():
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            client.close()

    threading.Thread(target=serve, daemon=True).start()
    return listener


def failing_journey(program, folder, com1, says):
    """The program sends to a board that gets nothing: it says so, and what is wrong."""
    driver.write_settings(folder, port=1, mode=2, com1=com1)
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()
        session.keys("S-F6")
        session.wait_until(lambda: driver.active_window(session) == "DYŻUR", "Shift-F6 did not reach the editor")
        session.keys("M-q")
        session.wait_for("Błędne ustawienie portu COM", timeout=20)
        screen = session.wait_stable()
        assert says is None or says in screen, screen
        session.keys("Enter")
        session.wait_gone("Błędne ustawienie portu COM")
        session.keys("M-x")
        session.expect_exit()


def through_ser2net(program, folder):
    sender = harness.built_program("dyzury-wyslij")
    scratch = os.path.join(folder, "ser2net")
    os.mkdir(scratch)
    folder = os.path.join(folder, "apteka")
    os.mkdir(folder)
    port = driver.SerialPty()
    ser2net = Ser2net(port.path, scratch)
    try:
        url = f"rfc2217://127.0.0.1:{ser2net.port}"
        settings = driver.write_settings(folder, port=1, mode=2, com1=url)
        driver.write_data(folder, ["APTEKA NR 7"], driver.duty_record(1, 3, 2024, ["APTEKA NR 7", "UL. ŻYTNIA"]))
        with driver.Session(program, folder, today=TODAY) as session:
            journey(session, port)
        assert driver.read_bytes(folder, "apteka.ini") == settings

        # The unattended sender, the same folder and board: the same bytes.
        before = len(port.data)
        run = subprocess.Popen([sender, "-C", folder, "--dzien", "20.03.2024"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        attrs = settings_during_send(port, 3, 4)
        out, err = run.communicate(timeout=30)
        assert run.returncode == 0, (run.returncode, out, err)
        assert url in out, out
        data = port.drain()[before:]
        assert data == EXPECTED_FRAMES, f"\n got  {data.hex(' ')}\n want {EXPECTED_FRAMES.hex(' ')}"
        check_line(attrs)

        # A server that resets every connection, and an address that cannot be one: told in the program.
        resetting = resetting_server()
        try:
            # The reason is shown when the reset came before the first frame, and not when it came later.
            failing_journey(program, folder, f"tcp://127.0.0.1:{resetting.getsockname()[1]}", None)
        finally:
            resetting.close()
        failing_journey(program, folder, "tcp://127.0.0.1:4611x", "to nie liczba")
    finally:
        ser2net.close()
        port.close()


def main():
    if not os.access(SER2NET, os.X_OK):
        return harness.skip("ser2net is not installed")
    return harness.main(through_ser2net, folder_prefix="dyzury-e2e-network-")


if __name__ == "__main__":
    harness.run(main)
