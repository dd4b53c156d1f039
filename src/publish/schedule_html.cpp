#include "publish/schedule_html.h"

#include <cstdio>

namespace publish {

namespace {

constexpr std::string_view kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; margin: 1em auto; max-width: 48em;
       padding: 0 0.5em; color: #000; background: #fff; }
h1 { font-size: 1.4em; text-align: center; }
p.godziny { text-align: center; }
table { width: 100%; border-collapse: collapse; }
th, td { border: 1px solid #666; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
thead th { background: #ccc; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; break-inside: avoid; }
tr.wolny td { background: #eee; }
tr.swieto td { background: #ddd; }
tr.wolny td.data, tr.wolny td.dzien, tr.swieto td.data, tr.swieto td.dzien { font-weight: bold; }
.nazwa-swieta { display: block; font-size: 0.8em; font-weight: normal; }
td.data { white-space: nowrap; }
.apteka + .apteka { margin-top: 0.4em; }
.nazwa { font-weight: bold; overflow-wrap: normal; word-break: keep-all; hyphens: none; }
.adres { font-size: 0.85em; }
@media (max-width: 30em) {
  body { font-size: 0.9em; }
  th, td { padding: 0.2em 0.25em; }
  /* At a phone's width each day is a block: its date and weekday on one line, the pharmacies under it
     across the whole width, one under another, so a name wraps only between its words. */
  table, thead, tbody, tr, td { display: block; width: auto; }
  thead { position: absolute; left: -9999px; }
  tr { border: 1px solid #666; margin-bottom: 0.4em; }
  td { border: none; }
  td.data, td.dzien { display: inline-block; }
  .nazwa-swieta { display: inline; margin-left: 0.4em; }
}
@media print {
  body { max-width: none; margin: 0; font-size: 10pt; }
  tr.wolny td, tr.swieto td, thead th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// Year first and zero-padded, as the datetime attribute needs it: 5 March 2027 gives 2027-03-05.
std::string isoDate(Day d) {
    sys::Date date = toDate(d);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

}  // namespace

// Going byte by byte does not harm UTF-8: the bytes of a multi-byte character are all 0x80 or
// above, so none equals a replaced character. Apply it once to a text; a second pass would escape
// the ampersands written by the first.
std::string escapeHtml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string renderScheduleHtml(const Schedule& schedule) {
    std::string html;
    html.reserve(512 + schedule.rows.size() * 160);
    html += "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + escapeHtml(schedule.title) + "</title>\n<style>";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<h1>" + escapeHtml(schedule.title) + "</h1>\n";
    if (!schedule.dutyHours.empty())
        html += "<p class=\"godziny\">Godziny dyżuru: " + escapeHtml(schedule.dutyHours) + "</p>\n";
    html +=
        "<table>\n<thead><tr><th scope=\"col\">Data</th><th scope=\"col\">Dzień</th>"
        "<th scope=\"col\">Apteka dyżurująca</th></tr></thead>\n<tbody>\n";
    for (const ScheduleRow& row : schedule.rows) {
        html += row.holiday ? "<tr class=\"swieto\">" : row.weekend ? "<tr class=\"wolny\">" : "<tr>";
        html += "<td class=\"data\"><time datetime=\"" + isoDate(row.day) + "\">" + dateText(row.day) +
                "</time></td>";
        html += "<td class=\"dzien\">";
        html += weekdayName(row.day);
        if (row.holiday) html += "<span class=\"nazwa-swieta\">" + escapeHtml(*row.holiday) + "</span>";
        html += "</td><td>";
        if (row.pharmacies && !row.pharmacies->empty()) {
            // Each pharmacy a block of its own: its name, the lines that go with it, its address and phone.
            for (const NamedPharmacy& pharmacy : *row.pharmacies) {
                html +=
                    "<div class=\"apteka\"><span class=\"nazwa\">" + escapeHtml(pharmacy.name) + "</span>";
                for (const std::string& line : pharmacy.moreLines) html += "<br>" + escapeHtml(line);
                if (const std::string details = pharmacyDetailsLine(pharmacy); !details.empty())
                    html += "<br><span class=\"adres\">" + escapeHtml(details) + "</span>";
                html += "</div>";
            }
        } else {
            html += "—";
        }
        html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

}  // namespace publish
