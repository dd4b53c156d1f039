#!/usr/bin/env python3
"""The include check on small trees that show each fault, and on a copy of the real tree with one bad
include planted in it."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def inc(*names):
    return "".join(f'#include "{name}"\n' for name in names)


# A small tree that keeps the order: every case starts from it and adds or replaces files.
BASE = {
    "src/text/cp852.h": "",
    "src/sys/result.h": inc("text/cp852.h"),
    "src/sys/port/port.h": inc("sys/result.h"),
    "src/sys/clock.cpp": inc("sys/port/port.h"),
    "src/tv/core/event.h": "",
    "src/tv/platform/ncurses/backend.cpp": inc("tv/core/event.h") + "#include <curses.h>\n",
    "src/tv/views/view.h": inc("tv/core/event.h", "sys/result.h"),
    "src/shared/program_state.h": inc("tv/core/event.h"),
    "src/roster/duty.h": inc("shared/program_state.h", "tv/views/view.h"),
    "src/roster/duty.cpp": inc("roster/duty.h", "duty.h"),
    "src/pharmacies/list.h": inc("shared/program_state.h"),
    "src/display/editor.cpp": inc("roster/duty.h", "pharmacies/list.h"),
    "src/calendar/month.cpp": inc("roster/duty.h"),
    "src/app/app.cpp": inc("display/editor.cpp", "calendar/month.cpp"),
    "src/main.cpp": inc("app/app.cpp"),
    "tools/board/decoder.h": inc("display/editor.cpp"),
    "tools/board/main.cpp": inc("board/decoder.h"),
}

CASES = [
    # name, files added to BASE, the fault expected (None: the tree keeps the order)
    ("the base tree", {}, None),
    ("a subsystem reads the app", {"src/roster/bad.cpp": inc("app/app.cpp")}, 'up to src/app'),
    ("shared reads a subsystem", {"src/shared/bad.h": inc("roster/duty.h")}, "up to src/roster"),
    ("sys reads the framework", {"src/sys/bad.cpp": inc("tv/core/event.h")}, "up to src/tv/core"),
    ("text reads sys", {"src/text/bad.cpp": inc("sys/result.h")}, "up to src/sys"),
    ("the framework's views read shared", {"src/tv/views/bad.cpp": inc("shared/program_state.h")}, "up to src/shared"),
    ("the core reads a backend", {"src/tv/core/bad.h": inc("tv/platform/ncurses/backend.cpp")}, "sideways to"),
    ("a backend reads the views", {"src/tv/platform/headless/h.cpp": inc("tv/views/view.h")}, "up to src/tv/views"),
    ("pharmacies read the roster", {"src/pharmacies/bad.cpp": inc("roster/duty.h")}, "sideways to src/roster"),
    ("the roster reads the display", {"src/roster/bad.cpp": inc("display/editor.cpp")}, "sideways to src/display"),
    ("the calendar reads the display", {"src/calendar/bad.cpp": inc("display/editor.cpp")}, "sideways to"),
    ("publish reads schedule", {"src/schedule/r.h": "", "src/publish/p.cpp": inc("schedule/r.h")}, None),
    ("schedule reads publish", {"src/publish/p.h": "", "src/schedule/r.cpp": inc("publish/p.h")}, "sideways to"),
    ("the sender reads the app", {"src/sender/bad.cpp": inc("app/app.cpp")}, "up to src/app"),
    ("a program's main reads its tool", {"src/sender/s.h": "", "src/sender/main/main.cpp": inc("sender/s.h")}, None),
    ("a folder in no layer", {"src/extra/x.cpp": inc("sys/result.h")}, "in no layer"),
    ("an include of no file", {"src/roster/bad.cpp": inc("roster/missing.h")}, "names no file"),
    ("curses outside its backend", {"src/app/bad.cpp": "#include <curses.h>\n"}, "<curses.h>"),
    ("the system outside sys", {"src/roster/bad.cpp": "#include <sys/stat.h>\n"}, "only src/sys talks"),
    ("the system in sys, the backend and a tool", {
        "src/sys/ok.cpp": "#include <unistd.h>\n",
        "src/sys/port/ok.cpp": "#include <termios.h>\n",
        "src/tv/platform/ncurses/ok.cpp": "#include <signal.h>\n",
        "tools/board/ok.cpp": "#include <poll.h>\n",
    }, None),
    ("the C++ library anywhere", {"src/app/ok.cpp": "#include <csignal>\n#include <cstdio>\n"}, None),
    (
        "two headers in a circle",
        {"src/roster/a.h": inc("roster/b.h"), "src/roster/b.h": inc("roster/a.h")},
        "circle: src/roster/a.h -> src/roster/b.h -> src/roster/a.h",
    ),
]


class SmallTrees(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**BASE, **files})
                faults = check_includes.check(root)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])

    def test_fault_names_the_line(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**BASE, "src/shared/bad.h": "#pragma once\n\n" + inc("app/app.cpp")})
            self.assertEqual(
                check_includes.check(root),
                ['src/shared/bad.h:3: includes "app/app.cpp", up to src/app (app) from src/shared (shared)'],
            )

    def test_exit_code(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, BASE)
            self.assertEqual(check_includes.main(["check", root]), 0)
            write_tree(root, {"src/sys/bad.cpp": inc("shared/program_state.h")})
            self.assertEqual(check_includes.main(["check", root]), 1)


class RealTree(unittest.TestCase):
    """The table itself: the project's tree keeps it, and a bad include planted in a copy of the tree is found."""

    def copy(self, root):
        for top in check_includes.SEARCHED:
            shutil.copytree(os.path.join(ROOT, top), os.path.join(root, top))

    def test_planted_include_fails(self):
        plants = [
            ("src/roster/duty_collection.cpp", "app/duty_application.h", "up to src/app"),
            ("src/pharmacies/pharmacy_collection.cpp", "roster/date_text.h", "sideways to src/roster"),
            ("src/sys/clock.cpp", "tv/core/geometry.h", "up to src/tv/core"),
            ("src/tv/views/view.cpp", "shared/commands.h", "up to src/shared"),
        ]
        with tempfile.TemporaryDirectory() as root:
            self.copy(root)
            self.assertEqual(check_includes.check(root), [])
            for path, header, expected in plants:
                with self.subTest(path):
                    full = os.path.join(root, path)
                    with open(full, encoding="utf-8") as f:
                        kept = f.read()
                    with open(full, "a", encoding="utf-8") as f:
                        f.write(inc(header))
                    faults = check_includes.check(root)
                    with open(full, "w", encoding="utf-8") as f:
                        f.write(kept)
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])


if __name__ == "__main__":
    unittest.main()
