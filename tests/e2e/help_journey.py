"""The help pages and the About box, reached from the menu with the keyboard and with the mouse.

Each help item opens its own page; "Poprzedni" and "Następny" step through the pages and stop at the first
and the last; "Koniec" and Esc leave. The page shown is the page file's text, cut at the view's width, and
only the mouse on the scroll bar moves it. The About box shows its two lines at their indents.
"""
import os
import sys

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True

import driver
import harness

TODAY = "2024-03-20"
# The page text's place on the screen: the dialog at (15, 1) of the desktop, the text at (2, 1) in it.
TEXT_X, TEXT_Y, TEXT_W, TEXT_H = 17, 3, 46, 14
SCROLL_DOWN = (64, 20)


def help_folder():
    return os.path.join(os.environ.get("DYZURY_BINARY_DIR", "build/default"), "help")


def page_lines(page):
    with open(os.path.join(help_folder(), "dyz0%s.hlp" % chr(ord("A") + page)), "rb") as f:
        return f.read().decode("cp852").split("\r\n")


def expected_text(page, first_line=0):
    lines = page_lines(page)[first_line:first_line + TEXT_H]
    lines += [""] * (TEXT_H - len(lines))
    return "\n".join(line[:TEXT_W].ljust(TEXT_W) for line in lines)


def shown_text(session):
    return session.region(TEXT_X, TEXT_Y, TEXT_X + TEXT_W, TEXT_Y + TEXT_H)


def wait_page(session, page, first_line=0):
    want = expected_text(page, first_line)
    session.wait_until(lambda: "Pomoc" in session.text_at(15, 2, 50) and shown_text(session) == want,
                       f"page {page} (from line {first_line + 1}) is not shown;\nwant:\n{want}")


def press(session, button):
    """Moves the focus to a help button with Tab (from the page text) and presses it with Enter."""
    tabs = {"Poprzedni": 1, "Następny": 2, "Koniec": 3}[button]
    session.keys(*["Tab"] * tabs, "Enter")


def check_about(session):
    screen = session.wait_for("Informacja")
    rows = screen.split("\n")
    top = next(i for i, row in enumerate(rows) if "Program DYŻURY" in row)
    frame = rows[top].rfind("║", 0, rows[top].find("Program"))
    # The box's text starts three cells in from its frame.
    first, second = rows[top][frame + 3:], rows[top + 1][frame + 3:]
    assert first.startswith(" " * 7 + "Program DYŻURY"), repr(first)
    assert second.startswith(" " * 9 + "tel. ") and second[14].strip(), repr(second)


def with_keys(session):
    session.keys("M-p")
    session.wait_for("Kontakt telefoniczny")
    session.keys("Enter")
    wait_page(session, 0)
    # Arrow and page keys do not move the text.
    session.keys("Down", "PgDn")
    session.wait_stable()
    wait_page(session, 0)
    press(session, "Następny")
    wait_page(session, 1)
    press(session, "Poprzedni")
    wait_page(session, 0)
    # Before the first page there is only the first page.
    press(session, "Poprzedni")
    wait_page(session, 0)
    press(session, "Koniec")
    session.wait_gone("Pomoc ═")

    # "Opis menu" is the third item; "Poprzedni" then shows a page that no item opens.
    session.keys("M-p", "Down", "Down", "Enter")
    wait_page(session, 5)
    press(session, "Poprzedni")
    wait_page(session, 4)
    session.keys("Esc")
    session.wait_gone("Pomoc ═")

    # The About box is the last item: Up from the first goes round to it.
    session.keys("M-p", "Up", "Enter")
    check_about(session)
    session.keys("Enter")
    session.wait_gone("Informacja")


def with_mouse(session):
    session.click_text("Pomoc")
    session.wait_for("Jak utworzyć listę")
    session.click_text("Jak utworzyć listę")
    wait_page(session, 10)
    # After the last page there is only the last page.
    session.click_text("Następny")
    wait_page(session, 10)
    session.click_text("Poprzedni")
    wait_page(session, 9)
    session.click(*SCROLL_DOWN)
    wait_page(session, 9, first_line=1)
    session.click_text("Koniec")
    session.wait_gone("Pomoc ═")

    session.click_text("Pomoc")
    session.wait_for("Kontakt telefoniczny")
    session.click_text("Kontakt telefoniczny")
    check_about(session)
    session.click_text("OK")
    session.wait_gone("Informacja")


def help_by_keys_and_mouse(program, folder):
    assert os.path.exists(os.path.join(help_folder(), "dyz0K.hlp")), f"no help pages in {help_folder()}"
    assert len(page_lines(9)) > TEXT_H + 1, "page 9 is too short to scroll"
    driver.write_settings(folder)
    driver.write_data(folder, ["APTEKA NR 5"])
    with driver.Session(program, folder, today=TODAY) as session:
        session.wait_for("LISTA DYZURÓW")
        screen = session.wait_stable()
        assert "Błąd" not in screen, screen
        with_keys(session)
        with_mouse(session)
        session.keys("M-x")
        session.expect_exit()


def main():
    return harness.main(help_by_keys_and_mouse, folder_prefix="dyzury-e2e-help-")


if __name__ == "__main__":
    harness.run(main)
