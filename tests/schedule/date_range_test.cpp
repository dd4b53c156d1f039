// The years every part publishes, 1900 to 2999, at both edges in each output of dyzury-grafik, read back
// by readers that did not write them: the last days fit everywhere, a day past them is refused everywhere
// with the same words and leaves every file as it was. Dates after 31.12.3000 used to make a calendar of
// DTSTART:00000000T000000 with exit 0, and rotations and imports took years up to 9999.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;

std::string readerOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return out;
}

constexpr const char* kAfter = "data 01.01.3000 poza zakresem lat 1900-2999";
constexpr const char* kBefore = "data 31.12.1899 poza zakresem lat 1900-2999";

class DateRangeTest : public testing::Test {
  protected:
    DateRangeTest() {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write("lista.apt", "APTEKA A\r\nAPTEKA B\r\n");
    }
    std::string python(const std::string& script, const std::string& file) {
        return readerOutput(std::string(DYZURY_DEBIAN_PYTHON) + " '" + std::string(DYZURY_SOURCE_DIR) +
                            "/tests/publish/" + script + "' '" + dir.path() + "/" + file + "'");
    }
    std::string pdfText(const std::string& file) {
        return readerOutput("pdftotext -layout '" + dir.path() + "/" + file + "' -");
    }
    testing_support::TempDir dir;
};

// The first and the last day of the range, each the only duty of its stretch, in every output.
TEST_F(DateRangeTest, TheFirstAndTheLastDayAreWrittenByEveryOutput) {
    dir.write("dyzury.dyz", record(1, 1, 1900, {"APTEKA A"}) + record(2, 1, 1900, {"APTEKA B"}) +
                                record(30, 12, 2999, {"APTEKA A"}) + record(31, 12, 2999, {"APTEKA B"}));

    ToolRun r = runTool({"eksport", "k.ics"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    const std::string calendar = python("read_calendar.py", "k.ics");
    EXPECT_NE(calendar.find("\x1f"
                            "1900-01-01\x1f"
                            "1900-01-02\x1f"
                            "Dyżur: APTEKA A"),
              std::string::npos)
        << calendar;
    EXPECT_NE(calendar.find("\x1f"
                            "2999-12-30\x1f"
                            "2999-12-31\x1f"
                            "Dyżur: APTEKA A"),
              std::string::npos)
        << calendar;
    // The last duty lasts one day: its event ends on the first day of 3000, which the format still holds.
    EXPECT_NE(calendar.find("\x1f"
                            "2999-12-31\x1f"
                            "3000-01-01\x1f"
                            "Dyżur: APTEKA B"),
              std::string::npos)
        << calendar;
    EXPECT_EQ(dir.read("k.ics").find("00000000"), std::string::npos) << dir.read("k.ics");

    r = runTool({"eksport", "k.csv"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(dir.read("k.csv").find("\r\n01.01.1900;01.01.1900;APTEKA A;"), std::string::npos);
    // The last duty lasts one period of the roster, a day here.
    EXPECT_NE(dir.read("k.csv").find("\r\n31.12.2999;31.12.2999;APTEKA B;"), std::string::npos);

    for (const char* month : {"1.1900", "12.2999"}) {
        SCOPED_TRACE(month);
        r = runTool({"eksport", "--miesiac", month, "m.pdf"});
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        r = runTool({"eksport", "--miesiac", month, "m.html"});
        ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
        const std::string pdf = pdfText("m.pdf");
        const std::string page = python("read_html.py", "m.html");
        // 1 January 1900 was a Monday, 31 December 2999 is a Tuesday.
        const std::string day = month[0] == '1' && month[1] == '.' ? "01.01.1900" : "31.12.2999";
        const std::string weekday = day == "01.01.1900" ? "poniedziałek" : "wtorek";
        EXPECT_TRUE(std::regex_search(pdf, std::regex(day + R"(\s+)" + weekday))) << pdf;
        EXPECT_NE(page.find(day + "\x1f" + weekday), std::string::npos) << page;
    }

    r = runTool({"ogloszenie", "--dzien", "31.12.2999", "d.pdf"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(pdfText("d.pdf").find("wtorek, 31 grudnia 2999"), std::string::npos) << pdfText("d.pdf");
}

// Every way a date comes in: refused past either edge with the same words, the edges themselves taken.
TEST_F(DateRangeTest, ADateOutsideTheYearsIsRefusedWhereverItIsGiven) {
    dir.write("dyzury.dyz", record(1, 3, 2027, {"APTEKA A"}));
    dir.write("late.csv", "Data;Apteka\r\n31.12.2999;APTEKA A\r\n1.1.3000;APTEKA B\r\n");
    dir.write("early.csv", "31.12.1899;APTEKA A\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"rotacja", "--od", "25.12.2999", "--do", "1.1.3000"}, std::string("--do: ") + kAfter},
        {{"rotacja", "--od", "31.12.1899", "--do", "1.1.1900"}, std::string("--od: ") + kBefore},
        {{"pokaz", "--od", "1.1.3000"}, std::string("--od: ") + kAfter},
        {{"eksport", "x.csv", "--do", "31.12.1899"}, std::string("--do: ") + kBefore},
        {{"eksport", "x.pdf", "--miesiac", "1.3000"}, std::string("--miesiac: ") + kAfter},
        {{"eksport", "x.html", "--miesiac", "12.1899"},
         "--miesiac: data 01.12.1899 poza zakresem lat 1900-2999"},
        {{"ogloszenie", "--dzien", "1.1.3000", "x.pdf"}, std::string("--dzien: ") + kAfter},
        {{"import", "late.csv"}, std::string("late.csv, wiersz 3: ") + kAfter},
        {{"import", "early.csv"}, std::string("early.csv, wiersz 1: ") + kBefore},
    };
    const std::string roster = dir.read("dyzury.dyz");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.code, grafik::kExitOk);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(dir.read("dyzury.dyz"), roster);
        EXPECT_FALSE(dir.exists("x.csv") || dir.exists("x.pdf") || dir.exists("x.html"));
    }
    // The last days themselves are taken.
    ToolRun r = runTool({"rotacja", "--od", "30.12.2999", "--do", "31.12.2999"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    r = runTool({"rotacja", "--od", "1.1.1900", "--do", "2.1.1900"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(dir.read("dyzury.dyz").size(), 5 * roster.size());
}

// A roster from before the range was set (an older tool took years to 9999; a DOS roster keeps two-digit
// years) is kept as it is, but no output shows a day outside the range: each refuses, naming the day, and
// leaves its file. A range that stays inside still works.
TEST_F(DateRangeTest, AnOutputThatWouldShowADayOutsideTheYearsIsRefused) {
    dir.write("dyzury.dyz", record(1, 1, 98, {"APTEKA A"}) + record(30, 12, 2999, {"APTEKA A"}) +
                                record(31, 12, 2999, {"APTEKA B"}) + record(1, 1, 3000, {"APTEKA A"}));
    for (const char* name : {"x.ics", "x.csv", "x.pdf", "x.html"}) dir.write(name, "stary plik\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"eksport", "x.ics"}, "data 01.01.0098 poza zakresem lat 1900-2999"},
        {{"eksport", "x.ics", "--od", "31.12.2999"}, kAfter},
        {{"eksport", "x.csv"}, "data 01.01.0098 poza zakresem lat 1900-2999"},
        {{"eksport", "x.csv", "--od", "31.12.2999"}, kAfter},
        {{"eksport", "x.pdf", "--od", "1.12.2999"}, kAfter},
        {{"eksport", "x.html", "--od", "1.12.2999"}, kAfter},
        // One of the three duties the notice names next starts in 3000.
        {{"ogloszenie", "--dzien", "30.12.2999", "x.pdf"}, kAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.code, grafik::kExitOk);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const char* name : {"x.ics", "x.csv", "x.pdf", "x.html"})
            EXPECT_EQ(dir.read(name), "stary plik\n");
    }
    // Inside the range the same roster still publishes.
    ToolRun r = runTool({"eksport", "x.ics", "--od", "30.12.2999", "--do", "30.12.2999"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    r = runTool({"eksport", "x.pdf", "--miesiac", "12.2999"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
}

}  // namespace
}  // namespace schedule_test
