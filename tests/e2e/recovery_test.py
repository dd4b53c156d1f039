"""Nothing lost when the program is made to end, and no second copy in one folder.

A duty stored but not saved, then SIGHUP, SIGTERM, SIGINT or SIGQUIT: the program writes the roster to odzysk.dyz, gives
the terminal back and ends with 128 + the signal, as a shell reports a program the signal killed; the next start says
that the file is there. So it does when its terminal is closed. Started with SIGHUP ignored (nohup), it stays so. A second
copy started in a folder where the first one runs says so and ends without touching a file.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux or faketime is missing.
"""
import fcntl
import os
import shlex
import subprocess
import time

import driver
import harness

TODAY = "2024-03-20"
PHARMACY = "APTEKA NR 5"
ALREADY_RUNNING = "Program jest już uruchomiony w tym"
EXIT_ALREADY_RUNNING = 2


def prepare(folder):
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(PHARMACY.encode("cp852") + b"\r\n")
    # An empty roster file: the start shows no box.
    open(os.path.join(folder, "dyzury.dyz"), "wb").close()
    return driver.snapshot(folder)


def pane_flag(session, name):
    return session._tmux("display-message", "-p", "-t", "main", "#{" + name + "}").stdout.strip()


def store_a_duty(session):
    """The 10th of March clicked in the calendar, the pharmacy chosen in APTEKI, Alt-W."""
    session.wait_for("LISTA DYZURÓW")
    session.wait_stable()
    assert driver.roster_rows(session) == [], session.screen()
    session.click(3, 6)
    session.wait_until(lambda: driver.editor_date(session) == "10. 3.2024", "the clicked day did not arrive")
    driver.go_to(session, "APTEKI")
    session.keys("Enter")
    session.wait_until(lambda: driver.editor_lines(session)[0] == PHARMACY, "the pharmacy did not arrive")
    session.keys("M-w")
    session.wait_until(lambda: driver.roster_rows(session) == ["10. 3.2024"], "the duty was not stored")


SIGNAL_NUMBERS = {"HUP": 1, "INT": 2, "QUIT": 3, "TERM": 15}


def made_to_end(program, folder, signame, ignored=()):
    before = prepare(folder)
    # A shell after the program, as in a terminal: what it prints must land on a normal screen. Signals the
    # shell ignores, the program inherits ignored, as under nohup.
    traps = "".join(f"trap '' {name}; " for name in ignored)
    command = "sh -c " + shlex.quote(traps + shlex.quote(program) + '; echo "ended $?"')
    with driver.Session(command, folder, today=TODAY) as session:
        for name in ignored:
            session.wait_for("LISTA DYZURÓW")
            session.signal(name)
        # Still there: it takes a duty after the ignored signals.
        store_a_duty(session)
        assert pane_flag(session, "alternate_on") == "1", "the program runs on the alternate screen"
        session.signal(signame)
        screen = session.wait_for(f"ended {128 + SIGNAL_NUMBERS[signame]}")
        # The terminal is given back: normal screen, no mouse reports, a cursor, nothing left of the windows.
        assert pane_flag(session, "alternate_on") == "0", screen
        for flag in ("mouse_any_flag", "mouse_button_flag", "mouse_standard_flag", "mouse_sgr_flag"):
            assert pane_flag(session, flag) in ("0", ""), f"{flag} still on:\n{screen}"
        assert pane_flag(session, "cursor_flag") == "1", screen
        assert "LISTA DYZURÓW" not in screen and "Czy zapisać" not in screen, screen

    assert driver.read_bytes(folder, "odzysk.dyz") == driver.duty_record(10, 3, 2024, [PHARMACY])
    after = driver.snapshot(folder)
    del after["odzysk.dyz"]
    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"

    # The next start tells about the file, over the windows with the roster loaded.
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for_all("Znaleziono plik odzysk.dyz", "Informacja", "Odczytaj Listę (F3)", "LISTA DYZURÓW")
        session.keys("Enter")
        session.wait_gone("Znaleziono")
        session.keys("M-x")
        session.expect_exit()
    assert driver.read_bytes(folder, "odzysk.dyz") == driver.duty_record(10, 3, 2024, [PHARMACY]), "kept as it was"


def program_ended(folder, timeout=10.0):
    """True once nobody holds the folder's lock any more, which the program does while it runs."""
    deadline = time.time() + timeout
    with open(os.path.join(folder, driver.DIRECTORY_LOCK_FILE), "rb") as f:
        while time.time() < deadline:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                fcntl.flock(f, fcntl.LOCK_UN)
                return True
            except BlockingIOError:
                time.sleep(0.05)
    return False


def terminal_closed(program, folder):
    """The terminal itself goes away (its window closed): the program gets SIGHUP and nobody to draw for."""
    before = prepare(folder)
    with driver.Session(program, folder, today=TODAY) as session:
        store_a_duty(session)
    assert program_ended(folder), "the program still runs"
    assert driver.read_bytes(folder, "odzysk.dyz") == driver.duty_record(10, 3, 2024, [PHARMACY])
    after = driver.snapshot(folder)
    del after["odzysk.dyz"]
    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"


def second_copy(program, folder):
    before = prepare(folder)
    with driver.Session(program, folder, today=TODAY) as first:
        first.wait_for("LISTA DYZURÓW")
        first.wait_stable()
        with driver.Session(program, folder, today=TODAY) as second:
            screen = second.wait_for_all(ALREADY_RUNNING, "Błąd")
            # Nothing behind the box: no window was opened.
            assert "LISTA DYZURÓW" not in screen and "Brak parametrów" not in screen, screen
            second.keys("Enter")
            code = second.exit_code()
            assert code == EXIT_ALREADY_RUNNING, f"exit code {code}"
        assert first.running(), "the first copy ended"
        first.keys("M-x")
        code = first.exit_code()
        assert code == 0, f"exit code {code}"
    assert driver.snapshot(folder) == before


def tool_meets_the_program(program, folder):
    """dyzury-grafik, turned away while the program holds the folder, names the program from the lock file."""
    before = prepare(folder)
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()
        # The real program writes its own name into the lock file.
        assert driver.read_bytes(folder, driver.DIRECTORY_LOCK_FILE) == b"dyzury\n"
        tool = subprocess.run([harness.built_program("dyzury-grafik"), "rotacja", "--od", "1.1.2027", "--do",
                               "2.1.2027"], cwd=folder, capture_output=True, text=True, timeout=20)
        assert tool.returncode == 8, f"exit code {tool.returncode}: {tool.stderr}"
        assert tool.stderr.startswith("dyzury-grafik: program dyzury pracuje w tym katalogu;"), tool.stderr
        session.keys("M-x")
        session.expect_exit()
    after = driver.snapshot(folder)
    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"


def main():
    cases = [
        ("SIGHUP", lambda program, folder: made_to_end(program, folder, "HUP")),
        ("SIGTERM", lambda program, folder: made_to_end(program, folder, "TERM")),
        ("SIGINT", lambda program, folder: made_to_end(program, folder, "INT")),
        ("SIGQUIT", lambda program, folder: made_to_end(program, folder, "QUIT")),
        ("SIGHUP ignored as under nohup", lambda program, folder: made_to_end(program, folder, "TERM", ignored=("HUP",))),
        ("terminal closed", lambda program, folder: terminal_closed(program, folder)),
        ("second copy", lambda program, folder: second_copy(program, folder)),
        ("dyzury-grafik meets the program", lambda program, folder: tool_meets_the_program(program, folder)),
    ]
    return harness.main(cases, folder_prefix="dyzury-e2e-recovery-")


if __name__ == "__main__":
    harness.run(main)
