"""The program's first start in an empty folder: the setup dialog, a menu opened and left, Alt-X;
and a settings file that cannot be written, reported on standard error after the terminal is back.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux is missing.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import driver  # noqa: E402

SKIPPED = 77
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
    """Accepts the setup dialog and the error boxes of an empty folder (no pharmacy list, no roster)."""
    session.wait_for("Brak parametrów")
    # Nothing else is open behind the setup dialog yet.
    assert "KALENDARZ" not in session.screen()
    session.keys("Enter")
    session.wait_gone("Brak parametrów")
    deadline = time.time() + 10
    while time.time() < deadline:
        screen = session.screen()
        if "═ Błąd ═" in screen:
            session.keys("Enter")
        elif "KALENDARZ" in screen and "LISTA DYZURÓW" in screen:
            break
        time.sleep(0.05)
    screen = session.screen()
    assert "═ Błąd ═" not in screen, screen
    assert " Alt-X Wyjście  Alt-T Wysłanie tekstu  F10 Menu" in screen, screen


def first_start(program):
    folder = tempfile.mkdtemp(prefix="dyzury-e2e-")
    session = driver.Session(program, folder)
    try:
        accept_start(session)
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
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)


def settings_not_written(program):
    folder = tempfile.mkdtemp(prefix="dyzury-e2e-")
    # A folder in the settings file's place: it cannot be read, so the dialog asks, nor replaced.
    os.mkdir(os.path.join(folder, "apteka.ini"))
    errors = os.path.join(folder, "stderr.txt")
    session = driver.Session(f"{program} 2>{errors}", folder)
    try:
        accept_start(session)
        session.keys("M-x")
        session.expect_exit(1)
        with open(errors, encoding="utf-8") as f:
            text = f.read()
        assert "apteka.ini" in text and "Nie można zapisać" in text, repr(text)
        # Printed after the terminal was given back: no escape sequences around it.
        assert "\x1b" not in text, repr(text)
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if shutil.which("tmux") is None:
        print("tmux is missing: skipped")
        return SKIPPED
    program = os.path.abspath(driver.binary("dyzury"))
    if not os.path.exists(program):
        print(f"{program} is not built")
        return 1
    passed = failed = 0
    for case in (first_start, settings_not_written):
        try:
            case(program)
            passed += 1
        except AssertionError as e:
            print(f"{case.__name__} failed: {e}")
            failed += 1
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
