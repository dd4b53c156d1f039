"""Reads an HTML page as a browser would (html5lib, strict: any parse error fails) and prints what a
reader sees: "lang=...", "title=...", "external=N" (scripts, links, images, frames, src/href attributes,
event handler attributes), then one line per table row of cells separated by US (0x1f), a <br> as \\n,
and so a <div> after text in its cell. Exit code 1 when the page does not parse cleanly."""
import sys
from html.parser import HTMLParser

import html5lib


class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lang = None
        self.title = ""
        self.external = 0
        self.rows = []
        self.row = None
        self.cell = None
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        names = {name for name, _ in attrs}
        if tag == "html":
            self.lang = dict(attrs).get("lang")
        if tag in ("script", "link", "img", "iframe", "object", "embed", "base") or names & {"src", "href"}:
            self.external += 1
        if any(name.startswith("on") for name in names):
            self.external += 1
        if tag == "title":
            self.in_title = True
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
        elif tag == "div" and self.cell:
            # A block after text starts a line of its own.
            self.cell += "\n"

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
        elif tag in ("td", "th") and self.row is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr":
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        if self.cell is not None:
            self.cell += data


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(data)
    except Exception as error:  # noqa: BLE001 - any parse error fails the check
        print(f"parse error: {error}")
        return 1
    reader = Reader()
    reader.feed(data.decode("utf-8"))
    print(f"lang={reader.lang}")
    print(f"title={reader.title}")
    print(f"external={reader.external}")
    for row in reader.rows:
        print("\x1f".join(c.replace("\n", "\\n") for c in row))
    return 0


sys.exit(main())
