// The Grafik menu's printed and published forms on the program's screen, over the roster it loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "program_screen.h"
#include "roster/duty_record.h"
#include "text/cp852.h"
#include "tv/core/keys.h"

namespace shell_test {
namespace {

// Makes the bytes of a roster file: the encoded records one after another, in the order given,
// with nothing between them.
std::string rosterOf(std::initializer_list<std::pair<DutyDate, const char*>> duties) {
    std::string bytes;
    for (const auto& [date, line] : duties) {
        roster::DutyRecord record;
        record.setDate(date);
        // The record holds CP852 text, while the literals in the tests are UTF-8.
        record.Line1.setText(text::utf8ToCp852(line));
        const roster::RecordBytes encoded = roster::encodeRecord(record);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

// The program on 20.3.2024 over three duties; lpstat on PATH answers that there is no default printer.
class PublishMenuTest : public ProgramScreen {
  protected:
    // PATH is saved in the initializer list, before the body changes it; an unset PATH is kept as
    // an empty string, as std::string cannot be built from a null pointer.
    PublishMenuTest() : path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        dir.write("dyzury.dyz", rosterOf({{{1, 3, 2024}, "APTEKA NR 1"},
                                          {{15, 3, 2024}, "APTEKA POD ŁABĘDZIEM"},
                                          {{1, 4, 2024}, "APTEKA NR 3"}}));
        ::mkdir((dir.path() + "/bin").c_str(), 0755);
        // Stands in for the system's lpstat, because its folder is put in front of PATH.
        dir.write("bin/lpstat", "#!/bin/sh\necho 'no system default destination'\n");
        ::chmod((dir.path() + "/bin/lpstat").c_str(), 0755);
        ::setenv("PATH", (dir.path() + "/bin:" + path_).c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        // The roster and the environment must be ready by now, as the start loads the roster.
        startProgram();
        // With no keys pushed, this run lets the start-up finish, so the keys of choose() go to
        // the menu.
        run();
    }
    ~PublishMenuTest() override { ::setenv("PATH", path_.c_str(), 1); }

    // The Grafik menu's published form that many rows up from the last one (the menu wraps round; the duty
    // hours' item is below them).
    void choose(int fromBottom) {
        term.pushKey(tv::kbAltG);
        for (int i = 0; i <= fromBottom; ++i) term.pushKey(tv::kbUp);
        term.pushKey(tv::kbEnter);
    }
    std::string path_;
};

TEST_F(PublishMenuTest, TheCalendarOfferedHoldsEveryDuty) {
    choose(2);
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Zapisano 3 dyżury do pliku dyzury.ics.")) << seen.substr(seen.size() - 2100);
    const std::string ics = dir.read("dyzury.ics");
    EXPECT_NE(ics.find("SUMMARY:Dyżur: APTEKA POD ŁABĘDZIEM"), std::string::npos) << ics;
    EXPECT_NE(ics.find("SUMMARY:Dyżur: APTEKA NR 1"), std::string::npos) << ics;
}

// The dialogs offer today, the current month and names made of them: the files written show it.
TEST_F(PublishMenuTest, TheDoorNoticeIsForTheDayOfferedAndSaysItsPeriod) {
    choose(3);
    term.pushKey(tv::kbEnter);
    run();
    // On 20.3.2024 the duty that began on 15.3 is still running, as the next starts on 1.4. The
    // file name carries the day asked for, not the start of the duty.
    EXPECT_TRUE(wasSeen("Zapisano ogłoszenie o dyżurze od 15.03.2024 do")) << seen.substr(seen.size() - 2100);
    EXPECT_EQ(dir.read("ogloszenie-2024-03-20.pdf").substr(0, 5), "%PDF-");
}

// Before the change hour the day offered is the previous one, whose duty is still in force.
TEST_F(PublishMenuTest, AtThreeInTheMorningTheNoticeOffersThePreviousDay) {
    clock.hour = 3;
    choose(3);
    term.pushKey(tv::kbEnter);
    run();
    // The file's name follows the day offered.
    EXPECT_EQ(dir.read("ogloszenie-2024-03-19.pdf").substr(0, 5), "%PDF-");
    EXPECT_FALSE(dir.exists("ogloszenie-2024-03-20.pdf"));
}

// The roster's last duty (1.4.) lasts one period of 14 days: a notice for a later day is refused.
TEST_F(PublishMenuTest, ANoticePastTheRostersEndIsRefused) {
    choose(3);
    term.pushText("15.4.2024");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Lista dyżurów skończyła się 14.04.2024")) << seen.substr(seen.size() - 2100);
    EXPECT_FALSE(dir.exists("ogloszenie-2024-03-20.pdf"));
}

// A web page whose first day is past the roster's end shows no duty in force: refused the same way.
TEST_F(PublishMenuTest, AWebPagePastTheRostersEndIsRefused) {
    choose(1);
    term.pushText("5.2024");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Lista dyżurów skończyła się 14.04.2024")) << seen.substr(seen.size() - 2100);
    EXPECT_FALSE(dir.exists("grafik.html"));
}

// The file name offered is today's until another day is typed: then it is that day's.
TEST_F(PublishMenuTest, TheDoorNoticesOfferedNameFollowsTheDayTyped) {
    choose(3);
    term.pushText("2.4.2024");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Zapisano ogłoszenie o dyżurze od 01.04.2024 do")) << seen.substr(seen.size() - 2100);
    EXPECT_EQ(dir.read("ogloszenie-2024-04-02.pdf").substr(0, 5), "%PDF-");
    EXPECT_FALSE(dir.exists("ogloszenie-2024-03-20.pdf"));
}

TEST_F(PublishMenuTest, WithoutAPrinterTheMonthIsSavedAndItsPlaceSaid) {
    choose(4);
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Brak drukarki domyślnej: zapisano plik")) << seen.substr(seen.size() - 2100);
    EXPECT_EQ(dir.read("grafik-2024-03.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PublishMenuTest, TheWebPageOfTheWholeRosterWhenNoMonthIsTyped) {
    choose(1);
    term.pushKey(tv::kbBack);
    term.pushKey(tv::kbEnter);
    run();
    // To the end of the last duty's period: gaps of 14 and 17 days, each once, so 14 days from 01.04.
    EXPECT_TRUE(wasSeen("Zapisano grafik od 01.03.2024 do 14.04.2024 do pliku"))
        << seen.substr(seen.size() - 2100);
    const std::string html = dir.read("grafik.html");
    EXPECT_NE(html.find("<html lang=\"pl\">"), std::string::npos);
    EXPECT_NE(html.find("APTEKA POD ŁABĘDZIEM"), std::string::npos);
}

TEST_F(PublishMenuTest, ACancelledDialogOrABadMonthWritesNothing) {
    choose(1);
    term.pushKey(tv::kbEsc);
    run();
    choose(4);
    // The typed text replaces the offered month, so the message quotes "13.2024" alone.
    term.pushText("13.2024");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Błędny miesiąc: 13.2024")) << seen.substr(seen.size() - 2100);
    // These are the names the two dialogs would have written to, as the tests above show.
    EXPECT_FALSE(dir.exists("grafik.html"));
    EXPECT_FALSE(dir.exists("grafik-2024-03.pdf"));
}

// A roster that an older tool let reach into the year 3000: the program keeps it, but neither the calendar
// nor the web page of the whole roster shows that year; each says so in the words every part uses, and
// writes nothing. A door notice asked for a day of that year is refused the same way.
class PublishMenuPastTheYearsTest : public ProgramScreen {
  protected:
    PublishMenuPastTheYearsTest() {
        dir.write("dyzury.dyz", rosterOf({{{1, 12, 2999}, "APTEKA NR 1"}, {{1, 1, 3000}, "APTEKA NR 2"}}));
        startProgram();
        run();
    }
    void choose(int fromBottom) {
        term.pushKey(tv::kbAltG);
        for (int i = 0; i <= fromBottom; ++i) term.pushKey(tv::kbUp);
        term.pushKey(tv::kbEnter);
    }
};

TEST_F(PublishMenuPastTheYearsTest, NoOutputShowsADayPastTheYears) {
    choose(2);
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("data 01.01.3000 poza zakresem lat")) << seen;
    EXPECT_FALSE(dir.exists("dyzury.ics"));
    seen.clear();
    term.pushKey(tv::kbEnter);
    choose(1);
    term.pushKey(tv::kbBack);
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("data 01.01.3000 poza zakresem lat")) << seen;
    EXPECT_FALSE(dir.exists("grafik.html"));
    seen.clear();
    term.pushKey(tv::kbEnter);
    choose(3);
    for (int i = 0; i < 10; ++i) term.pushKey(tv::kbBack);
    term.pushText("1.1.3000");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(wasSeen("Nie ma ogłoszenia: data 01.01.3000 poza zakresem lat")) << seen;
}

}  // namespace
}  // namespace shell_test
