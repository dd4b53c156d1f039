"""A terminal smaller than 80x24: the program says how large it must be and how to leave, and leaving keeps
unsaved duties.

A duty stored but not saved, the terminal shrunk to 70x20: the notice names the size and Alt-X; Alt-X ends
the program with the duty in odzysk.dyz and nothing else changed. Started at 70x20, Alt-X and Ctrl-C leave
at once. Shrunk and enlarged again, the screen comes back as it was.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux or faketime is missing.
"""
import os

import driver
import harness
import recovery_test

TODAY = recovery_test.TODAY
NOTICE_SIZE = "potrzeba co najmniej 80×24"
NOTICE_WAY_OUT = "Alt-X, aby zakończyć"


def resize(session, width, height):
    session._tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
    session.width, session.height = width, height


def notice_text(session):
    """The notice's words, its wrapped lines joined."""
    return " ".join(line.strip() for line in session.screen().split("\n") if line.strip())


def shrunk_with_unsaved_duty(program, folder, key):
    before = recovery_test.prepare(folder)
    with driver.Session(program, folder, today=TODAY) as session:
        recovery_test.store_a_duty(session)
        resize(session, 70, 20)
        session.wait_for("za małe")
        words = notice_text(session)
        assert NOTICE_SIZE in words and NOTICE_WAY_OUT in words, words
        assert "pliku odzysku" in words, words
        assert not os.path.exists(os.path.join(folder, "odzysk.dyz")), "written before leaving"
        session.keys(key)
        session.expect_exit(0)
    assert driver.read_bytes(folder, "odzysk.dyz") == driver.duty_record(10, 3, 2024, [recovery_test.PHARMACY])
    after = driver.snapshot(folder)
    del after["odzysk.dyz"]
    assert after == before, f"files changed: {sorted(n for n in after if after[n] != before.get(n))}"


def started_small(program, folder, key):
    before = recovery_test.prepare(folder)
    with driver.Session(program, folder, today=TODAY, width=70, height=20) as session:
        session.wait_for("za małe")
        words = notice_text(session)
        assert NOTICE_SIZE in words and NOTICE_WAY_OUT in words, words
        session.keys(key)
        session.expect_exit(0)
    assert driver.snapshot(folder) == before, "a file changed"


def enlarged_again(program, folder):
    recovery_test.prepare(folder)
    with driver.Session(program, folder, today=TODAY) as session:
        recovery_test.store_a_duty(session)
        full = session.wait_stable()
        for width, height in ((79, 24), (70, 20), (80, 24), (120, 40)):
            resize(session, width, height)
            session.wait_stable()
        resize(session, 80, 25)
        session.wait_until(lambda: session.screen() == full, f"the screen did not come back as it was:\n{full}")
        session.keys("M-x")
        session.wait_for("Czy zapisać")


def main():
    cases = [
        ("shrunk, Alt-X", lambda program, folder: shrunk_with_unsaved_duty(program, folder, "M-x")),
        ("shrunk, Ctrl-C", lambda program, folder: shrunk_with_unsaved_duty(program, folder, "C-c")),
        ("started at 70x20, Alt-X", lambda program, folder: started_small(program, folder, "M-x")),
        ("started at 70x20, Ctrl-C", lambda program, folder: started_small(program, folder, "C-c")),
        ("enlarged again", lambda program, folder: enlarged_again(program, folder)),
    ]
    return harness.main(cases, folder_prefix="dyzury-e2e-small-")


if __name__ == "__main__":
    harness.run(main)
