// The PDFs read back by poppler's tools, which did not write them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "publish/door_notice.h"
#include "publish/schedule_pdf.h"
#include "publish_fixture.h"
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
        EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : text::cp852ToUtf8(pdf.error().reason));
        if (!pdf.ok()) return {};
        dir_.write(name, *pdf);
        const std::string path = dir_.path() + "/" + name;

        auto info = runTool({"pdfinfo", path});
        EXPECT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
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
        int fontRows = 0;
        while (std::getline(rows, row)) {
            if (row.find("DejaVu") == std::string::npos) continue;
            ++fontRows;
            EXPECT_TRUE(std::regex_search(row, std::regex(R"(\s(yes)\s+(yes|no)\s+(yes|no)\s)"))) << row;
        }
        EXPECT_GT(fontRows, 0);

        auto text = runTool({"pdftotext", "-layout", path, "-"});
        EXPECT_EQ(text.status, 0);
        return text.out;
    }

    void keepFirstPage(const std::string& name, const std::string& artifact) {
        auto png = runTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile",
                            dir_.path() + "/" + name, publish_test::artifactDir() + "/" + artifact});
        EXPECT_EQ(png.status, 0) << png.out;
    }

    testing_support::TempDir dir_;
};

TEST_F(PdfOutputTest, DoorNoticeShowsTheDutyItsPeriodAndTheNextThree) {
    auto roster = makeRoster({
        {8, 3, 2027, {"APTEKA NR 1"}},
        {15, 3, 2027, {"APTEKA POD ORŁEM", "UL. ŹRÓDLANA 5", "TEL. 12 345 67 89"}},
        {22, 3, 2027, {"APTEKA ŚWIĘTEGO ŁUKASZA"}},
        {29, 3, 2027, {"APTEKA <ZDRÓJ> & SYN"}},
        {5, 4, 2027, {"APTEKA GĘŚ"}},
        {12, 4, 2027, {"APTEKA PIĄTA"}},
    });
    auto notice = doorNoticeFor(*roster, {}, day(17, 3, 2027));
    ASSERT_TRUE(notice.ok());
    std::string text = checkedText("d.pdf", renderDoorNoticePdf(*notice), 1);
    for (const char* expected :
         {"APTEKA DYŻURUJĄCA", "APTEKA POD ORŁEM", "UL. ŹRÓDLANA 5", "TEL. 12 345 67 89",
          "od 15.03.2027 do 21.03.2027", "Następne dyżury", "APTEKA ŚWIĘTEGO ŁUKASZA",
          "od 22.03.2027 do 28.03.2027", "APTEKA <ZDRÓJ> & SYN", "APTEKA GĘŚ"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("APTEKA NR 1"), std::string::npos);
    EXPECT_EQ(text.find("APTEKA PIĄTA"), std::string::npos);
    keepFirstPage("d.pdf", "door_notice");
}

TEST_F(PdfOutputTest, DoorNoticeOfAnOwnDutyShowsTheOwnDutyText) {
    auto roster = makeRoster({{1, 3, 2027, {"DYŻUR WŁASNY"}}, {9, 3, 2027, {"APTEKA B"}}});
    auto notice = doorNoticeFor(*roster, {"APTEKA CENTRALNA", "", "RYNEK 1  ", ""}, day(1, 3, 2027));
    ASSERT_TRUE(notice.ok());
    std::string text = checkedText("w.pdf", renderDoorNoticePdf(*notice));
    EXPECT_NE(text.find("APTEKA CENTRALNA"), std::string::npos) << text;
    EXPECT_NE(text.find("RYNEK 1"), std::string::npos) << text;
    EXPECT_NE(text.find("od 01.03.2027 do 08.03.2027"), std::string::npos) << text;
    EXPECT_EQ(text.find("DYŻUR WŁASNY"), std::string::npos) << text;
}

TEST_F(PdfOutputTest, LongLinesShrinkOrWrapButStayWhole) {
    const std::string forty(40, 'W');
    auto roster = makeRoster({{1, 3, 2027, {forty, "KRÓTKA"}}});
    auto notice = doorNoticeFor(*roster, {}, day(1, 3, 2027));
    ASSERT_TRUE(notice.ok());
    std::string text = checkedText("l.pdf", renderDoorNoticePdf(*notice), 1);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }),
               text.end());
    EXPECT_NE(text.find(forty), std::string::npos) << text;
    // The only duty of a roster lasts one day.
    EXPECT_NE(text.find("od01.03.2027do01.03.2027"), std::string::npos) << text;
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
    for (int d = 1; d <= 31; ++d) planned.push_back({d, 3, 2027, {names[d % 4]}});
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
        std::regex rowLine(dateText(row.day) + R"(\s+)" + std::string(weekdayName(row.day)) + R"(\s+)" +
                           row.duty->lines[0]);
        EXPECT_TRUE(std::regex_search(text, rowLine)) << dateText(row.day) << "\n" << text;
    }
    keepFirstPage("m.pdf", "month_schedule");
}

TEST_F(PdfOutputTest, LongRangesRunOverPagesWithTheHeaderRepeated) {
    std::vector<publish_test::PlannedDuty> planned;
    for (int m = 1; m <= 12; ++m)
        planned.push_back({1, m, 2027, {"APTEKA " + std::to_string(m), "ULICA DŁUGA", "TEL. 1"}});
    auto duties = publishedDuties(*makeRoster(planned));
    Schedule s = makeSchedule(duties, day(1, 1, 2027), day(31, 12, 2027), nullptr);
    auto pdf = renderSchedulePdf(s);
    std::string text = checkedText("y.pdf", pdf);
    auto pages = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\f'));
    ASSERT_GT(pages, 10u);
    std::size_t heads = 0, titles = 0;
    for (std::size_t at = 0; (at = text.find("Apteka dyżurująca", at)) != std::string::npos; ++at) ++heads;
    for (std::size_t at = 0;
         (at = text.find("Dyżury aptek — od 01.01.2027 do 31.12.2027", at)) != std::string::npos; ++at)
        ++titles;
    EXPECT_EQ(heads, pages);
    EXPECT_EQ(titles, pages);
    EXPECT_NE(text.find("Strona 1 z " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("31.12.2027"), std::string::npos);
    EXPECT_NE(text.find("APTEKA 12"), std::string::npos);
}

}  // namespace
}  // namespace publish
