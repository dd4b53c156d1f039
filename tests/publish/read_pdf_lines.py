"""Reads a PDF's words and their boxes as poppler's pdftotext -bbox-layout gives them and prints one line
per line of text: its page, its words joined by blanks, then yMin, yMax, xMin and xMax in points, each
field separated by US (0x1f). A line's height is its font's ascent and descent at its size."""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

NS = "{http://www.w3.org/1999/xhtml}"

out = subprocess.run(["pdftotext", "-bbox-layout", sys.argv[1], "-"], check=True, capture_output=True).stdout
root = ElementTree.fromstring(out)
for number, page in enumerate(root.iter(NS + "page"), start=1):
    for line in page.iter(NS + "line"):
        words = [word.text or "" for word in line.iter(NS + "word")]
        box = [line.get(key) for key in ("yMin", "yMax", "xMin", "xMax")]
        print("\x1f".join([str(number), " ".join(words)] + box))
