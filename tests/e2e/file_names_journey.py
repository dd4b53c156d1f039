"""File names on a UTF-8 system: listed, typed and written in UTF-8, shown in Polish letters.

The folder holds a roster, `źródło.csv` (named in UTF-8, as any other program names it) and
`grafik-😀.csv`, whose emoji the screen's code page cannot show. In the CSV import the list shows
`źródło.csv` and `grafik-?.csv`; choosing the second imports its duty; typing `źródło.csv` imports the
first. The CSV export to a typed `zażółć.csv` makes a file of that UTF-8 name and says so. An emoji typed
into the door notice's file name is refused with a message and no hidden `.pdf` appears.
"""
import os
import sys

sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
EMOJI = "\U0001F600"
# The CSV dialogs' name line on the screen: the file dialog at (14, 5), its line at (4, 3).
NAME_LINE = (20, 8)


def prepare(folder):
    driver.write_settings(folder)
    driver.write_data(folder, ["APTEKA NR 1"], driver.duty_record(1, 3, 2024, ["APTEKA NR 1"]))
    for name, row in (("źródło.csv", "02.04.2024;APTEKA ZRODLO"), (f"grafik-{EMOJI}.csv", "01.04.2024;APTEKA USMIECH")):
        with open(os.path.join(folder, name).encode("utf-8"), "wb") as f:
            f.write((row + "\r\n").encode("utf-8"))


def grafik_item(session, downs=0, ups=0):
    session.keys("M-g")
    session.wait_for("Eksport strony WWW")
    for _ in range(downs):
        session.keys("Down")
    # The duty hours' item is below the published forms.
    for _ in range(ups + 1 if ups else 0):
        session.keys("Up")
    session.keys("Enter")


def type_csv_name(session, name):
    """Empties the CSV dialog's name line and types a name there, wherever the focus was."""
    session.click(*NAME_LINE)
    session.keys("C-y", name)


def confirm_box(session, text):
    screen = session.wait_for(text)
    session.keys("Enter")
    session.wait_gone(text)
    return screen


def journey(program, folder):
    prepare(folder)
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()

        grafik_item(session, downs=1)
        screen = session.wait_for_all("Import z arkusza", "źródło.csv", "grafik-?.csv")
        assert "┼" not in screen and "├" not in screen, screen
        session.keys("Enter")  # the first entry, grafik-?.csv, is offered: read the real file
        confirm_box(session, "1 dyżur")
        session.wait_for(" 1. 4.2024")

        grafik_item(session, downs=1)
        session.wait_for("Import z arkusza")
        type_csv_name(session, "źródło.csv")
        session.keys("Enter")
        confirm_box(session, "1 dyżur")
        session.wait_for(" 2. 4.2024")

        grafik_item(session, downs=2)
        session.wait_for("Eksport do arkusza")
        type_csv_name(session, "zażółć.csv")
        session.keys("Enter")
        confirm_box(session, "zażółć.csv.")
        exported = driver.read_bytes(folder, "zażółć.csv").decode("utf-8")
        assert "APTEKA ZRODLO" in exported and "APTEKA USMIECH" in exported, exported

        grafik_item(session, ups=3)
        session.wait_for("Ogłoszenie na drzwi")
        session.keys("Tab", EMOJI)
        confirm_box(session, "Tego znaku nie można wpisać")
        session.keys("Esc")
        session.wait_gone("Ogłoszenie na drzwi")
        assert not os.path.exists(os.path.join(folder, ".pdf")), driver.data_files(folder)
    names = driver.data_files(folder)
    assert "za\u017c\u00f3\u0142\u0107.csv" in names, names
    assert not any(name.startswith("za\udcbe") for name in names), names


def main():
    return harness.main(journey, folder_prefix="dyzury-e2e-names-")


if __name__ == "__main__":
    harness.run(main)
