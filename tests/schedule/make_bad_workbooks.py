"""Writes workbooks that must be refused, into the current folder.

not_a_workbook.xlsx   a CSV text named .xlsx
pdf.ods               a PDF's first bytes named .ods
zip_of_notes.xlsx     a ZIP package with no workbook in it
cut_short.xlsx        the first half of a real workbook
rows_1m.xlsx          a sheet of 1,000,000 rows (about 45 MB unpacked, 2 MB packed)
bomb.xlsx             a workbook whose sheet unpacks to 2 GB (2 MB packed)
lying_bomb.xlsx       the same, its directory claiming the sheet unpacks to 2 KB
no_header.ods         a sheet with dates and names but no header
encrypted.xlsx        the start of a compound file as Office keeps a workbook encrypted with a password: its
                      header and a directory naming the streams EncryptionInfo and EncryptedPackage
old.xls               the start of a compound file of the old binary format (a Workbook stream)
"""
import io
import struct
import zipfile
import zlib

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '</Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'officeDocument" Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Arkusz1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
SHEET_TAIL = '</sheetData></worksheet>'


def workbook(path, sheet_chunks):
    """A workbook whose sheet's text is the chunks one after another, deflated as it is made."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        with z.open("xl/worksheets/sheet1.xml", "w") as sheet:
            for chunk in sheet_chunks:
                sheet.write(chunk)


def rows(count):
    yield SHEET_HEAD.encode()
    yield b'<row r="1"><c r="A1" t="inlineStr"><is><t>Data</t></is></c></row>'
    batch = []
    for r in range(2, count + 1):
        batch.append('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (r, r, 46000 + r % 1000))
        if len(batch) == 10000:
            yield "".join(batch).encode()
            batch = []
    yield "".join(batch).encode()
    yield SHEET_TAIL.encode()


def blanks(total):
    yield SHEET_HEAD.encode()
    block = b" " * (1 << 24)
    for _ in range(total // len(block)):
        yield block
    yield SHEET_TAIL.encode()


def lie_about_sizes(path, part, claimed):
    """Makes the package's directory claim that a part unpacks to claimed bytes."""
    data = bytearray(open(path, "rb").read())
    name = part.encode()
    end = data.rfind(b"PK\x05\x06")
    at = struct.unpack_from("<I", data, end + 16)[0]
    while data[at:at + 4] == b"PK\x01\x02":
        name_length, extra, comment = struct.unpack_from("<HHH", data, at + 28)
        if data[at + 46:at + 46 + name_length] == name:
            struct.pack_into("<I", data, at + 24, claimed)
            local = struct.unpack_from("<I", data, at + 42)[0]
            if local != 0xFFFFFFFF:
                struct.pack_into("<I", data, local + 22, claimed)
        at += 46 + name_length + extra + comment
    open(path, "wb").write(bytes(data))


def compound_file(streams):
    """A compound file's header and one directory sector naming the streams (no data follows)."""
    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHH", header, 24, 0x3E, 3, 0xFFFE, 9)
    struct.pack_into("<H", header, 32, 6)
    struct.pack_into("<I", header, 48, 0)  # the directory's first sector
    directory = bytearray()
    for name in ["Root Entry"] + streams:
        entry = bytearray(128)
        encoded = (name + "\0").encode("utf-16-le")
        entry[0:len(encoded)] = encoded
        struct.pack_into("<HB", entry, 64, len(encoded), 5 if name == "Root Entry" else 2)
        directory += entry
    directory += bytes(512 - len(directory) % 512)
    return bytes(header) + bytes(directory)


def main():
    open("encrypted.xlsx", "wb").write(compound_file(["EncryptionInfo", "EncryptedPackage"]))
    open("old.xls", "wb").write(compound_file(["Workbook"]))
    open("not_a_workbook.xlsx", "w").write("Data;Apteka\r\n04.01.2027;Pod Lwem\r\n")
    open("pdf.ods", "wb").write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n")
    with zipfile.ZipFile("zip_of_notes.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("notatki.txt", "Dyżury na styczeń\n")
    workbook("whole.xlsx", [SHEET_HEAD.encode(), b'<row r="1"><c r="A1"><v>1</v></c></row>', SHEET_TAIL.encode()])
    whole = open("whole.xlsx", "rb").read()
    open("cut_short.xlsx", "wb").write(whole[:len(whole) // 2])
    workbook("rows_1m.xlsx", rows(1000000))
    # Just below the 2 GB that the ZIP format takes without its 64-bit extension.
    workbook("bomb.xlsx", blanks((2 << 30) - (1 << 24) - 4096))
    open("lying_bomb.xlsx", "wb").write(open("bomb.xlsx", "rb").read())
    lie_about_sizes("lying_bomb.xlsx", "xl/worksheets/sheet1.xml", 2048)
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    table = Table(name="Styczeń")
    for day, name in (("2027-01-04", "Pod Lwem"), ("2027-01-05", "Zdrowie")):
        tr = TableRow()
        date = TableCell(valuetype="date", datevalue=day)
        date.addElement(P(text=day))
        text = TableCell(valuetype="string")
        text.addElement(P(text=name))
        tr.addElement(date)
        tr.addElement(text)
        table.addElement(tr)
    doc.spreadsheet.addElement(table)
    doc.save("no_header.ods")


main()
