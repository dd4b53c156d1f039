"""The roster out of the program from the Grafik menu, read back by tools that did not write it.

The folder holds six pharmacies and a year's daily rotation (2027); today is 15 March 2027. From the
Grafik menu the user writes the door notice (pdftotext finds the duty of the day and the next three), the
month's schedule for printing (no printer answers, so the PDF is saved and the box says where; pdftotext
finds March's days, weekdays and pharmacies), the calendar (Python's icalendar reads 365 events), and the
web page (html5lib parses it without an error).
"""
import datetime
import os
import stat
import subprocess
import sys

sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2027-03-15"
PHARMACIES = ["APTEKA POD ORŁEM", "APTEKA ŻÓŁTA", "APTEKA ŚW. ŁUKASZA", "APTEKA GĘŚ", "APTEKA NR 5", "APTEKA CENTRALNA"]
WEEK = ["poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"]
DEBIAN_PYTHON = "/usr/bin/python3"


def days_of_2027():
    day = datetime.date(2027, 1, 1)
    while day.year == 2027:
        yield day
        day += datetime.timedelta(days=1)


def pharmacy_on(day):
    return PHARMACIES[(day - datetime.date(2027, 1, 1)).days % 6]


def prepare(folder):
    driver.write_settings(folder)
    with open(os.path.join(folder, "lista.apt"), "wb") as f:
        f.write("".join(name + "\r\n" for name in PHARMACIES).encode("cp852"))
    with open(os.path.join(folder, "dyzury.dyz"), "wb") as f:
        f.write(b"".join(driver.duty_record(day.day, day.month, day.year, [pharmacy_on(day)])
                         for day in days_of_2027()))
    # No printer: the PDF is saved, whatever printers the machine has.
    bin_dir = os.path.join(folder, "bin")
    os.mkdir(bin_dir)
    lpstat = os.path.join(bin_dir, "lpstat")
    with open(lpstat, "w") as f:
        f.write("#!/bin/sh\necho 'no system default destination'\n")
    os.chmod(lpstat, stat.S_IRWXU)
    return bin_dir


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True, text=True).stdout


def grafik_item(session, ups):
    """Opens the Grafik menu's item that many rows above its end (the menu wraps round)."""
    session.keys("M-g")
    session.wait_for("Eksport strony WWW")
    # The duty hours' item is below the published forms.
    for _ in range(ups + 1 if ups else 0):
        session.keys("Up")
    session.keys("Enter")


def confirm_box(session, text):
    screen = session.wait_for(text)
    session.keys("Enter")
    session.wait_gone(text)
    return screen


def journey(program, folder, bin_dir):
    env = {"PATH": bin_dir + ":" + os.environ.get("PATH", "")}
    with driver.Session(program, folder, env=env, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        session.wait_stable()

        grafik_item(session, 3)
        session.wait_for("Ogłoszenie na drzwi")
        assert "15.03.2027" in session.screen() and "ogloszenie-2027-03-15.pdf" in session.screen(), session.screen()
        session.keys("Enter")
        confirm_box(session, "Zapisano ogłoszenie o dyżurze w dniu 15.03.2027")

        grafik_item(session, 4)
        session.wait_for("Drukuj grafik miesiąca")
        session.keys("Enter")
        confirm_box(session, "Brak drukarki domyślnej")

        grafik_item(session, 2)
        session.wait_for("Eksport do kalendarza")
        session.keys("Enter")
        confirm_box(session, "Zapisano 365 dyżurów")

        grafik_item(session, 1)
        session.wait_for("Eksport strony WWW")
        session.keys("Enter")
        confirm_box(session, "Zapisano grafik od 01.03.2027 do 31.03.2027")

        session.keys("M-x")
        session.expect_exit()

    notice = pdf_text(os.path.join(folder, "ogloszenie-2027-03-15.pdf"))
    assert "APTEKA DYŻURUJĄCA" in notice, notice
    assert pharmacy_on(datetime.date(2027, 3, 15)) in notice, notice
    assert "poniedziałek, 15 marca 2027" in notice, notice
    for day, weekday in ((16, "wtorek"), (17, "środa"), (18, "czwartek")):
        assert f"{weekday}, {day} marca 2027" in notice, notice

    month = pdf_text(os.path.join(folder, "grafik-2027-03.pdf"))
    assert "Dyżury aptek — marzec 2027" in month, month
    for day in range(1, 32):
        date = datetime.date(2027, 3, day)
        row = f"{day:02d}.03.2027"
        line = next((l for l in month.splitlines() if l.startswith(row)), "")
        assert WEEK[date.weekday()] in line and pharmacy_on(date) in line, (row, month)

    read = subprocess.run(
        [DEBIAN_PYTHON, "-c",
         "import sys, icalendar\n"
         "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
         "print(len(c.walk('VEVENT')))",
         os.path.join(folder, "dyzury.ics")],
        check=True, capture_output=True, text=True)
    assert read.stdout.strip() == "365", read.stdout + read.stderr

    page = subprocess.run(
        [DEBIAN_PYTHON, "-c",
         "import sys, html5lib\n"
         "html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb').read())",
         os.path.join(folder, "grafik.html")],
        capture_output=True, text=True)
    assert page.returncode == 0, page.stderr


def main():
    return harness.main([("publish", lambda program, folder: journey(program, folder, prepare(folder)))],
                        tools=("tmux", "faketime", "pdftotext"), folder_prefix="dyzury-e2e-publish-")


if __name__ == "__main__":
    harness.run(main)
