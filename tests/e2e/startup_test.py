"""The program's first start in an empty folder: the setup dialog, the greeting instead of error boxes, a menu
opened and left, Alt-X; a settings file that cannot be read, left alone with this run's choice beside it and
told in a box; and a settings file that cannot be written anywhere, reported on standard error after the
terminal is back.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux is missing.
"""
import os
import struct
import time

import driver
import harness

MENU_SELECTED = "\x1b[42m"  # green background: the highlighted title in the menu bar


def first_row_with_colours(session):
    out = session._tmux("capture-pane", "-p", "-e", "-t", "main").stdout
    return out.split("\n", 1)[0]


def wait_until(predicate, what, session, timeout=5.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError(f"{what}; screen:\n{session.screen()}")


def accept_start(session):
    """Accepts the setup dialog and the boxes shown after it; returns the titles of those boxes."""
    session.wait_for("Brak parametrów")
    # Nothing else is open behind the setup dialog yet.
    assert "KALENDARZ" not in session.screen()
    session.keys("Enter")
    session.wait_gone("Brak parametrów")
    boxes = []
    deadline = time.time() + 10
    while time.time() < deadline:
        screen = session.screen()
        for title in ("Błąd", "Informacja"):
            if f"═ {title} ═" in screen:
                boxes.append(title)
                session.keys("Enter")
                # The next box may take the same place: wait for the screen to change.
                session.wait_until(lambda: session.screen() != screen, f"the {title} box stays")
                break
        else:
            if "KALENDARZ" in screen and "LISTA DYZURÓW" in screen and "OK   ▄" not in screen:
                break
        time.sleep(0.05)
    screen = session.screen()
    assert "═ Błąd ═" not in screen and "═ Informacja ═" not in screen, screen
    assert " Alt-X Wyjście  Alt-T Wysłanie tekstu  F10 Menu" in screen, screen
    return boxes


def first_start(program, folder):
    with driver.Session(program, folder) as session:
        # A new folder: no list and no roster are expected, so no error box; one greeting.
        boxes = accept_start(session)
        assert boxes == ["Informacja"], boxes
        session.keys("F10")
        wait_until(lambda: MENU_SELECTED in first_row_with_colours(session), "F10 did not open the menu bar", session)
        session.keys("Down")
        session.wait_for("Nowa Lista")
        session.keys("Esc")
        session.wait_gone("Nowa Lista")
        session.keys("Esc")
        wait_until(lambda: MENU_SELECTED not in first_row_with_colours(session), "Esc did not leave the menu", session)

        session.keys("M-x")
        session.expect_exit()
        with open(os.path.join(folder, "apteka.ini"), "rb") as f:
            written = f.read()
        assert written == b"Port COM=1\r\nTryb=2\r\n", written


def settings_kept_beside(program, folder):
    # A folder in the settings file's place: it cannot be read, so the dialog asks; it is not replaced.
    os.mkdir(os.path.join(folder, "apteka.ini"))
    with driver.Session(program, folder) as session:
        boxes = accept_start(session)
        assert boxes == ["Błąd", "Błąd"], f"a settings file exists: no first start, {boxes}"
        session.keys("M-x")
        session.wait_for("Ostrzeżenie")
        assert "apteka.ini.nowy" in session.screen(), session.screen()
        session.keys("Enter")
        session.expect_exit()
        assert os.path.isdir(os.path.join(folder, "apteka.ini"))
        with open(os.path.join(folder, "apteka.ini.nowy"), "rb") as f:
            written = f.read()
        assert written == b"Port COM=1\r\nTryb=2\r\n", written


def settings_not_written(program, folder):
    # Folders in the places of the settings file and of its side file: nowhere to write the choice.
    os.mkdir(os.path.join(folder, "apteka.ini"))
    os.mkdir(os.path.join(folder, "apteka.ini.nowy"))
    errors = os.path.join(folder, "stderr.txt")
    with driver.Session(f"{program} 2>{errors}", folder) as session:
        accept_start(session)
        session.keys("M-x")
        session.expect_exit(1)
        with open(errors, encoding="utf-8") as f:
            text = f.read()
        assert "apteka.ini.nowy" in text and "dyzury: nie można zapisać" in text, repr(text)
        # Printed after the terminal was given back: no escape sequences around it.
        assert "\x1b" not in text, repr(text)


def data_folder_option(program, folder):
    # Started elsewhere with -C: the folder's files are the ones read, and nothing lands where it started.
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write("APTEKA POD ORŁEM\r\n".encode("cp852"))
    # One duty on 1 January 2024: its date and four lines of a length byte and 40 characters.
    line = "APTEKA POD ORŁEM".encode("cp852")
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(struct.pack("<iii", 1, 1, 2024) + bytes([len(line)]) + line.ljust(40, b"\0") + bytes(41) * 3)
    with harness.fresh_folder() as elsewhere:
        with driver.Session(f"{program} -C {folder}", elsewhere) as session:
            session.wait_for("APTEKA POD ORŁEM")
            assert "Brak parametrów" not in session.screen(), session.screen()
            session.keys("M-x")
            session.expect_exit()
        assert os.listdir(elsewhere) == [], os.listdir(elsewhere)


def main():
    return harness.main([(case.__name__, case) for case in (first_start, settings_kept_beside, settings_not_written,
                                                            data_folder_option)],
                        tools=("tmux",))


if __name__ == "__main__":
    harness.run(main)
