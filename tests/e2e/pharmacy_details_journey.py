"""A pharmacy's address, phone and note entered through "Adres i telefon..." in the Apteki menu.

The folder holds two pharmacies and no details file. In the APTEKI window the second one is chosen, the
dialog "Dane apteki" takes its address (with Polish letters and a ';'), phone and note, and apteki.csv
appears beside lista.apt, read here by Python's csv module as a spreadsheet would read it; lista.apt keeps
its bytes. "Modyfikuj Aptekę" then renames the pharmacy and its details go along to the new name; at the
end the list holds the new name and the details file still the one row.
"""
import csv
import io
import os
import sys

sys.dont_write_bytecode = True

import driver
import harness

LIST = "APTEKA POD ŁABĘDZIEM\r\nZDROWIE\r\n".encode("cp852")


def details_rows(folder):
    raw = driver.read_bytes(folder, "apteki.csv")
    assert raw.startswith(b"\xef\xbb\xbf"), raw
    return list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline=""), delimiter=";"))


def journey(program, folder):
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write(LIST)
    # An empty roster, so the start asks nothing.
    open(os.path.join(folder, "dyzury.dyz"), "wb").close()
    with driver.Session(program, folder) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()
        driver.go_to(session, "APTEKI")
        session.keys("Down")
        session.keys("M-a")
        session.wait_for("Adres i telefon...")
        session.keys("Down", "Down", "Down", "Enter")
        session.wait_for("Dane apteki")
        assert "ZDROWIE" in session.text_at(7, 8, 20), session.screen()
        session.keys("ul. Żółta 1; wejście od podwórza", "Tab", "600 100 200", "Tab", "czynne 8-20", "Enter")
        session.wait_gone("Dane apteki")
        assert details_rows(folder) == [
            ["Nazwa", "Adres", "Telefon", "Uwagi"],
            ["ZDROWIE", "ul. Żółta 1; wejście od podwórza", "600 100 200", "czynne 8-20"],
        ], details_rows(folder)
        assert driver.read_bytes(folder, "lista.apt") == LIST

        # The same pharmacy renamed: its details follow it at once.
        session.keys("M-m")
        session.wait_for("Zmiana nazwy")
        session.keys("pod zdrowiem", "Enter")
        session.wait_gone("Zmiana nazwy")
        rows = details_rows(folder)
        assert rows[1:] == [["POD ZDROWIEM", "ul. Żółta 1; wejście od podwórza", "600 100 200", "czynne 8-20"]], rows

        # Opened again, the dialog shows what the file holds.
        session.keys("M-a")
        session.wait_for("Adres i telefon...")
        session.keys("Down", "Down", "Down", "Enter")
        session.wait_for("Dane apteki")
        assert session.text_at(17, 10, 32) == "ul. Żółta 1; wejście od podwórza", session.screen()
        session.keys("Esc")
        session.wait_gone("Dane apteki")

        session.keys("M-x")
        session.expect_exit()
    assert driver.read_bytes(folder, "lista.apt") == "APTEKA POD ŁABĘDZIEM\r\nPOD ZDROWIEM\r\n".encode("cp852")
    assert len(details_rows(folder)) == 2


def main():
    return harness.main(journey, tools=("tmux",), folder_prefix="dyzury-e2e-details-")


if __name__ == "__main__":
    harness.run(main)
