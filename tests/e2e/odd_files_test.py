"""Data files that are no files, and what a crash left behind, met by the real program in tmux.

A FIFO at lista.apt used to hold the start-up for good (SIGTERM included), a link to /dev/zero at dyzury.dyz was
read until memory ran out, and a link planted at .dyzury.lock made the program create a file at its target.
Now each is told in a box and the program runs and ends normally, leaving them as they were. A save killed
halfway left its hidden temporary file for good; the next start that holds the folder removes it, and nothing
else.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux is missing.
"""
import os
import stat
import time

import driver
import harness

LOCK_BOX = "Plik blokady .dyzury.lock nie jest"


def answer_boxes(session, want):
    """Answers the error boxes of the start-up one by one; returns the first line of each."""
    seen = []
    deadline = time.time() + 15
    while time.time() < deadline and len(seen) < len(want):
        screen = session.screen()
        if "═ Błąd ═" in screen:
            found = next((text for text in want if text in screen), None)
            assert found is not None, screen
            if found not in seen:
                seen.append(found)
            session.keys("Enter")
            session.wait_until(lambda: session.screen() != screen, "the box stays")
        time.sleep(0.05)
    session.wait_for("KALENDARZ")
    session.wait_gone("═ Błąd ═")
    return seen


def odd_files(program, folder):
    driver.write_settings(folder)
    os.mkfifo(os.path.join(folder, "lista.apt"))
    os.symlink("/dev/zero", os.path.join(folder, "dyzury.dyz"))
    os.symlink("nologin", os.path.join(folder, ".dyzury.lock"))
    with driver.Session(program, folder) as session:
        want = [LOCK_BOX, "Nie mogę odczytać listy aptek !", "Nie mogę odczytać pliku z dyżurami"]
        seen = answer_boxes(session, want)
        assert seen == want, seen
        session.keys("M-x")
        session.expect_exit()
        assert stat.S_ISFIFO(os.lstat(os.path.join(folder, "lista.apt")).st_mode)
        assert os.readlink(os.path.join(folder, "dyzury.dyz")) == "/dev/zero"
        assert os.readlink(os.path.join(folder, ".dyzury.lock")) == "nologin"
        assert not os.path.exists(os.path.join(folder, "nologin")), "the lock's link was followed"


def leftover_of_a_killed_save(program, folder):
    driver.write_settings(folder)
    driver.write_data(folder, ["APTEKA A"])
    leftover = os.path.join(folder, ".lista.apt.dyzury-Ab12Cd")
    own = os.path.join(folder, ".lista.apt.kopia")
    for path in (leftover, own):
        with open(path, "wb") as f:
            f.write(b"\0" * (1 << 20))
    with driver.Session(program, folder) as session:
        session.wait_for("APTEKA A")
        assert not os.path.exists(leftover), "the temporary file of the killed save is still there"
        assert os.path.exists(own), "a hidden file of the pharmacy's own was removed"
        session.keys("M-x")
        session.expect_exit()


def main():
    return harness.main([(case.__name__, case) for case in (odd_files, leftover_of_a_killed_save)], tools=("tmux",))


if __name__ == "__main__":
    harness.run(main)
