// File names typed in the Grafik menu's dialogs reach the file system in UTF-8 (the tests' C locale takes
// names as UTF-8, as a UTF-8 locale does), and the names the dialogs list or report are shown in Polish
// letters, not as the code page's reading of UTF-8 bytes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "program_screen.h"
#include "roster/duty_record.h"
#include "support/test_locales.h"
#include "text/cp852.h"
#include "tv/core/keys.h"

namespace shell_test {
namespace {

// The name line of the CSV dialogs on the screen: the file dialog at (14, 5), its line at (4, 3).
constexpr int kCsvNameLineX = 20;
constexpr int kCsvNameLineY = 8;
constexpr std::uint16_t kCtrlY = 0x1519;  // empties an input line

std::string rosterOf(std::initializer_list<std::pair<DutyDate, const char*>> duties) {
    std::string bytes;
    for (const auto& [date, line] : duties) {
        roster::DutyRecord record;
        record.setDate(date);
        record.Line1.setText(text::utf8ToCp852(line));
        const roster::RecordBytes encoded = roster::encodeRecord(record);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

// The program on 20.3.2024 over two duties.
class TypedFileNamesTest : public ProgramScreen {
  protected:
    TypedFileNamesTest() {
        dir.write("dyzury.dyz", rosterOf({{{1, 3, 2024}, "APTEKA NR 1"}, {{15, 3, 2024}, "APTEKA NR 2"}}));
        startProgram();
        run();
    }
    // The Grafik menu's published form that many rows up from the last one (the menu wraps round; the duty
    // hours' item is below them).
    void chooseFromBottom(int fromBottom) {
        term.pushKey(tv::kbAltG);
        for (int i = 0; i <= fromBottom; ++i) term.pushKey(tv::kbUp);
        term.pushKey(tv::kbEnter);
    }
    // The CSV dialog's name line emptied and a name typed there, wherever the focus was.
    void typeCsvName(std::string_view utf8) {
        term.click(kCsvNameLineX, kCsvNameLineY);
        term.pushKey(kCtrlY);
        term.pushText(utf8);
    }
};

struct PublishCase {
    const char* what;
    int fromBottom;   // the dialog's place in the Grafik menu
    bool secondLine;  // the file name is the dialog's second line
    const char* typed;
    const char* said;  // how the message names what was written
};

const PublishCase kPublishCases[] = {
    {"door notice", 3, true, "ogłoszenie-żółte.pdf", "Zapisano ogłoszenie"},
    {"calendar", 2, false, "dyżury-źródło.ics", "Zapisano 2 dyżury"},
    {"web page", 1, true, "grafik-Łódź.html", "Zapisano grafik"},
};

TEST_F(TypedFileNamesTest, ThePublishDialogsWriteTheTypedNameInUtf8AndSayItInPolishLetters) {
    for (const PublishCase& c : kPublishCases) {
        seen.clear();
        boxWords.clear();
        chooseFromBottom(c.fromBottom);
        if (c.secondLine) term.pushKey(tv::kbTab);
        term.pushText(c.typed);  // the line's text is selected when it gets the focus: typing replaces it
        term.pushKey(tv::kbEnter);
        run();
        EXPECT_TRUE(dir.exists(c.typed)) << c.what << ": a file of the UTF-8 name";
        EXPECT_FALSE(dir.exists(text::utf8ToCp852(c.typed))) << c.what << ": none of code page 852 bytes";
        EXPECT_TRUE(wasSeen(c.said)) << c.what << seen;
        EXPECT_TRUE(wasSeen(c.typed)) << c.what << ": the message names the file in Polish letters " << seen;
    }
}

// An emoji typed into a name used to vanish, leaving a hidden ".pdf": now it is refused when typed.
TEST_F(TypedFileNamesTest, ACharacterTheScreenCannotShowIsRefusedWhenTyped) {
    chooseFromBottom(3);
    term.pushKey(tv::kbTab);
    term.pushText("\xF0\x9F\x98\x80");  // the script runs out with the box open
    run();
    EXPECT_TRUE(wasSeen("Tego znaku nie można wpisać")) << seen;

    chooseFromBottom(3);
    term.pushKey(tv::kbTab);
    term.pushText("\xF0\x9F\x98\x80.pdf");  // ".pdf" reaches the box, not the line
    term.pushKey(tv::kbEnter);              // closes the box
    term.pushKey(tv::kbEnter);              // the dialog, with the name offered still there
    run();
    EXPECT_FALSE(dir.exists(".pdf"));
    EXPECT_EQ(dir.read("ogloszenie-2024-03-20.pdf").substr(0, 5), "%PDF-") << "the name offered, untouched";
}

TEST_F(TypedFileNamesTest, TheCsvExportWritesTheTypedNameInUtf8) {
    term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbDown, tv::kbEnter});
    typeCsvName("zażółć.csv");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(dir.exists("zażółć.csv")) << boxWords;
    EXPECT_FALSE(dir.exists("za\276\242\210\206.csv")) << "no code page 852 bytes in the name";
    EXPECT_NE(dir.read("zażółć.csv").find("APTEKA NR 2"), std::string::npos);
    EXPECT_TRUE(boxSaid("do pliku zażółć.csv")) << boxWords;
}

// A file another program named in UTF-8 is listed in Polish letters and read both when chosen from the
// list and when its name is typed; one whose name the code page cannot show is listed with '?' and read.
TEST_F(TypedFileNamesTest, TheCsvImportReadsFilesNamedInUtf8) {
    struct Case {
        const char* what;
        const char* held;
        const char* listed;
        bool typed;
        const char* pharmacy;
    };
    const Case cases[] = {
        {"chosen from the list", "źródło.csv", "źródło.csv", false, "APTEKA A"},
        {"typed", "źródło.csv", "źródło.csv", true, "APTEKA B"},
        {"an emoji in the name, chosen", "grafik-\xF0\x9F\x98\x80.csv", "grafik-?.csv", false, "APTEKA C"},
    };
    int day = 1;
    for (const Case& c : cases) {
        dir.write(c.held, std::to_string(day) + ".04.2024;" + c.pharmacy + "\r\n");
        // The dialog left open: the script runs out with the list on the screen.
        seen.clear();
        term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter});
        run();
        EXPECT_TRUE(wasSeen(c.listed)) << c.what << seen.substr(seen.size() - 2000);
        term.pushKeys({tv::kbAltG, tv::kbDown, tv::kbEnter});
        if (c.typed) typeCsvName(c.held);
        term.pushKeys({tv::kbEnter, tv::kbEnter});  // the dialog, then the box that says what was stored
        run();
        const auto& duties = roster().Duties;
        ASSERT_EQ(duties.count(), static_cast<std::size_t>(2 + day)) << c.what << boxWords;
        EXPECT_EQ(duties.record(duties.count() - 1).Line1.text(), c.pharmacy) << c.what;
        std::filesystem::remove(dir.path() + "/" + c.held);
        ++day;
    }
}

// In a locale of another encoding a typed name it cannot hold is refused, and nothing is written.
TEST_F(TypedFileNamesTest, ANameTheLocalesEncodingCannotHoldIsRefused) {
    if (const std::string why = testing_support::makeIso88592Locale(); !why.empty()) GTEST_SKIP() << why;
    testing_support::CtypeLocale locale("pl_PL.ISO-8859-2");
    ASSERT_TRUE(locale.ok());
    for (const PublishCase& c : kPublishCases) {
        seen.clear();
        chooseFromBottom(c.fromBottom);
        if (c.secondLine) term.pushKey(tv::kbTab);
        term.pushText("a╬b.txt");
        term.pushKey(tv::kbEnter);
        run();
        EXPECT_TRUE(wasSeen("Nie można użyć nazwy a╬b.txt:")) << c.what << seen;
    }
    EXPECT_EQ(files().size(), 3u) << "apteka.ini, dyzury.dyz and the folder's lock, nothing written";
}

}  // namespace
}  // namespace shell_test
