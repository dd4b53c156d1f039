"""First start in an empty folder, as a new pharmacy meets the program.

The setup dialog comes first and a greeting follows instead of boxes about the files a new folder lacks; three
pharmacies are typed in (one in small Polish letters), three duties are composed from them in the editor (the
date once clicked in the calendar, twice typed) and stored out of date order, the roster is saved under a
typed name and the program is left. Then the files are checked byte for byte as the next start and other
programs read them: apteka.ini, lista.apt in code page 852 byte order, and the 176-byte duty records.

The folder is left for second_start_journey.py, which starts the program again in it.
Nothing is sent in this run: the settings file that would name a test port does not exist until the end.
"""
import os
import shutil
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
FOLDER = os.environ.get("DYZURY_E2E_FIRST_START_DIR", os.path.join("/tmp", "dyzury-e2e-first-start"))

CENTRALNA = "APTEKA CENTRALNA"
NR5 = "APTEKA NR 5"
LUCJA = "APTEKA ŚW. ŁUCJI"


# The roster as saved: ascending dates, whatever the order of storing.
EXPECTED_ROSTER = (driver.duty_record(1, 3, 2024, [CENTRALNA, NR5, LUCJA])
                   + driver.duty_record(15, 3, 2024, [NR5, LUCJA])
                   + driver.duty_record(1, 4, 2024, [CENTRALNA]))
EXPECTED_PHARMACIES = b"APTEKA CENTRALNA\r\nAPTEKA NR 5\r\nAPTEKA \x97W. \x9dUCJI\r\n"
EXPECTED_SETTINGS = b"Port COM=1\r\nTryb=2\r\n"


def wait_window(session, name):
    session.wait_until(lambda: driver.active_window(session) == name, f"{name} is not the active window")


def add_pharmacy(session, typed, shown):
    session.keys("M-n")
    session.wait_for("Nowa apteka")
    assert "Wpisz nazwę nowej apteki" in session.screen()
    session.keys(typed, "Enter")
    session.wait_gone("Nowa apteka")
    session.wait_until(lambda: shown in driver.pharmacy_rows(session), f"{shown} is not listed")


def choose(session, *moves):
    """In the active APTEKI window: moves the focus, then Enter hands the focused name to the editor."""
    session.keys(*moves, "Enter")


def retype_date(session, text):
    """The date line has the focus and holds a full date: clear it and type a new one."""
    session.keys("End", *["BSpace"] * 10)
    session.wait_until(lambda: driver.editor_date(session).strip() == "", "the date line did not empty")
    session.keys(text)
    session.wait_until(lambda: driver.editor_date(session) == text, f"the date line does not read {text}")


def store(session, expected_rows):
    session.keys("M-w")
    session.wait_until(lambda: driver.roster_rows(session) == expected_rows,
                       f"LISTA DYZURÓW does not list {expected_rows}")
    # Storing empties the lines and hands the date line the focus, in the editor.
    assert driver.editor_lines(session) == ["", "", "", ""], driver.editor_lines(session)
    assert driver.selected_line(session) == 1
    wait_window(session, "DYŻUR")


def journey(session):
    # The whole dialog, drawn: a busy terminal may show its first rows before its last ones.
    screen = session.wait_for_all("Brak parametrów", "Port COM", "Tryb pracy", "COM 1", "COM 2",
                                  "1 linia na aptekę", "2 linie na aptekę", "Zapisz")
    # The question comes before any window is opened, and nothing is written yet.
    assert "KALENDARZ" not in screen and "Błąd" not in screen, screen
    assert driver.data_files(session.cwd) == [], driver.data_files(session.cwd)
    session.keys("Enter")

    # A new folder has no list and no roster yet: no error box, one greeting that says where to begin.
    screen = session.wait_for_all("Witamy!", "Alt-N", "F2")
    assert "Brak parametrów" not in screen and "Błąd" not in screen, screen
    session.keys("Enter")
    session.wait_gone("Witamy!")
    screen = session.wait_stable()
    for title in ("KALENDARZ", "LISTA DYZURÓW", "APTEKI", "DYŻUR", "Marzec      2024"):
        assert title in screen, f"{title!r} missing:\n{screen}"
    assert driver.active_window(session) == "KALENDARZ"
    assert driver.roster_rows(session) == [] and driver.pharmacy_rows(session) == []

    # Typed names become capitals, the Polish letters too, and the list keeps code page 852 order.
    add_pharmacy(session, "apteka św. łucji", LUCJA)
    add_pharmacy(session, NR5, NR5)
    add_pharmacy(session, "Apteka Centralna", CENTRALNA)
    assert driver.pharmacy_rows(session) == [CENTRALNA, NR5, LUCJA], driver.pharmacy_rows(session)
    assert not os.path.exists(os.path.join(session.cwd, "lista.apt")), "the list is written only at the end"

    # Duty of 15 March: two pharmacies chosen with Enter in APTEKI, the day clicked in the calendar.
    session.keys("F6", "F6")
    wait_window(session, "APTEKI")
    choose(session, "Down")
    session.wait_until(lambda: driver.editor_lines(session)[0] == NR5, "line 1 did not take the name")
    assert driver.selected_line(session) == 2
    choose(session, "Down")
    session.wait_until(lambda: driver.editor_lines(session)[:2] == [NR5, LUCJA], "line 2 did not take the name")
    assert driver.selected_line(session) == 3
    # The first click brings the calendar to the front, the second picks the day.
    session.click(18, 6)
    wait_window(session, "KALENDARZ")
    session.click(18, 6)
    session.wait_until(lambda: driver.editor_date(session) == "15. 3.2024", "the clicked day did not arrive")
    store(session, ["15. 3.2024"])

    # Duty of 1 April, typed into the date line, which has the focus after storing.
    retype_date(session, "01.04.2024")
    driver.go_to(session, "APTEKI")
    choose(session, "Up", "Up")
    session.wait_until(lambda: driver.editor_lines(session)[0] == CENTRALNA, "line 1 did not take the name")
    store(session, ["15. 3.2024", " 1. 4.2024"])

    # Duty of 1 March, three lines: it goes to the top of the list.
    retype_date(session, "01.03.2024")
    driver.go_to(session, "APTEKI")
    choose(session)
    choose(session, "Down")
    choose(session, "Down")
    session.wait_until(lambda: driver.editor_lines(session) == [CENTRALNA, NR5, LUCJA, ""],
                       "the three lines were not filled")
    assert driver.selected_line(session) == 4
    store(session, [" 1. 3.2024", "15. 3.2024", " 1. 4.2024"])

    # F2: the folder has no roster file yet, so the name line offers nothing usable until a name is typed.
    session.keys("F2")
    screen = session.wait_for_all("ZAPISANIE LISTY DYŻURÓW", "nie dostępne")
    session.keys("Tab")
    session.keys("dyzury.dyz")
    session.wait_for("dyzury.dyz")
    session.keys("Enter")
    session.wait_gone("ZAPISANIE LISTY DYŻURÓW")
    session.wait_until(lambda: os.path.exists(os.path.join(session.cwd, "dyzury.dyz")), "the roster was not written")

    # Saved: leaving asks nothing.
    session.keys("M-x")
    session.expect_exit()


def first_start(program, folder):
    with driver.Session(program, folder, today=TODAY) as session:
        journey(session)

    assert driver.data_files(folder) == ["apteka.ini", "dyzury.dyz", "lista.apt"], driver.data_files(folder)
    assert driver.read_bytes(folder, "apteka.ini") == EXPECTED_SETTINGS, driver.read_bytes(folder, "apteka.ini")
    assert driver.read_bytes(folder, "lista.apt") == EXPECTED_PHARMACIES, driver.read_bytes(folder, "lista.apt")
    roster = driver.read_bytes(folder, "dyzury.dyz")
    assert len(roster) == 3 * 176, len(roster)
    for i in range(3):
        got, want = roster[i * 176:(i + 1) * 176], EXPECTED_ROSTER[i * 176:(i + 1) * 176]
        assert got == want, f"record {i + 1}:\n got  {got.hex(' ')}\n want {want.hex(' ')}"
    # What the first start left, for the second start.
    shutil.rmtree(FOLDER, ignore_errors=True)
    shutil.copytree(folder, FOLDER)


def main():
    shutil.rmtree(FOLDER, ignore_errors=True)
    return harness.main(first_start, folder_prefix="dyzury-e2e-first-")


if __name__ == "__main__":
    harness.run(main)
