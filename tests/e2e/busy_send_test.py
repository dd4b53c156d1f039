"""The program is busy while it sends: a click made meanwhile is dropped, a key typed meanwhile acts after.

The duty in force is on the board's pty; "WYŚLIJ " is clicked, and while "Trwa wysyłanie" stands it is
clicked again and Del is typed. The board gets the duty once, and once the send is over Del empties the
selected line of the editor.

Run by ctest with DYZURY_BINARY_DIR set; exits 77 (skipped) when tmux or faketime is missing.
"""
import time

import driver
import harness
import recovery_test

TODAY = "2024-03-20"
PHARMACY = "APTEKA NR 5"


def journey(session, port):
    session.wait_for("LISTA DYZURÓW")
    session.wait_until(lambda: driver.editor_lines(session)[0] == PHARMACY, "the duty in force is not shown")
    session.wait_stable()
    # A click on a blank cell selects the editor; a click on a window not selected only selects it.
    session.click(40, 12)
    session.wait_until(lambda: driver.active_window(session) == "DYŻUR", "the editor was not selected")
    session.click_text("WYŚLIJ", offset=2)
    session.wait_for("Trwa wysyłanie")
    # The impatient user: the button again, and a key, while the first frame's pause runs.
    session.click_text("WYŚLIJ", offset=2)
    session.keys("Del")
    port.read(until_frames=1, timeout=10)
    session.wait_gone("Trwa wysyłanie")
    # The key acts once the program looks at its input again.
    session.wait_until(lambda: driver.editor_lines(session)[0] == "", "the key typed during the send was lost")
    # No second send follows.
    time.sleep(1.0)
    assert "Trwa wysyłanie" not in session.screen(), session.screen()
    data = port.drain()
    assert data.count(driver.SerialPty.FRAME_END) == 1, data.hex(" ")
    session.keys("M-x")
    session.expect_exit()


def busy_while_sending(program, folder):
    port = driver.SerialPty()
    try:
        driver.write_settings(folder, com1=port.path)
        driver.write_data(folder, [PHARMACY], driver.duty_record(1, 3, 2024, [PHARMACY]))
        with driver.Session(program, folder, today=TODAY) as session:
            journey(session, port)
    finally:
        port.close()


def main():
    return harness.main(busy_while_sending, folder_prefix="dyzury-e2e-busy-")


if __name__ == "__main__":
    harness.run(main)
