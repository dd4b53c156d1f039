"""A pharmacy moving over from the old computer: its files copied from a DOS disk, upper-case, and the
default 80x24 terminal.

The program finds APTEKA.INI, LISTA.APT, DYZURY.DYZ and WLASNE.APT as they are named: no setup dialog and no
error box. A pharmacy is added, a duty is composed from it (the date clicked in the calendar) and stored,
the roster is saved under the name the save dialog offers, and the program is left. Then the same
upper-case files hold the changes, byte for byte, and no other file has appeared beside them.
"""
import os
import struct
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
OLD = "APTEKA STARA"
NEW = "APTEKA NOWA"


FIRST_OF_MARCH = driver.duty_record(1, 3, 2024, [OLD])
OWN_DUTY = "APTEKA STARA\r\nCZYNNA CAŁĄ DOBĘ\r\n\r\n\r\n".encode("cp852")


def prepare(folder):
    settings = (b"Port COM=1\r\nTryb=2\r\nCOM1=" + os.path.join(folder, "no-com1").encode()
                + b"\r\nCOM2=" + os.path.join(folder, "no-com2").encode() + b"\r\n")
    files = {"APTEKA.INI": settings, "LISTA.APT": OLD.encode() + b"\r\n", "DYZURY.DYZ": FIRST_OF_MARCH,
             "WLASNE.APT": OWN_DUTY}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return files


def journey(session):
    session.wait_for("LISTA DYZURÓW")
    screen = session.wait_stable()
    assert "Brak parametrów" not in screen and "Błąd" not in screen, screen
    lines = session.lines()
    assert len(lines) == 24, len(lines)
    assert lines[23].startswith(" Alt-X Wyjście  Alt-T Wysłanie tekstu  F10 Menu"), screen
    assert driver.roster_rows(session) == [" 1. 3.2024"], screen
    assert driver.pharmacy_rows(session) == [OLD], screen

    # The calendar is the active window at the start, so one click picks the 10th of March.
    assert driver.active_window(session) == "KALENDARZ", screen
    session.click(3, 6)
    session.wait_until(lambda: "10. 3.2024" in session.screen(), "the clicked day did not reach the editor")

    session.keys("M-n")
    session.wait_for("Nowa apteka")
    session.keys("apteka nowa", "Enter")
    session.wait_gone("Nowa apteka")
    session.wait_until(lambda: driver.pharmacy_rows(session) == [NEW, OLD], "the new pharmacy is not listed")

    # The new name sorts first; Enter hands it to the editor.
    driver.go_to(session, "APTEKI")
    session.keys("Home", "Enter")
    session.wait_until(lambda: NEW in session.region(0, 11, 80, 22), "the editor did not take the name")
    session.keys("M-w")
    session.wait_until(lambda: driver.roster_rows(session) == [" 1. 3.2024", "10. 3.2024"],
                       "the duty was not stored")

    session.keys("F2")
    # The dialog offers the roster file under its own name.
    screen = session.wait_for_all("ZAPISANIE LISTY DYŻURÓW", "DYZURY.DYZ")
    session.keys("Enter")
    session.wait_gone("ZAPISANIE LISTY DYŻURÓW")

    # Saved: leaving asks nothing.
    session.keys("M-x")
    session.expect_exit()


def files_kept_by_their_names(program, folder):
    before = prepare(folder)
    with driver.Session(program, folder, height=24, today=TODAY) as session:
        journey(session)
    after = driver.snapshot(folder)

    assert sorted(after) == sorted(before), f"the files are now {sorted(after)}"
    assert after["APTEKA.INI"] == before["APTEKA.INI"], after["APTEKA.INI"]
    assert after["WLASNE.APT"] == before["WLASNE.APT"], after["WLASNE.APT"]
    assert after["LISTA.APT"] == b"APTEKA NOWA\r\nAPTEKA STARA\r\n", after["LISTA.APT"]
    roster = after["DYZURY.DYZ"]
    assert len(roster) == 2 * 176 and roster[:176] == FIRST_OF_MARCH, roster.hex(" ")
    day, month, year = struct.unpack("<iii", roster[176:188])
    assert (day, month, year) == (10, 3, 2024), (day, month, year)
    assert driver.line_field(NEW) in roster[188:], roster[176:].hex(" ")


def main():
    return harness.main(files_kept_by_their_names, folder_prefix="dyzury-e2e-dos-")


if __name__ == "__main__":
    harness.run(main)
