"""Prints what openpyxl reads of a workbook: the sheet's name, its page set-up, its column widths, then
each row's cells as value/number format/fill colour, separated by ' | '.

Usage: read_xlsx.py FILE.xlsx
"""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
setup = sheet.page_setup
print("sheets=%d name=%s" % (len(book.worksheets), sheet.title))
print("frozen=%s titles=%s paper=%s orientation=%s fit=%s width=%s height=%s" % (
    sheet.freeze_panes, sheet.print_title_rows, setup.paperSize, setup.orientation,
    sheet.sheet_properties.pageSetUpPr.fitToPage, setup.fitToWidth, setup.fitToHeight))
print("widths=" + " ".join("%s:%d" % (k, round(v.width)) for k, v in sorted(sheet.column_dimensions.items())))
for row in sheet.iter_rows():
    cells = []
    for c in row:
        value = c.value
        if hasattr(value, "strftime"):
            value = "date " + value.strftime("%Y-%m-%d")
        fill = c.fill.fgColor.rgb if c.fill is not None and c.fill.fill_type == "solid" else "-"
        cells.append("%s/%s/%s" % ("" if value is None else value, c.number_format, fill))
    print(" | ".join(cells))
