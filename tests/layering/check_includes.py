#!/usr/bin/env python3
"""Reads the #include lines of src/ and tools/ and fails on any include against the order of the layers.

A file may include the headers of its own folder and those of any lower layer; between folders of one
layer only the includes listed in SIDEWAYS are allowed, and only in the direction written. Every folder
with sources must be in the table, every quoted include must name a file of the tree, no files may
include each other in a circle, only the ncurses backend includes curses, and apart from it only sys
includes the operating system's headers.

    check_includes.py [ROOT]     exit 0 when the tree keeps the order, 1 with one line per fault
"""

import os
import re
import sys
from dataclasses import dataclass

# From the top down. A place is a folder (with everything under it that no longer entry names) or a file.
LAYERS = [
    ("main", ["src/main.cpp", "src/sender/main", "src/grafik"]),
    ("app", ["src/app"]),
    ("tools and senders", ["src/sender", "src/schedule", "src/publish", "tools/board"]),
    ("subsystems", ["src/pharmacies", "src/roster", "src/display", "src/calendar", "src/formats"]),
    ("shared", ["src/shared"]),
    ("tv views", ["src/tv/views"]),
    ("tv core and platform", ["src/tv/core", "src/tv/platform/ncurses", "src/tv/platform/headless"]),
    ("sys", ["src/sys"]),
    ("text", ["src/text"]),
]

# Includes between two folders of one layer, with what the first takes from the second.
SIDEWAYS = {
    ("src/display", "src/roster"): "the duty record, the date line",
    ("src/display", "src/pharmacies"): "the own-duty marker, upper-casing",
    ("src/calendar", "src/roster"): "the date record",
    ("src/publish", "src/schedule"): "the rotations and days off it publishes",
    ("src/sender", "src/schedule"): "the roster's end, told on every sending",
    ("src/tv/platform", "src/tv/core"): "the backend interface, events, the screen buffer",
}

SOURCE_SUFFIXES = (".h", ".cpp")
CURSES_HEADERS = {"curses.h", "ncurses.h", "ncursesw/curses.h", "ncursesw/ncurses.h", "term.h"}
CURSES_PLACE = "src/tv/platform/ncurses"
# Apart from the terminal, only sys talks to the operating system; the tools are programs of their own.
OS_HEADER = re.compile(
    r"^(unistd|fcntl|termios|poll|dirent|pwd|grp|signal|spawn|netdb|pty|fnmatch|langinfo|glob|dlfcn)\.h$"
    r"|^(sys|arpa|netinet)/"
)
OS_PLACES = ("src/sys", CURSES_PLACE, "tools")
# Files outside those places that still call the system, with why (none today).
OS_EXCEPTIONS = {}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SEARCHED = ("src", "tools")


@dataclass(frozen=True)
class Place:
    name: str  # the table's entry: a folder or a file
    layer: int  # 0 at the top


def place_table():
    table = {}
    for layer, (_, places) in enumerate(LAYERS):
        for name in places:
            table[name] = Place(name, layer)
    return table


def place_of(path, table):
    """The table's entry that holds a file: the file itself or the nearest folder above it (so src/sys/port
    belongs to src/sys)."""
    best = None
    for name, place in table.items():
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best.name):
                best = place
    return best


def in_places(path, places):
    return any(path == p or path.startswith(p + "/") for p in places)


def sideways_allowed(source, target):
    for (a, b) in SIDEWAYS:
        if (source == a or source.startswith(a + "/")) and (target == b or target.startswith(b + "/")):
            return True
    return False


def source_files(root):
    for top in SEARCHED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == '"', match.group(2)


def resolve(root, path, written):
    """The tree's file that a quoted include names, as the compiler finds it, or None."""
    candidates = [os.path.join(os.path.dirname(path), written)] + [os.path.join(top, written) for top in SEARCHED]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def find_circle(graph):
    """One circle of includes as a list of files, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    """Every fault of the tree, one line each."""
    table = place_table()
    faults = []
    graph = {}
    for path in source_files(root):
        source = place_of(path, table)
        if source is None:
            faults.append(f"{path}: its folder is in no layer; add it to the table in {__file__}")
            continue
        for number, quoted, written in includes(root, path):
            where = f"{path}:{number}"
            if not quoted:
                if written in CURSES_HEADERS and source.name != CURSES_PLACE:
                    faults.append(f"{where}: includes <{written}>; only {CURSES_PLACE} talks to the terminal")
                elif OS_HEADER.search(written) and not in_places(path, OS_PLACES) and path not in OS_EXCEPTIONS:
                    faults.append(f"{where}: includes <{written}>; only src/sys talks to the operating system")
                continue
            target_path = resolve(root, path, written)
            if target_path is None:
                faults.append(f'{where}: "{written}" names no file of the tree')
                continue
            graph.setdefault(path, set()).add(target_path)
            target = place_of(target_path, table)
            if target is None or target.name == source.name:
                continue
            if target.layer > source.layer:
                continue
            if target.layer == source.layer and sideways_allowed(path, target_path):
                continue
            direction = "up to" if target.layer < source.layer else "sideways to"
            faults.append(
                f'{where}: includes "{written}", {direction} {target.name} ({LAYERS[target.layer][0]}) '
                f"from {source.name} ({LAYERS[source.layer][0]})"
            )
    circle = find_circle(graph)
    if circle:
        faults.append("files include each other in a circle: " + " -> ".join(circle))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the order of the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
