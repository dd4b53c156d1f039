#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "program_screen.h"
#include "roster/record_bytes.h"
#include "shared/commands.h"

namespace shell_test {
namespace {

using namespace text::literals;

// The screen of a dialog as it waits for the user: its title from the frame, its inside rows.
struct DialogText {
    std::string title;
    std::vector<std::string> rows;
};

// The whole program with a pharmacy list and a roster, so every dialog the program adds beyond its
// original screens opens; the first screen on which a dialog waits is kept.
class DialogTextsTest : public ProgramScreen {
  protected:
    DialogTextsTest() {
        dir.write("lista.apt", std::string("APTEKA A\r\nAPTEKA B\r\n"_cp));
        dir.write("dyzury.dyz", roster_bytes::recordBytes({1, 3, 2024}, "APTEKA A") +
                                    roster_bytes::recordBytes({19, 3, 2024}, "APTEKA B") +
                                    roster_bytes::recordBytes({20, 3, 2024}, "APTEKA A") +
                                    // Far enough ahead for no warning of the roster's end at start.
                                    roster_bytes::recordBytes({1, 1, 2025}, "APTEKA B"));
        term.setIdleHook([this] {
            look();
            if (shown.rows.empty() && onScreen("╔═[■]")) shown = topDialog();
        });
    }
    // The dialog whose frame has the close mark, read cell by cell within its frame.
    DialogText topDialog() const {
        DialogText out;
        const tv::Point corner = term.find("╔═[■]");
        int right = corner.x + 1;
        while (right < 80 && term.charAt(right, corner.y) != U'╗') ++right;
        const std::string top = term.textAt(corner.x, corner.y, right - corner.x + 1);
        const std::size_t from = top.find("═ ");
        const std::size_t to = from == std::string::npos ? from : top.find(" ═", from + 1);
        if (to != std::string::npos) out.title = top.substr(from + std::string("═ ").size(), to - from - 4);
        for (int y = corner.y + 1; y < 25 && term.charAt(corner.x, y) != U'╚'; ++y)
            out.rows.push_back(term.textAt(corner.x + 1, y, right - corner.x - 1));
        return out;
    }
    DialogText shown;
};

// Titles as the menu items that open them, in the case of a sentence; dates only as DD.MM.RRRR; labels
// ending in a colon; the rules' words (okno, niedostępne) and no first person.
TEST_F(DialogTextsTest, EveryNewDialogSpeaksByTheSameRules) {
    struct Case {
        std::uint16_t command;
        const char* title;
        std::vector<const char*> labels;  // the texts before a field, as shown
        bool fileDialog = false;          // the original file dialog, which keeps its own words
    } cases[] = {
        {cmRotation,
         "Rotacja",
         {"Apteki w kolejności rotacji (> zaczyna, - pominięta):", "Od dnia:", "Do dnia:",
          "Dni jednego dyżuru:", "Aptek na dyżur:", "Dni:"}},
        {cmImportCsv, "Import z arkusza", {"Nazwa pliku"}, true},
        {cmExportCsv, "Eksport do arkusza", {"Nazwa pliku"}, true},
        {cmPrintSchedule, "Drukuj grafik miesiąca", {"Miesiąc (M.RRRR):"}},
        {cmDoorNotice, "Ogłoszenie na drzwi", {"Dzień dyżuru (D.M.RRRR):", "Plik:"}},
        {cmExportCalendar, "Eksport do kalendarza (.ics)", {"Plik (.ics):", "Dyżury apteki:"}},
        {cmExportWebPage, "Eksport strony WWW", {"Miesiąc (M.RRRR; puste: cały grafik):", "Plik (.html):"}},
        {cmDutyHours,
         "Godziny dyżuru",
         {"Zmiana dyżuru o godzinie (G:MM, np. 8:00):",
          "Godziny dyżuru na ogłoszeniu i w grafiku (puste: brak):"}},
        {cmPharmacyDetails, "Dane apteki", {"Adres:", "Telefon:", "Uwagi:"}},
    };
    // A date of any form (a file name's date aside), and the one form dialogs show.
    const std::regex anyDate(
        R"((^|[^-0-9.A-Za-z])([ 0-9][0-9]\.[ 0-9]?[0-9]\.[0-9]{2,4}|[0-9]{4}-[0-9]{2}-[0-9]{2}))");
    const std::regex shownDate(R"([0-9]{2}\.[0-9]{2}\.[0-9]{4})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        program.reset();
        clean();
        shown = {};
        startProgram();
        command(c.command);
        run();
        ASSERT_FALSE(shown.rows.empty()) << seen;
        EXPECT_EQ(shown.title, c.title) << seen;
        // The first letter a capital, no word in capitals but abbreviations.
        EXPECT_EQ(text::utf8ToCp852(shown.title).substr(1), text::utf8ToCp852(c.title).substr(1));
        std::string inside;
        for (const std::string& row : shown.rows) inside += row + "\n";
        for (const char* label : c.labels)
            EXPECT_NE(inside.find(label), std::string::npos) << label << "\n" << inside;
        for (auto it = std::sregex_iterator(inside.begin(), inside.end(), anyDate);
             it != std::sregex_iterator(); ++it) {
            const std::string date = (*it)[2];
            EXPECT_TRUE(std::regex_match(date, shownDate)) << "a date shown as " << date << "\n" << inside;
        }
        for (const char* word : {"okienk", "mogę", "zapiszę", "program: "})
            EXPECT_EQ(inside.find(word), std::string::npos) << word << "\n" << inside;
        if (!c.fileDialog) {
            EXPECT_EQ(inside.find("nie dostępne"), std::string::npos) << inside;
        }
    }
}

}  // namespace
}  // namespace shell_test
