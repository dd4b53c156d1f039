"""Writes a spreadsheet from a plain description, with openpyxl (.xlsx) or odfpy (.ods).

Usage: make_spreadsheet.py DESCRIPTION OUT.xlsx|OUT.ods

The description has one row a line, cells between '|': '@2027-01-04' is a date cell (shown DD.MM.YYYY),
'=46391' a number, anything else a text, nothing an empty cell. Lines starting with '#' say more:
'#sheet NAME' starts a sheet (the first one is 'Arkusz1' unless named), '#merge B5:B7' merges a range of
the sheet, '#1904' counts dates from 1904 (.xlsx only).
"""
import datetime
import sys

from openpyxl.utils.cell import range_boundaries


def parse(path):
    sheets, date1904 = [], False
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("#sheet "):
            sheets.append({"name": line[7:], "rows": [], "merges": []})
            continue
        if not sheets:
            sheets.append({"name": "Arkusz1", "rows": [], "merges": []})
        if line.startswith("#merge "):
            sheets[-1]["merges"].append(line[7:])
        elif line == "#1904":
            date1904 = True
        else:
            sheets[-1]["rows"].append(line.split("|") if line else [])
    for sheet in sheets:
        while sheet["rows"] and not sheet["rows"][-1]:
            sheet["rows"].pop()
    return sheets, date1904


def value(cell):
    if cell.startswith("@"):
        return datetime.date.fromisoformat(cell[1:])
    if cell.startswith("="):
        return float(cell[1:]) if "." in cell else int(cell[1:])
    return cell if cell else None


def write_xlsx(sheets, date1904, out):
    import openpyxl
    book = openpyxl.Workbook()
    if date1904:
        book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    book.remove(book.active)
    for sheet in sheets:
        ws = book.create_sheet(sheet["name"])
        for r, row in enumerate(sheet["rows"], start=1):
            for c, cell in enumerate(row, start=1):
                v = value(cell)
                if v is None:
                    continue
                ws.cell(row=r, column=c, value=v)
                if isinstance(v, datetime.date):
                    ws.cell(row=r, column=c).number_format = "DD.MM.YYYY"
        for merge in sheet["merges"]:
            ws.merge_cells(merge)
    book.save(out)


def write_ods(sheets, out):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell, CoveredTableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    for sheet in sheets:
        spans, covered = {}, set()
        for merge in sheet["merges"]:
            c1, r1, c2, r2 = range_boundaries(merge)
            spans[(r1, c1)] = (r2 - r1 + 1, c2 - c1 + 1)
            covered |= {(r, c) for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)} - {(r1, c1)}
        table = Table(name=sheet["name"])
        for r, row in enumerate(sheet["rows"], start=1):
            tr = TableRow()
            width = max([len(row)] + [c for (rr, c) in covered if rr == r])
            for c in range(1, width + 1):
                cell = row[c - 1] if c <= len(row) else ""
                if (r, c) in covered:
                    tr.addElement(CoveredTableCell())
                    continue
                v = value(cell)
                span = {}
                if (r, c) in spans:
                    span = {"numberrowsspanned": spans[(r, c)][0], "numbercolumnsspanned": spans[(r, c)][1]}
                if v is None:
                    tc = TableCell(**span)
                elif isinstance(v, datetime.date):
                    tc = TableCell(valuetype="date", datevalue=v.isoformat(), **span)
                    tc.addElement(P(text=v.strftime("%d.%m.%Y")))
                elif isinstance(v, (int, float)):
                    tc = TableCell(valuetype="float", value=str(v), **span)
                    tc.addElement(P(text=str(v)))
                else:
                    tc = TableCell(valuetype="string", **span)
                    tc.addElement(P(text=v))
                tr.addElement(tc)
            table.addElement(tr)
        doc.spreadsheet.addElement(table)
    doc.save(out)


def main():
    sheets, date1904 = parse(sys.argv[1])
    out = sys.argv[2]
    if out.endswith(".xlsx"):
        write_xlsx(sheets, date1904, out)
    else:
        write_ods(sheets, out)


main()
