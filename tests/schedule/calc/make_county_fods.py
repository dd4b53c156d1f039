"""Writes county.fods: a county's table of two weekly duties as LibreOffice keeps it in one XML file, with
a title merged over three columns, a sheet of text before it, each pharmacy merged over its seven days, the
days after the first and the phone line made by formulas (left for Calc to calculate)."""
head = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Uchwała"><table:table-row><table:table-cell office:value-type="string"><text:p>Uchwała nr 5/2027 Zarządu Powiatu</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Dyżury 2027">
'''
def s(t, extra=''): return f'<table:table-cell office:value-type="string"{extra}><text:p>{t}</text:p></table:table-cell>'
cov = '<table:covered-table-cell/>'
rows = []
rows.append('<table:table-row>' + s('Wykaz dyżurów aptek ogólnodostępnych w powiecie na rok 2027', ' table:number-columns-spanned="3" table:number-rows-spanned="1"') + cov + cov + '</table:table-row>')
rows.append('<table:table-row><table:table-cell/></table:table-row>')
rows.append('<table:table-row>' + s('Od') + s('Apteka') + s('Linia 3') + '</table:table-row>')
names = ['Apteka Pod Lwem', 'Apteka Zdrowie']
for i in range(14):
    r = 4 + i
    if i == 0:
        a = '<table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2027-01-04"><text:p>04.01.2027</text:p></table:table-cell>'
    else:
        a = f'<table:table-cell table:style-name="ce1" table:formula="of:=[.A{r-1}]+1"/>'
    if i % 7 == 0:
        b = s(names[i // 7], ' table:number-rows-spanned="7" table:number-columns-spanned="1"')
    else:
        b = cov
    c = '<table:table-cell table:formula="of:=&quot;tel. &quot;&amp;&quot;48 123 45 6&quot;&amp;[.D1]"/>' if i % 7 == 0 else '<table:table-cell/>'
    rows.append('<table:table-row>' + a + b + c + '</table:table-row>')
tail = '</table:table></office:spreadsheet></office:body></office:document>\n'
open('county.fods', 'w').write(head + '\n'.join(rows) + tail)
