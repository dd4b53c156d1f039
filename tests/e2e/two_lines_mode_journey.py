"""Two lines per pharmacy (Tryb=4 in apteka.ini): the editor, the board and the roster file.

The editor numbers only lines 1 and 3, one number per pair. A chosen pharmacy fills line 1, and line 2 gets
20 blanks, which reach the board as a frame of their own; a name longer than 40 characters (from the list
file) goes on in line 4. With both pairs filled the editor comes forward with "WSTAW DYŻUR " focused, so
the space bar stores the duty (the editor is a window, not a dialog: Enter presses no button there), and
the record in the saved file holds the four lines exactly.
"""
import os
import struct
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
SHORT = "APTEKA NR 5"
LONG = "APTEKA MIEJSKA PRZY RYNKU GŁÓWNYM W STARYM MIEŚCIE"  # 50 characters
BLANKS = " " * 20


def journey(session, port, folder):
    session.wait_for("Nie mogę odczytać pliku z dyżurami")
    session.keys("Enter")
    session.wait_gone("Błąd")
    screen = session.wait_stable()
    assert driver.editor_line_numbers(session) == ["1", "", "2", ""], screen
    assert driver.pharmacy_rows(session) == [LONG[:27], SHORT], screen

    driver.go_to(session, "APTEKI")
    session.keys("Down", "Enter")
    session.wait_until(lambda: driver.editor_lines(session)[0] == SHORT, "line 1 did not take the name")
    # Line 2 holds blanks only; on the screen it looks empty, the board and the file show them.
    assert driver.editor_lines(session) == [SHORT, "", "", ""], session.screen()
    assert driver.selected_line(session) == 3

    session.click(18, 6)
    driver.go_to(session, "KALENDARZ")
    session.click(18, 6)
    session.wait_until(lambda: driver.editor_date(session) == "15. 3.2024", "the clicked day did not arrive")

    # Both lines of the pair go to the board: the name, then a frame of 20 blanks.
    driver.go_to(session, "DYŻUR")
    session.keys("M-q")
    session.wait_for("Proszę czekać")
    port.read(until_frames=2, timeout=8)
    session.wait_gone("Proszę czekać", timeout=8)
    data = port.drain()
    expected = (bytes([0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 1]) + b"APTEKA NR " + bytes([53 + 67]) + b"\xee"
                + bytes([0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 2]) + b" " * 20 + b"\xee")
    assert data == expected, f"\n got  {data.hex(' ')}\n want {expected.hex(' ')}"

    # The second pharmacy fills lines 3 and 4; then the editor is in front with its store button focused.
    driver.go_to(session, "APTEKI")
    session.keys("Up", "Enter")
    session.wait_until(lambda: driver.editor_lines(session)[2] == LONG[:40], "line 3 did not take the name")
    assert driver.editor_lines(session) == [SHORT, "", LONG[:40], LONG[40:]], session.screen()
    session.wait_until(lambda: driver.active_window(session) == "DYŻUR", "the editor did not come forward")
    session.keys("Space")
    session.wait_until(lambda: driver.roster_rows(session) == ["15. 3.2024"], "Space did not store the duty")

    session.keys("F2")
    session.wait_for("ZAPISANIE LISTY DYŻURÓW")
    session.keys("Tab", "tryb4.dyz", "Enter")
    session.wait_gone("ZAPISANIE LISTY DYŻURÓW")
    session.keys("M-x")
    session.expect_exit()

    record = driver.read_bytes(folder, "tryb4.dyz")
    expected = (struct.pack("<iii", 15, 3, 2024) + driver.line_field(SHORT) + driver.line_field(BLANKS)
                + driver.line_field(LONG[:40]) + driver.line_field(LONG[40:]))
    assert record == expected, f"\n got  {record.hex(' ')}\n want {expected.hex(' ')}"


def long_names_on_two_lines(program, folder):
    port = driver.SerialPty()
    try:
        settings = driver.write_settings(folder, port=1, mode=4, com1=port.path)
        pharmacies = (SHORT + "\r\n" + LONG + "\r\n").encode("cp852")
        with open(os.path.join(folder, "lista.apt"), "wb") as f:
            f.write(pharmacies)
        with driver.Session(program, folder, today=TODAY) as session:
            journey(session, port, folder)
        # A run that read its settings from the file leaves it, and an unchanged list, as they were.
        assert driver.read_bytes(folder, "apteka.ini") == settings
        assert driver.read_bytes(folder, "lista.apt") == pharmacies
    finally:
        port.close()


def main():
    return harness.main(long_names_on_two_lines, folder_prefix="dyzury-e2e-mode4-")


if __name__ == "__main__":
    harness.run(main)
