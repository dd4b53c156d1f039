"""Second start on the files that first_start_journey.py left, and the duty in force sent to the board.

No question and no error box this time; of the duties of 1 and 15 March and 1 April, the one of 15 March is
in force on 20 March, so its row is focused and the editor shows it. Alt-Q in the editor sends its two
lines to the port, a pseudo-terminal here, while "Proszę czekać" is on the screen: the frames are read from
the pty and checked byte for byte, with the board's character codes, and the pause between them. Leaving
writes nothing: the files are the same bytes afterwards.
"""
import os
import shutil
import sys
import termios
import time

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness
import first_start_journey as first


def frame(line_number, codes):
    return bytes([0xFA, 0xFB, 0xFC, 0xFD, 0xFE, line_number]) + bytes(codes) + b"\xee"


# Capitals and the blank keep their codes; digits and signs move up by 67; Ś is 97 and Ł 94 on the board.
EXPECTED_FRAMES = (
    frame(1, b"APTEKA NR " + bytes([53 + 67]))
    + frame(2, b"APTEKA " + bytes([97]) + b"W" + bytes([46 + 67]) + b" " + bytes([94]) + b"UCJI"))


def journey(session, port):
    screen = session.wait_for("LISTA DYZURÓW")
    screen = session.wait_stable()
    assert "Brak parametrów" not in screen and "Błąd" not in screen, screen
    assert driver.roster_rows(session) == [" 1. 3.2024", "15. 3.2024", " 1. 4.2024"], screen
    assert driver.pharmacy_rows(session) == [first.CENTRALNA, first.NR5, first.LUCJA], screen

    # The duty in force is focused in the list (its row in the focus colour) and shown in the editor.
    cells = session.cells()
    colours = [cells[y][30].colour() for y in (2, 3, 4)]
    assert colours[1] != colours[0] and colours[0] == colours[2], colours
    assert driver.editor_date(session) == "15. 3.2024", screen
    assert driver.editor_lines(session) == [first.NR5, first.LUCJA, "", ""], screen
    assert driver.active_window(session) == "KALENDARZ"

    # The calendar was inserted last; the window before it is the editor.
    session.keys("S-F6")
    session.wait_until(lambda: driver.active_window(session) == "DYŻUR", "Shift-F6 did not reach the editor")

    session.keys("M-q")
    session.wait_for("Proszę czekać")
    assert "Trwa wysyłanie" in session.screen(), session.screen()
    port.read(until_frames=2, timeout=10)
    # The box stays for the whole send, the pause after the last frame included.
    assert "Proszę czekać" in session.screen(), "the box left with the last frame:\n" + session.screen()
    session.wait_gone("Proszę czekać")
    finished = time.monotonic()
    data = port.drain()
    assert data == EXPECTED_FRAMES, f"\n got  {data.hex(' ')}\n want {EXPECTED_FRAMES.hex(' ')}"
    # Each frame starts 2.5 s after the one before, and the last one is followed by its pause too.
    starts = port.frame_starts()
    assert starts[1] - starts[0] >= 2.3, starts
    assert finished - starts[0] >= 4.7, (starts, finished)
    screen = session.wait_stable()
    assert "Błędne ustawienie portu COM" not in screen, screen

    # The line settings the board needs (a pty keeps all but the parity enable).
    attrs = termios.tcgetattr(port.slave)
    assert attrs[4] == termios.B600 and attrs[5] == termios.B600, attrs
    assert attrs[2] & termios.CSIZE == termios.CS8 and attrs[2] & termios.PARODD, attrs

    # Nothing was changed, so leaving asks nothing.
    session.keys("M-x")
    session.expect_exit()


def second_start(program, base):
    assert os.path.exists(os.path.join(first.FOLDER, "dyzury.dyz")), f"{first.FOLDER} lacks the first start's files"
    # A copy of the folder, so the journey can be run again on the same first start.
    folder = os.path.join(base, "apteka")
    shutil.copytree(first.FOLDER, folder)

    port = driver.SerialPty()
    try:
        settings = driver.read_bytes(folder, "apteka.ini")
        assert settings == first.EXPECTED_SETTINGS, settings
        # The board is on a pty; COM2 is nowhere.
        settings += b"COM1=" + port.path.encode() + b"\r\n"
        settings += b"COM2=" + os.path.join(folder, "no-com2").encode() + b"\r\n"
        with open(os.path.join(folder, "apteka.ini"), "wb") as f:
            f.write(settings)
        before = driver.snapshot(folder)

        with driver.Session(program, folder, today=first.TODAY) as session:
            journey(session, port)
        after = driver.snapshot(folder)
    finally:
        port.close()

    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"


def main():
    return harness.main(second_start, folder_prefix="dyzury-e2e-second-")


if __name__ == "__main__":
    harness.run(main)
