// The PDFs read back by poppler's tools, which did not write them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "publish/door_notice.h"
#include "publish/schedule_pdf.h"
#include "publish_fixture.h"
#include "readers.h"
#include "support/temp_dir.h"

namespace publish {
namespace {

using publish_test::day;
using publish_test::makeRoster;
using publish_test::runTool;

class PdfOutputTest : public ::testing::Test {
  protected:
    // Writes the bytes, checks the file is a PDF of A4 pages with every font embedded, and gives its text.
    std::string checkedText(const std::string& name, const sys::Result<std::string>& pdf, int pages = -1) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
        // The early return below keeps a failed result from being dereferenced. The error reason
        // is in CP852 and is converted for the message.
        EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : text::cp852ToUtf8(pdf.error().reason));
        if (!pdf.ok()) return {};
        dir_.write(name, *pdf);
        const std::string path = dir_.path() + "/" + name;

        auto info = runTool({"pdfinfo", path});
        EXPECT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
        // The default of -1 skips the page count. The newline in the pattern ends the number, so
        // an expected 1 does not match 12.
        if (pages > 0) {
            EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +" + std::to_string(pages) + "\n")))
                << info.out;
        }

        auto fonts = runTool({"pdffonts", path});
        EXPECT_EQ(fonts.status, 0) << fonts.out;
        EXPECT_NE(fonts.out.find("DejaVuSans"), std::string::npos) << fonts.out;
        // Every font row says "yes" in the emb column (the first of the yes/no columns).
        std::istringstream rows(fonts.out);
        std::string row;
        // Counted so that a listing without a matching row fails instead of passing with nothing
        // checked.
        int fontRows = 0;
        while (std::getline(rows, row)) {
            if (row.find("DejaVu") == std::string::npos) continue;
            ++fontRows;
            // The pattern wants "yes" followed by two more yes/no columns. A row with "no yes yes
            // 12 0" does not match, because its first "yes" has just one such column after it.
            EXPECT_TRUE(std::regex_search(row, std::regex(R"(\s(yes)\s+(yes|no)\s+(yes|no)\s)"))) << row;
        }
        EXPECT_GT(fontRows, 0);

        auto text = runTool({"pdftotext", "-layout", path, "-"});
        EXPECT_EQ(text.status, 0);
        return text.out;
    }

    // A line of text as poppler finds it on the page: its words, and its box in points from the page's top
    // left corner.
    struct PdfLine {
        int page = 0;
        std::string text;
        double top = 0, bottom = 0, left = 0, right = 0;
        // The size of its font in points: the box holds DejaVu Sans's ascent and descent, 1.164 of it.
        double sizePt() const { return (bottom - top) / kBoxPerPoint; }
    };
    static constexpr double kBoxPerPoint = 1.164;

    std::vector<PdfLine> pdfLines(const std::string& name) {
        auto read = publish_test::readWithPython("read_pdf_lines.py", dir_.path() + "/" + name);
        EXPECT_EQ(read.status, 0) << read.out;
        std::vector<PdfLine> lines;
        for (const auto& fields : publish_test::records(read.out)) {
            if (fields.size() != 6) continue;
            lines.push_back({std::stoi(fields[0]), fields[1], std::stod(fields[2]), std::stod(fields[3]),
                             std::stod(fields[4]), std::stod(fields[5])});
        }
        return lines;
    }

    // Renders page 1 as a small PNG at 60 dpi for viewing. With -singlefile, pdftoppm adds .png to
    // the name but no page number. The PDF must already have been written by checkedText() under
    // the same name.
    void keepFirstPage(const std::string& name, const std::string& artifact) {
        auto png = runTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile",
                            dir_.path() + "/" + name, publish_test::artifactDir() + "/" + artifact});
        EXPECT_EQ(png.status, 0) << png.out;
    }

    testing_support::TempDir dir_;
};

// The folder's facts for the notices: pharmacies of the list, some with an address and phone.
PharmacyFacts noticeFacts() {
    PharmacyFacts facts;
    auto add = [&](const char* name, const char* address, const char* phone) {
        facts.listed.push_back(text::utf8ToCp852(name));
        if (*address || *phone)
            facts.details.set(text::utf8ToCp852(name),
                              {text::utf8ToCp852(address), text::utf8ToCp852(phone), ""});
    };
    add("APTEKA POD ORŁEM", "ul. Źródlana 5, 30-001 Kraków", "12 345 67 89");
    add("APTEKA ŚWIĘTEGO ŁUKASZA", "os. Złotego Wieku 12", "12 600 70 80");
    add("APTEKA <ZDRÓJ> & SYN", "Rynek Główny 1", "");
    add("APTEKA GĘŚ", "", "");
    add("APTEKA PIĄTA", "ul. Piąta 5", "tel. 12 555 55 55");
    add("APTEKA NR 1", "ul. Pierwsza 1", "12 111 11 11");
    facts.dutyHours = "20:00–8:00, w niedziele i święta 8:00–8:00";
    return facts;
}

// The line that holds the text, or an empty one (its text then empty) when none does.
template <class Lines>
auto lineWith(const Lines& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.text.find(text) != std::string::npos) return line;
    return typename Lines::value_type{};
}

TEST_F(PdfOutputTest, DoorNoticeIsReadableFromTheStreetAndFillsItsPage) {
    auto roster = makeRoster({
        {8, 3, 2027, {"APTEKA NR 1"}},
        {15, 3, 2027, {"APTEKA POD ORŁEM"}},
        {22, 3, 2027, {"APTEKA ŚWIĘTEGO ŁUKASZA"}},
        {29, 3, 2027, {"APTEKA <ZDRÓJ> & SYN"}},
        {5, 4, 2027, {"APTEKA GĘŚ"}},
    });
    auto notice = doorNoticeFor(*roster, {}, day(17, 3, 2027), noticeFacts());
    ASSERT_TRUE(notice.ok());
    auto drawn = drawDoorNotice(*notice);
    ASSERT_TRUE(drawn.ok());
    std::string text = checkedText("d.pdf", drawn->pdf, 1);
    EXPECT_EQ(text.find("APTEKA NR 1"), std::string::npos) << text;
    const auto lines = pdfLines("d.pdf");
    std::string all;
    for (const auto& line : lines) all += line.text + "\n";

    struct Seen {
        const char* text;
        double leastPt;
    };
    const Seen seen[] = {
        {"APTEKA DYŻURUJĄCA", 28},
        {"ORŁEM", kNoticeNamePt},
        {"ul. Źródlana 5, 30-001 Kraków", kNoticeDetailsPt},
        {"tel. 12 345 67 89", kNoticeDetailsPt},
        {"od poniedziałku 15 marca", 24},
        {"Godziny dyżuru: 20:00–8:00", 24},
        {"Następne dyżury", kNoticeNextPt},
        {"od poniedziałku 22 marca", kNoticeNextPt},
        {"APTEKA ŚWIĘTEGO ŁUKASZA, os. Złotego", kNoticeNextPt},
        {"tel. 12 600 70 80", kNoticeNextPt},
        {"od poniedziałku 29 marca", kNoticeNextPt},
        {"APTEKA <ZDRÓJ> & SYN, Rynek Główny 1", kNoticeNextPt},
    };
    for (const Seen& s : seen) {
        const auto line = lineWith(lines, s.text);
        ASSERT_FALSE(line.text.empty()) << s.text << "\n" << all;
        EXPECT_GE(line.sizePt(), s.leastPt - 0.5) << s.text;
    }
    EXPECT_GE(drawn->nameSizePt, kNoticeNamePt);
    // As many of the three after it as the page holds at 18 pt or more.
    EXPECT_GE(drawn->nextDutiesShown, 2u);
    // Filled from top to bottom: the last line ends in the page's lowest sixth (A4 is 842 pt high).
    double lowest = 0;
    for (const auto& line : lines) lowest = std::max(lowest, line.bottom);
    EXPECT_GT(lowest, 842.0 * 5 / 6) << all;
    EXPECT_LT(lowest, 842.0) << all;
    // Those shown, each once.
    EXPECT_EQ(missingDetails(*notice, 3),
              (std::vector<std::string>{"brak telefonu apteki APTEKA <ZDRÓJ> & SYN",
                                        "brak adresu i telefonu apteki APTEKA GĘŚ"}));
    EXPECT_EQ(missingDetails(*notice, 1), std::vector<std::string>{});
    keepFirstPage("d.pdf", "door_notice");
}

TEST_F(PdfOutputTest, DoorNoticeOfSeveralPharmaciesSaysSoAndGivesEachItsDetails) {
    auto roster =
        makeRoster({{15, 3, 2027, {"APTEKA POD ORŁEM", "APTEKA PIĄTA"}}, {16, 3, 2027, {"APTEKA GĘŚ"}}});
    auto notice = doorNoticeFor(*roster, {}, day(15, 3, 2027), noticeFacts());
    ASSERT_TRUE(notice.ok());
    auto drawn = drawDoorNotice(*notice);
    ASSERT_TRUE(drawn.ok());
    const std::string text = checkedText("s.pdf", drawn->pdf, 1);
    EXPECT_GE(drawn->nameSizePt, kNoticeNamePt);
    const auto lines = pdfLines("s.pdf");
    for (const char* expected : {"APTEKI DYŻURUJĄCE", "poniedziałek, 15 marca 2027", "ul. Piąta 5",
                                 "tel. 12 555 55 55", "tel. 12 345 67 89"})
        EXPECT_FALSE(lineWith(lines, expected).text.empty()) << expected << "\n" << text;
    EXPECT_EQ(text.find("APTEKA DYŻURUJĄCA"), std::string::npos) << text;
    keepFirstPage("s.pdf", "door_notice_several");
}

TEST_F(PdfOutputTest, DoorNoticeOfAnOwnDutyShowsTheOwnDutyText) {
    auto roster = makeRoster({{1, 3, 2027, {"DYŻUR WŁASNY"}}, {9, 3, 2027, {"APTEKA B"}}});
    auto notice = doorNoticeFor(*roster, {"APTEKA CENTRALNA", "", "RYNEK 1  ", ""}, day(1, 3, 2027));
    ASSERT_TRUE(notice.ok());
    std::string text = checkedText("w.pdf", renderDoorNoticePdf(*notice));
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }),
               text.end());
    EXPECT_NE(text.find("APTEKACENTRALNA"), std::string::npos) << text;
    EXPECT_NE(text.find("RYNEK1"), std::string::npos) << text;
    EXPECT_NE(text.find("odponiedziałku1marcadoponiedziałku8marca2027"), std::string::npos) << text;
    EXPECT_EQ(text.find("DYŻUR WŁASNY"), std::string::npos) << text;
}

// A name of the two-line mode stays at the smallest size or above; four of them go below it only because
// the page could not hold them otherwise, and stay on one page, whole.
TEST_F(PdfOutputTest, LongNamesWrapAtTheirSmallestSizeAndShrinkOnlyWhenThePageIsFull) {
    const std::string longName = "APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA CYWILNA W MIEŚCIE KRAKOWIE";
    PharmacyFacts facts = noticeFacts();
    facts.listed.push_back(text::utf8ToCp852(longName));
    // Split as the two-line mode does, after 40 characters.
    auto one =
        makeRoster({{1, 3, 2027, {"APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA ", "CYWILNA W MIEŚCIE KRAKOWIE"}}});
    auto notice = doorNoticeFor(*one, {}, day(1, 3, 2027), facts);
    ASSERT_TRUE(notice.ok());
    ASSERT_EQ(notice->inForce.pharmacies.size(), 1u);
    auto drawn = drawDoorNotice(*notice);
    ASSERT_TRUE(drawn.ok());
    std::string text = checkedText("l.pdf", drawn->pdf, 1);
    EXPECT_EQ(drawn->nameSizePt, kNoticeNamePt);
    for (const auto& line : pdfLines("l.pdf"))
        if (line.text.find("SPÓŁKA") != std::string::npos) {
            EXPECT_GE(line.sizePt(), kNoticeNamePt - 0.5);
        }
    EXPECT_NE(text.find("poniedziałek, 1 marca 2027"), std::string::npos) << text;

    const std::string forty = "APTEKA MIEJSKA SPÓŁKI SAMORZĄDOWEJ NR ";
    for (const char* n : {"1", "2", "3", "4"})
        facts.details.set(text::utf8ToCp852(forty + n),
                          {text::utf8ToCp852("ul. Długa 1"), "12 111 11 11", ""});
    auto four = makeRoster({{1, 3, 2027, {forty + "1", forty + "2", forty + "3", forty + "4"}}});
    notice = doorNoticeFor(*four, {}, day(1, 3, 2027), facts);
    ASSERT_TRUE(notice.ok());
    drawn = drawDoorNotice(*notice);
    ASSERT_TRUE(drawn.ok());
    text = checkedText("f.pdf", drawn->pdf, 1);
    keepFirstPage("f.pdf", "door_notice_four_long_names");
    EXPECT_LT(drawn->nameSizePt, kNoticeNamePt);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }),
               text.end());
    for (const char* n : {"1", "2", "3", "4"}) {
        std::string whole = forty + n;
        whole.erase(std::remove(whole.begin(), whole.end(), ' '), whole.end());
        EXPECT_NE(text.find(whole), std::string::npos) << whole << "\n" << text;
    }
}

TEST(DoorNoticeTest, NoDutyInForceIsAnError) {
    auto roster = makeRoster({{10, 3, 2027, {"A"}}});
    auto notice = doorNoticeFor(*roster, {}, day(9, 3, 2027));
    ASSERT_FALSE(notice.ok());
    EXPECT_EQ(text::cp852ToUtf8(notice.error().reason), "brak dyżuru w mocy w dniu 09.03.2027");
}

TEST_F(PdfOutputTest, MonthScheduleHasEveryDayItsWeekdayAndPharmacy) {
    const char* names[] = {"APTEKA POD ORŁEM", "APTEKA ŻÓŁTA", "APTEKA ŚW. ŁUKASZA", "APTEKA GĘŚ"};
    std::vector<publish_test::PlannedDuty> planned;
    // One duty a day, taking the four names in turn: 1 March gets names[1], 4 March names[0].
    // Neighbouring rows thus differ, and a row shifted by a day would show the wrong name.
    for (int d = 1; d <= 31; ++d) planned.push_back({d, 3, 2027, {names[d % 4]}});
    // Starts one day past the range, to show that the schedule stops at 31 March.
    planned.push_back({1, 4, 2027, {"APTEKA KWIECIEŃ"}});
    auto duties = publishedDuties(*makeRoster(planned));
    auto holidays = [](Day d) -> std::optional<std::string> {
        if (d == day(28, 3, 2027)) return "Wielkanoc";
        if (d == day(29, 3, 2027)) return "Poniedziałek Wielkanocny";
        return std::nullopt;
    };
    Schedule s = makeSchedule(duties, day(1, 3, 2027), day(31, 3, 2027), holidays);
    std::string text = checkedText("m.pdf", renderSchedulePdf(s), 1);
    EXPECT_NE(text.find("Dyżury aptek — marzec 2027"), std::string::npos) << text;
    EXPECT_NE(text.find("Apteka dyżurująca"), std::string::npos);
    EXPECT_NE(text.find("Wielkanoc"), std::string::npos);
    EXPECT_NE(text.find("Poniedziałek Wielkanocny"), std::string::npos);
    EXPECT_EQ(text.find("APTEKA KWIECIEŃ"), std::string::npos);
    // Each day's row, as pdftotext lays it out: date, weekday, pharmacy on one line.
    for (const ScheduleRow& row : s.rows) {
        // Requires the three values in this order with nothing but white space between them.
        // Finding each somewhere on the page would not prove that they share a row.
        std::regex rowLine(dateText(row.day) + R"(\s+)" + std::string(weekdayName(row.day)) + R"(\s+)" +
                           row.duty->lines[0]);
        EXPECT_TRUE(std::regex_search(text, rowLine)) << dateText(row.day) << "\n" << text;
    }
    keepFirstPage("m.pdf", "month_schedule");
}

// Under each pharmacy's name its address and phone, smaller; a pharmacy without them has its name alone.
TEST_F(PdfOutputTest, MonthScheduleGivesEachPharmacyItsAddressAndPhone) {
    std::vector<publish_test::PlannedDuty> planned;
    const char* names[] = {"APTEKA POD ORŁEM", "APTEKA GĘŚ"};
    for (int d = 1; d <= 31; ++d) planned.push_back({d, 3, 2027, {names[d % 2]}});
    auto duties = publishedDuties(*makeRoster(planned));
    Schedule s = makeSchedule(duties, day(1, 3, 2027), day(31, 3, 2027), nullptr, noticeFacts());
    std::string text = checkedText("a.pdf", renderSchedulePdf(s));
    const auto lines = pdfLines("a.pdf");
    int details = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text != "ul. Źródlana 5, 30-001 Kraków, tel. 12 345 67 89") continue;
        ++details;
        // Right under its pharmacy's name, in the same column, at 8 pt.
        ASSERT_GT(i, 0u);
        EXPECT_NE(lines[i - 1].text.find("APTEKA POD ORŁEM"), std::string::npos) << lines[i - 1].text;
        EXPECT_NEAR(lines[i].sizePt(), 8, 0.5);
        EXPECT_GT(lines[i].top, lines[i - 1].top);
    }
    EXPECT_EQ(details, 15);  // the even days of March
    EXPECT_FALSE(lineWith(lines, "Godziny dyżuru: 20:00–8:00, w niedziele i święta 8:00–8:00").text.empty())
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(01\.03\.2027\s+poniedziałek\s+APTEKA GĘŚ\n)"))) << text;
    keepFirstPage("a.pdf", "month_schedule_details");
}

TEST_F(PdfOutputTest, LongRangesRunOverPagesWithTheHeaderRepeated) {
    std::vector<publish_test::PlannedDuty> planned;
    // One duty on the first of each month, each with three lines, to make the year's table long.
    for (int m = 1; m <= 12; ++m)
        planned.push_back({1, m, 2027, {"APTEKA " + std::to_string(m), "ULICA DŁUGA", "TEL. 1"}});
    auto duties = publishedDuties(*makeRoster(planned));
    Schedule s = makeSchedule(duties, day(1, 1, 2027), day(31, 12, 2027), nullptr);
    auto pdf = renderSchedulePdf(s);
    std::string text = checkedText("y.pdf", pdf);
    // pdftotext ends each page with a form feed, so counting them gives the number of pages
    // without asking pdfinfo.
    auto pages = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\f'));
    ASSERT_GT(pages, 10u);
    std::size_t heads = 0, titles = 0;
    // Moves on by one byte after each hit so that the search does not find the same place again.
    for (std::size_t at = 0; (at = text.find("Apteka dyżurująca", at)) != std::string::npos; ++at) ++heads;
    for (std::size_t at = 0;
         (at = text.find("Dyżury aptek — od 01.01.2027 do 31.12.2027", at)) != std::string::npos; ++at)
        ++titles;
    // One column header and one title for each page: fewer would mean a page without them, more a
    // repeat within a page.
    EXPECT_EQ(heads, pages);
    EXPECT_EQ(titles, pages);
    EXPECT_NE(text.find("Strona 1 z " + std::to_string(pages)), std::string::npos);
    // The last day must be listed although the duty of 1 December has no successor to say how long
    // it lasts.
    EXPECT_NE(text.find("31.12.2027"), std::string::npos);
    EXPECT_NE(text.find("APTEKA 12"), std::string::npos);
}

}  // namespace
}  // namespace publish
