"""Leaving with a roster that has unsaved changes: every answer to "Czy zapisać listę".

Esc and "Anuluj" go back to the program with the roster as it was; "Nie" ends it and leaves the roster file
as it was; "Tak" opens the save dialog, and the program ends once the roster is in the file. A save dialog
cancelled after "Tak" keeps the program running, so the changes are not lost.
"""
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
QUESTION = "Czy zapisać listę"


FIRST_OF_MARCH = driver.duty_record(1, 3, 2024, ["APTEKA NR 5"])
TENTH_OF_MARCH = driver.duty_record(10, 3, 2024, ["APTEKA NR 5"])


def prepare(folder):
    driver.write_settings(folder)
    driver.write_data(folder, ["APTEKA NR 5"], FIRST_OF_MARCH)
    return driver.snapshot(folder)


def start_and_change(program, folder):
    """Starts the program and stores a second duty: the duty in force, clicked onto the 10th of March."""
    session = driver.Session(program, folder, today=TODAY)
    session.wait_for("LISTA DYZURÓW")
    session.wait_stable()
    assert driver.roster_rows(session) == [" 1. 3.2024"], session.screen()
    assert driver.editor_lines(session)[0] == "APTEKA NR 5", session.screen()
    # The calendar is the active window at the start, so one click picks the day.
    session.click(3, 6)
    session.wait_until(lambda: driver.editor_date(session) == "10. 3.2024", "the clicked day did not arrive")
    session.keys("M-w")
    session.wait_until(lambda: driver.roster_rows(session) == [" 1. 3.2024", "10. 3.2024"],
                       "the duty was not stored")
    return session


def ask(session):
    session.keys("M-x")
    # The whole box, drawn: a busy terminal may show its first rows before its last ones.
    session.wait_for_all(QUESTION, "Tak", "Nie", "Anuluj")


def still_running(session, rows):
    session.wait_gone(QUESTION)
    screen = session.wait_stable()
    assert session.running(), "the program ended"
    assert driver.roster_rows(session) == rows, screen
    assert "LISTA DYZURÓW" in screen and "DYŻUR" in screen, screen


def answer_no(program, folder):
    before = prepare(folder)
    with start_and_change(program, folder) as session:
        rows = [" 1. 3.2024", "10. 3.2024"]
        ask(session)
        session.keys("Esc")
        still_running(session, rows)
        ask(session)
        session.click_text("Anuluj")
        still_running(session, rows)
        ask(session)
        # The hot letter answers from the keyboard.
        session.keys("n")
        session.expect_exit()
    after = driver.snapshot(folder)
    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"


def answer_yes(program, folder):
    before = prepare(folder)
    with start_and_change(program, folder) as session:
        ask(session)
        session.keys("Enter")
        screen = session.wait_for("ZAPISANIE LISTY DYŻURÓW")
        assert QUESTION not in screen, screen
        # The folder's roster file is offered first.
        assert "dyzury.dyz" in session.text_at(16, 8, 30), screen
        session.keys("Esc")
        still_running(session, [" 1. 3.2024", "10. 3.2024"])
        assert driver.read_bytes(folder, "dyzury.dyz") == FIRST_OF_MARCH

        ask(session)
        session.click_text("Tak")
        session.wait_for("ZAPISANIE LISTY DYŻURÓW")
        session.keys("Enter")
        session.expect_exit()
    assert driver.read_bytes(folder, "dyzury.dyz") == FIRST_OF_MARCH + TENTH_OF_MARCH
    for name in ("apteka.ini", "lista.apt"):
        assert driver.read_bytes(folder, name) == before[name], name
    assert driver.data_files(folder) == sorted(before), driver.data_files(folder)


def main():
    cases = [(answer.__name__, answer) for answer in (answer_no, answer_yes)]
    return harness.main(cases, folder_prefix="dyzury-e2e-exit-")


if __name__ == "__main__":
    harness.run(main)
