"""A month of duties made from the Grafik menu: the rotation dialog, F2, the end, and a new start.

The folder holds three pharmacies and one February duty. "Rotacja..." for March makes one duty a day,
the pharmacies round the cycle; the roster window lists them and the duty in force (20 March) is shown in
the editor. F2 writes them as ordinary roster records, the program ends without a question, and the next
start shows the same duty in force.
"""
import os
import sys

sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
PHARMACIES = ["APTEKA A", "APTEKA B", "APTEKA C"]


FEBRUARY = driver.duty_record(1, 2, 2024, ["APTEKA Q"])
MARCH = b"".join(driver.duty_record(day, 3, 2024, [PHARMACIES[(day - 1) % 3]]) for day in range(1, 32))


def prepare(folder):
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write("".join(name + "\r\n" for name in PHARMACIES).encode("cp852"))
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(FEBRUARY)


def shows_duty_in_force(session):
    return driver.editor_date(session) == "20. 3.2024" and driver.editor_lines(session)[0] == "APTEKA B"


def make_march(program, folder):
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()
        assert driver.editor_lines(session)[0] == "APTEKA Q", session.screen()
        session.keys("M-g")
        session.wait_for("Eksport do arkusza")
        session.keys("Enter")
        session.wait_for("Apteki w kolejności rotacji")
        for _ in range(5):
            session.keys("Tab")
        session.keys("01.03.2024", "Tab", "31.03.2024", "Tab")
        screen = session.wait_for_all("Powstanie 31 dyżurów od 01.03.2024 do 31.03.2024", "> APTEKA A")
        session.keys("Enter")
        session.wait_for("Dodano 31 dyżurów, zastąpiono 0.")
        session.keys("Enter")
        session.wait_gone("Dodano 31")
        session.wait_until(lambda: shows_duty_in_force(session), "the duty in force is not shown")
        session.keys("F2")
        session.wait_for("ZAPISANIE LISTY DYŻURÓW")
        session.keys("Enter")
        session.wait_gone("ZAPISANIE LISTY DYŻURÓW")
        # Saved: the program ends without asking.
        session.keys("M-x")
        session.expect_exit()
    roster = driver.read_bytes(folder, "dyzury.dyz")
    assert roster == FEBRUARY + MARCH, f"{len(roster)} bytes, {len(roster) // 176} records"


def start_again(program, folder):
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        # March's rotation ends in eleven days: the program says so once its windows are up.
        session.wait_for("Lista dyżurów kończy się")
        assert "31.03.2024: dopisz następne" in session.screen(), session.screen()
        session.keys("Enter")
        session.wait_gone("Lista dyżurów kończy się")
        session.wait_until(lambda: shows_duty_in_force(session), "the duty in force is not shown again")
        assert "20. 3.2024" in driver.roster_rows(session), session.screen()
        session.keys("M-x")
        session.expect_exit()


def march_made_and_kept(program, folder):
    prepare(folder)
    make_march(program, folder)
    start_again(program, folder)


def main():
    return harness.main(march_made_and_kept, folder_prefix="dyzury-e2e-rotation-")


if __name__ == "__main__":
    harness.run(main)
