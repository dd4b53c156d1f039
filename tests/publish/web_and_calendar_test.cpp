// The web page read by html5lib and html.parser, the calendar by Python's icalendar: readers that did not
// write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "publish/calendar_export.h"
#include "publish/schedule_html.h"
#include "publish_fixture.h"
#include "readers.h"
#include "support/temp_dir.h"
#include "sys/calendar_date.h"

namespace publish {
namespace {

using publish_test::day;
using publish_test::makeRoster;
using publish_test::readWithPython;
using publish_test::records;

// Names that must come out intact and harmless: markup, entities, iCalendar's separators, and the PC
// glyph bytes of code page 852 (0x0A and 0x0D are the glyphs ◙ and ♪ on the board, not line ends).
const std::string kAwkward1 = "APTEKA <B>&amp; \"SYN\"";
// The semicolon, the comma and the backslash have a meaning of their own in iCalendar text, so
// each must come out escaped there.
const std::string kAwkward2 = "ZDRÓJ; SP. Z O.O., C:\\X 'X'";
const std::string kAwkward3 = std::string("ŻÓŁW\x0A") + "NOWA\x0DLINIA";

// The calendar file, or an empty one with the failure recorded.
std::string calendarText(const std::vector<PublishedDuty>& duties, std::time_t stampUtc) {
    // An ASSERT macro returns without a value and cannot stand in a function that returns a
    // string. The failure is therefore only recorded, and the caller goes on with an empty text.
    auto ics = renderCalendar(duties, stampUtc);
    EXPECT_TRUE(ics.ok()) << (ics.ok() ? std::string() : ics.error().reason);
    return ics.ok() ? *ics : std::string();
}

class WebAndCalendarTest : public ::testing::Test {
  protected:
    // Returns the full path, because the reader script gets the file as an argument and opens it
    // in a process of its own.
    std::string write(const std::string& name, const std::string& bytes) {
        dir_.write(name, bytes);
        return dir_.path() + "/" + name;
    }
    testing_support::TempDir dir_;
};

// Duties on 1, 3 and 5 March 2027. The days between them have none of their own, so the tests can
// see how far a duty reaches.
std::unique_ptr<roster::DutyCollection> awkwardRoster() {
    auto roster = makeRoster({{1, 3, 2027, {"APTEKA POD ORŁEM"}}, {3, 3, 2027, {kAwkward1, kAwkward2}}});
    // The glyph bytes go in as code page 852 bytes, as an old roster file can hold them.
    auto record = std::make_unique<roster::DutyRecord>();
    record->setDate({5, 3, 2027});
    record->Line1.setText(text::utf8ToCp852("ŻÓŁW") + "\x0A" + "NOWA\x0D" + "LINIA");
    roster->insert(std::move(record));
    return roster;
}

TEST_F(WebAndCalendarTest, ThePageIsCleanHtml5InPolishWithARowPerDay) {
    auto duties = publishedDuties(*awkwardRoster());
    auto holidays = [](Day d) -> std::optional<std::string> {
        if (d == day(2, 3, 2027)) return "Święto <próbne>";
        return std::nullopt;
    };
    Schedule s = makeSchedule(duties, day(1, 3, 2027), day(7, 3, 2027), holidays);
    auto read = readWithPython("read_html.py", write("s.html", renderScheduleHtml(s)));
    ASSERT_EQ(read.status, 0) << read.out;
    auto rows = records(read.out);
    ASSERT_EQ(rows.size(), 3u + 1 + 7) << read.out;
    EXPECT_EQ(rows[0][0], "lang=pl");
    EXPECT_EQ(rows[1][0], "title=Dyżury aptek — od 01.03.2027 do 07.03.2027");
    EXPECT_EQ(rows[2][0], "external=0");
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Data", "Dzień", "Apteka dyżurująca"}));
    const std::vector<std::vector<std::string>> expected = {
        {"01.03.2027", "poniedziałek", "APTEKA POD ORŁEM"},
        {"02.03.2027", "wtorekŚwięto <próbne>", "APTEKA POD ORŁEM"},
        {"03.03.2027", "środa", kAwkward1 + "\\n" + kAwkward2},
        {"04.03.2027", "czwartek", kAwkward1 + "\\n" + kAwkward2},
        {"05.03.2027", "piątek", "ŻÓŁW◙NOWA♪LINIA"},
        // The last duty lasts the roster's period, two days, and nothing is known after it.
        {"06.03.2027", "sobota", "ŻÓŁW◙NOWA♪LINIA"},
        {"07.03.2027", "niedziela", "—"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[4 + i], expected[i]) << i;
}

TEST_F(WebAndCalendarTest, ThePageMarksWeekendsAndHolidaysForPrintAndPhone) {
    // 3 March 2027 is a Wednesday, so its mark can only come from the holiday function, while 6
    // March is a Saturday and gets its mark with no holiday named.
    auto duties = publishedDuties(*makeRoster({{1, 3, 2027, {"A"}}}));
    auto holidays = [](Day d) -> std::optional<std::string> {
        return d == day(3, 3, 2027) ? std::optional<std::string>("Ś") : std::nullopt;
    };
    std::string html = renderScheduleHtml(makeSchedule(duties, day(1, 3, 2027), day(7, 3, 2027), holidays));
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"swieto\"><td class=\"data\"><time datetime=\"2027-03-03\">"),
              std::string::npos);
    EXPECT_NE(html.find("<tr class=\"wolny\"><td class=\"data\"><time datetime=\"2027-03-06\">"),
              std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// Each pharmacy of a day its own block, its name whole, its address and phone under it; at a phone's
// width the table's rows become blocks with the pharmacies across the whole width.
TEST_F(WebAndCalendarTest, ThePageGivesEachPharmacyItsAddressAndPhoneOneUnderAnother) {
    PharmacyFacts facts;
    facts.details.set(text::utf8ToCp852("APTEKA POD ORŁEM"),
                      {text::utf8ToCp852("ul. Źródlana 5"), "12 345 67 89", ""});
    facts.details.set("APTEKA B", {"", "600 100 200", ""});
    facts.listed = {"APTEKA C"};
    facts.dutyHours = "20:00–8:00 <w dni robocze>";
    auto duties = publishedDuties(*makeRoster(
        {{1, 3, 2027, {"APTEKA POD ORŁEM"}}, {2, 3, 2027, {"APTEKA B", "APTEKA C", "UL. KRÓTKA 1"}}}));
    const std::string html =
        renderScheduleHtml(makeSchedule(duties, day(1, 3, 2027), day(2, 3, 2027), nullptr, facts));
    auto read = readWithPython("read_html.py", write("d.html", html));
    ASSERT_EQ(read.status, 0) << read.out;
    auto rows = records(read.out);
    ASSERT_EQ(rows.size(), 3u + 1 + 2) << read.out;
    EXPECT_EQ(rows[4][2], "APTEKA POD ORŁEM\\nul. Źródlana 5, tel. 12 345 67 89");
    EXPECT_EQ(rows[5][2], "APTEKA B\\ntel. 600 100 200\\nAPTEKA C\\nUL. KRÓTKA 1");
    EXPECT_NE(html.find("<td><div class=\"apteka\"><span class=\"nazwa\">APTEKA B</span><br><span "
                        "class=\"adres\">tel. 600 100 200</span></div><div class=\"apteka\"><span "
                        "class=\"nazwa\">APTEKA C</span><br>UL. KRÓTKA 1</div></td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<p class=\"godziny\">Godziny dyżuru: 20:00–8:00 &lt;w dni robocze&gt;</p>"),
              std::string::npos);
    const std::size_t phone = html.find("@media (max-width: 30em)");
    ASSERT_NE(phone, std::string::npos);
    const std::string narrow = html.substr(phone, html.find("\n}", phone) - phone);
    EXPECT_NE(narrow.find("table, thead, tbody, tr, td { display: block;"), std::string::npos) << narrow;
    EXPECT_NE(
        html.find(
            ".nazwa { font-weight: bold; overflow-wrap: normal; word-break: keep-all; hyphens: none; }"),
        std::string::npos);
}

TEST_F(WebAndCalendarTest, TheCalendarHasAnAllDayEventPerDutyWithItsLines) {
    auto duties = publishedDuties(*awkwardRoster());
    std::string ics = calendarText(duties, 1800000000);
    auto read = readWithPython("read_calendar.py", write("r.ics", ics));
    ASSERT_EQ(read.status, 0) << read.out;
    auto rows = records(read.out);
    ASSERT_EQ(rows.size(), 4u) << read.out;
    EXPECT_EQ(rows[0][0], "2.0");
    auto escaped = [](const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    };
    // Known to no list, the first line is the pharmacy and the second goes with it.
    const std::vector<std::vector<std::string>> expected = {
        {"20270301", "2027-03-01", "2027-03-03", "Dyżur: APTEKA POD ORŁEM", "", "TRANSPARENT"},
        {"20270303", "2027-03-03", "2027-03-05", "Dyżur: " + escaped(kAwkward1), escaped(kAwkward2),
         "TRANSPARENT"},
        // The last duty: one period of the roster, two days.
        {"20270305", "2027-03-05", "2027-03-07", "Dyżur: ŻÓŁW◙NOWA♪LINIA", "", "TRANSPARENT"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> row = rows[1 + i];
        ASSERT_EQ(row.size(), 6u);
        EXPECT_TRUE(std::regex_match(row[0], std::regex("dyzur-" + expected[i][0] + "-[0-9a-f]{16}@dyzury")))
            << row[0];
        row[0] = expected[i][0];
        EXPECT_EQ(row, expected[i]) << i;
    }

    // Escaped by the format's rules. (A backslash before N is escaped too, but Python's reader turns
    // that pair into a line break, so the names above avoid it.)
    EXPECT_NE(ics.find("ZDRÓJ\\; SP. Z O.O.\\, C:\\\\X"), std::string::npos) << ics;

    // Folded as the format wants: no line over 75 octets, CR LF line ends.
    std::size_t start = 0, end;
    while ((end = ics.find("\r\n", start)) != std::string::npos) {
        EXPECT_LE(end - start, 75u) << ics.substr(start, end - start);
        start = end + 2;
    }
    EXPECT_EQ(start, ics.size());
}

TEST_F(WebAndCalendarTest, LongPolishSummariesFoldBetweenCharacters) {
    std::string polish;
    for (int i = 0; i < 40; ++i) polish += "Ż";
    auto duties = publishedDuties(*makeRoster({{1, 1, 2027, {polish, polish, polish, polish}}}));
    auto read = readWithPython("read_calendar.py", write("p.ics", calendarText(duties, 0)));
    ASSERT_EQ(read.status, 0) << read.out;
    auto rows = records(read.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][3], "Dyżur: " + polish);
    EXPECT_EQ(rows[1][4], polish + "\\n" + polish + "\\n" + polish);
}

// The UIDs stay from one export to the next, whatever the duty names now; they differ between the
// exports of two pharmacies, and between one pharmacy's calendar of all duties and of one pharmacy's.
TEST_F(WebAndCalendarTest, TheSameRosterGivesTheSameUidsAndAnEditedDutyKeepsItsUid) {
    const auto roster = publishedDuties(*makeRoster({{1, 3, 2027, {"A"}}, {8, 3, 2027, {"B"}}}));
    const auto edited = publishedDuties(*makeRoster({{1, 3, 2027, {"C"}}, {8, 3, 2027, {"B"}}}));
    int files = 0;
    auto uids = [&](const std::vector<PublishedDuty>& duties, std::time_t stamp, const char* exporter,
                    const std::optional<std::string>& pharmacy) {
        const CalendarFilter choice{std::nullopt, std::nullopt, pharmacy};
        auto ics = renderCalendar(duties, stamp, choice, CalendarSource{{}, exporter});
        EXPECT_TRUE(ics.ok());
        auto read = readWithPython("read_calendar.py", write(std::to_string(++files) + ".ics", *ics));
        std::vector<std::string> out;
        for (auto& row : records(read.out))
            if (row.size() > 2) out.push_back(row[0]);
        return out;
    };
    const auto first = uids(roster, 0, "APTEKA POD ORŁEM", std::nullopt);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].starts_with("dyzur-20270301-")) << first[0];
    EXPECT_TRUE(first[1].starts_with("dyzur-20270308-")) << first[1];
    EXPECT_EQ(uids(edited, 99, "APTEKA POD ORŁEM", std::nullopt), first);
    EXPECT_EQ(uids(roster, 99, "apteka pod orłem", std::nullopt), first) << "the name in any letter case";
    const auto other = uids(roster, 0, "APTEKA ŻÓŁTA", std::nullopt);
    const auto ofB = uids(roster, 0, "APTEKA POD ORŁEM", "B");
    ASSERT_EQ(other.size(), 2u);
    ASSERT_EQ(ofB.size(), 2u);  // renderCalendar writes the duties it is given, chosen or not
    EXPECT_NE(other[0], first[0]);
    EXPECT_NE(other[1], first[1]);
    EXPECT_NE(ofB[1], first[1]);
    EXPECT_EQ(uids(roster, 5, "APTEKA POD ORŁEM", "b"), ofB);
}

// With the folder's facts: the pharmacies' names in the summary, their addresses as the location, their
// phones and the duty's hours in the description; the calendar named for its pharmacy; with the duty's
// hours set, each duty from the change hour of its first day to that of the day after its last, in
// Warsaw's time, winter and summer, the zone given in the file.
TEST_F(WebAndCalendarTest, TheCalendarCarriesAddressesPhonesAndTheDutysHoursInWarsawsTime) {
    CalendarSource source;
    source.exporter = "APTEKA POD ORŁEM";
    source.facts.details.set(text::utf8ToCp852("APTEKA POD ORŁEM"),
                             {text::utf8ToCp852("ul. Źródlana 5, Kraków"), "12 345 67 89", ""});
    source.facts.details.set("APTEKA B", {"Rynek 2", "", ""});
    source.facts.listed = {"APTEKA C"};
    source.facts.dutyHours = "20:00–8:00";
    source.facts.changeHour = shared::ChangeHour{8, 30};
    const auto duties = publishedDuties(*makeRoster({{22, 3, 2027, {"APTEKA POD ORŁEM"}},
                                                     {29, 3, 2027, {"APTEKA B", "APTEKA C", "UL. KRÓTKA 1"}},
                                                     {5, 4, 2027, {"APTEKA POD ORŁEM"}}}));
    const CalendarFilter all;
    auto ics = renderCalendar(duties, 0, all, source);
    ASSERT_TRUE(ics.ok());
    auto read = readWithPython("read_calendar_details.py", write("d.ics", *ics));
    ASSERT_EQ(read.status, 0) << read.out;
    auto rows = records(read.out);
    ASSERT_EQ(rows.size(), 4u) << read.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Dyżury aptek", "Europe/Warsaw"}));
    auto withoutUid = [](std::vector<std::string> row) {
        row.erase(row.begin());
        return row;
    };
    // The clocks move on 28 March 2027: the second duty starts in winter time and ends in summer time.
    EXPECT_EQ(withoutUid(rows[1]),
              (std::vector<std::string>{"2027-03-22T08:30:00+01:00", "2027-03-29T08:30:00+02:00",
                                        "Europe/Warsaw", "Dyżur: APTEKA POD ORŁEM", "ul. Źródlana 5, Kraków",
                                        "tel. 12 345 67 89\\nGodziny dyżuru: 20:00–8:00"}));
    EXPECT_EQ(withoutUid(rows[2]),
              (std::vector<std::string>{"2027-03-29T08:30:00+02:00", "2027-04-05T08:30:00+02:00",
                                        "Europe/Warsaw", "Dyżur: APTEKA B / APTEKA C", "APTEKA B: Rynek 2",
                                        "APTEKA C:\\nUL. KRÓTKA 1\\nGodziny dyżuru: 20:00–8:00"}));

    // Without the duty's hours the events are whole days and the file has no zone.
    source.facts.changeHour.reset();
    const CalendarFilter one{std::nullopt, std::nullopt, std::string("apteka pod orłem")};
    ics = renderCalendar(duties, 0, one, source);
    ASSERT_TRUE(ics.ok());
    read = readWithPython("read_calendar_details.py", write("w.ics", *ics));
    rows = records(read.out);
    ASSERT_EQ(rows.size(), 4u) << read.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Dyżury aptek — apteka pod orłem", ""}));
    EXPECT_EQ(rows[1][1], "2027-03-22");
    EXPECT_EQ(rows[1][2], "2027-03-29");
    EXPECT_EQ(rows[1][3], "");
}

// The calendar written straight from the roster in pieces, for a roster of many pieces' worth, is the
// file renderCalendar makes of the published duties: every choice of days and pharmacy, an impossible
// date skipped without ending the duty before it, an own duty with its text.
TEST_F(WebAndCalendarTest, TheCalendarWrittenInPiecesIsTheWholeOne) {
    std::vector<publish_test::PlannedDuty> planned;
    for (int i = 0; i < 3000; ++i) {
        const sys::Date d = toDate(day(1, 1, 2020) + std::chrono::days{i});
        planned.push_back({d.day,
                           d.month,
                           d.year,
                           {i % 7 == 0 ? "DYŻUR WŁASNY" : "APTEKA NR " + std::to_string(i % 5),
                            i % 3 == 0 ? "ul. Długa " + std::to_string(i) : ""}});
    }
    planned.push_back({31, 4, 2021, {"NIEMOŻLIWA"}});
    auto roster = makeRoster(planned);
    const std::vector<std::string> own = {text::utf8ToCp852("APTEKA WŁASNA"), "RYNEK 1", "", ""};
    const std::vector<PublishedDuty> all = publishedDuties(*roster, own);
    ASSERT_EQ(all.size(), 3000u);
    const CalendarFilter choices[] = {
        {},
        {day(1, 3, 2021), day(30, 4, 2021), std::nullopt},
        {std::nullopt, std::nullopt, std::string("apteka nr 3")},
        {std::nullopt, day(1, 1, 2021), std::string("DYŻUR WŁASNY")},
    };
    for (const CalendarFilter& choice : choices) {
        std::vector<PublishedDuty> chosen;
        for (const PublishedDuty& duty : all) {
            const bool inDays =
                (!choice.from || duty.last >= *choice.from) && (!choice.to || duty.start <= *choice.to);
            if (inDays && chosenForCalendar(duty, choice)) chosen.push_back(duty);
        }
        auto count = calendarDutyCount(*roster, own, choice);
        ASSERT_TRUE(count.ok());
        EXPECT_EQ(*count, chosen.size());
        const std::string path = write("k.ics", "");
        ASSERT_TRUE(writeCalendarFile(path, *roster, own, choice, 1800000000).ok());
        auto rendered = renderCalendar(chosen, 1800000000, choice);
        ASSERT_TRUE(rendered.ok());
        const std::string& whole = *rendered;
        EXPECT_GT(whole.size(), chosen.size() * 100);
        EXPECT_TRUE(dir_.read("k.ics") == whole) << dir_.read("k.ics").size() << " " << whole.size();
    }
}

// A duty past the last year the program publishes, met in the middle of the written pieces, gives the
// write up: the old calendar stays and no temporary file is left; a choice of days without it is written.
TEST_F(WebAndCalendarTest, ACalendarWithADayPastTheLastYearLeavesTheOldFile) {
    std::vector<publish_test::PlannedDuty> planned;
    for (int i = 0; i < 2000; ++i) {
        const sys::Date d = toDate(day(1, 1, 2020) + std::chrono::days{i});
        planned.push_back({d.day, d.month, d.year, {"APTEKA NR " + std::to_string(i % 5)}});
    }
    planned.push_back({1, 1, sys::kLastYear + 1, {"APTEKA ZA DALEKO"}});
    auto roster = makeRoster(planned);
    const std::string path = write("k.ics", "stary kalendarz");
    const sys::Status refused = writeCalendarFile(path, *roster, {}, CalendarFilter{}, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().reason.find(std::to_string(sys::kLastYear)), std::string::npos)
        << refused.error().reason;
    EXPECT_EQ(dir_.read("k.ics"), "stary kalendarz");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1) << "no temporary file";
    const CalendarFilter before{std::nullopt, day(31, 12, 2024), std::nullopt};
    ASSERT_TRUE(writeCalendarFile(path, *roster, {}, before, 0).ok());
    EXPECT_NE(dir_.read("k.ics"), "stary kalendarz");
}

TEST(PharmacyFilterTest, ADutyNamesAPharmacyByALineOrByATwoLinePair) {
    const std::string longName =
        "APTEKA POD WEZWANIEM ŚWIĘTEGO ŁUKASZA EW"
        "ANGELISTY";
    // substr counts bytes. The first 41 are 38 characters, as Ś, Ę and Ł take two bytes each, so
    // the cut falls after the blank behind ŁUKASZA and the second line is EWANGELISTY.
    auto duties = publishedDuties(*makeRoster({
        {1, 3, 2027, {"APTEKA A", "APTEKA B"}},
        {2, 3, 2027, {longName.substr(0, 41), longName.substr(41)}},
        {3, 3, 2027, {"APTEKA AB"}},
    }));
    struct Case {
        // An index into the duties, counted from 0, and not a day: 2 is the duty of 3 March.
        std::size_t duty;
        std::string name;
        bool names;
    };
    // A name must equal a whole line or the joined pair, without regard to case, Polish letters
    // included. APTEKA alone does not match APTEKA A, nor does APTEKA A match APTEKA AB, and an
    // empty name matches no duty here.
    const Case cases[] = {
        {0, "APTEKA A", true},
        {0, "apteka b", true},
        {0, "APTEKA", false},
        {2, "APTEKA A", false},
        {1, "APTEKA POD WEZWANIEM ŚWIĘTEGO ŁUKASZA EWANGELISTY", true},
        {1, "apteka pod wezwaniem świętego łukasza ewangelisty", true},
        {0, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dutyNamesPharmacy(duties[c.duty], c.name), c.names) << c.name;
}

TEST(PharmacyFilterTest, AnOwnDutyIsNamedByItsTextAndByTheMarker) {
    // The roster holds only the marker text for the first duty. The name of the own pharmacy comes
    // from the second argument, in code page 852, so that duty answers to both names and the
    // second duty to neither.
    auto duties = publishedDuties(*makeRoster({{1, 3, 2027, {"DYŻUR WŁASNY"}}, {2, 3, 2027, {"APTEKA B"}}}),
                                  {text::utf8ToCp852("APTEKA CENTRALNA"), "", "", ""});
    EXPECT_TRUE(dutyNamesPharmacy(duties[0], "apteka centralna"));
    EXPECT_TRUE(dutyNamesPharmacy(duties[0], "dyżur własny"));
    EXPECT_FALSE(dutyNamesPharmacy(duties[1], "DYŻUR WŁASNY"));
}

}  // namespace
}  // namespace publish
