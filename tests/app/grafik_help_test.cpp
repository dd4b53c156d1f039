#include <gtest/gtest.h>

#include <string>

#include "app/help_text_view.h"
#include "program_screen.h"
#include "roster/record_bytes.h"
#include "shared/commands.h"

namespace shell_test {
namespace {

using namespace text::literals;

// Where the help text's first row is on the screen.
constexpr int kHelpTextX = 17;
constexpr int kHelpTextY = 3;
constexpr int kHelpTextWidth = 46;

// The whole program with the help pages the build ships, a pharmacy list and a roster, so every dialog of
// the Grafik menu and the pharmacy details open. The first row of the first help page shown is kept.
class GrafikHelpTest : public ProgramScreen {
  protected:
    GrafikHelpTest() {
        app::helpPageFolders() = {std::string(DYZURY_BINARY_DIR) + "/help"};
        dir.write("lista.apt", std::string("APTEKA A\r\nAPTEKA B\r\n"_cp));
        dir.write("dyzury.dyz", roster_bytes::recordBytes({1, 3, 2024}, "APTEKA A"));
        term.setIdleHook([this] {
            look();
            if (helpTop.empty() && onScreen("═ Pomoc ═"))
                helpTop = trimmed(term.textAt(kHelpTextX, kHelpTextY, kHelpTextWidth));
        });
    }
    std::string helpTop;
};

TEST_F(GrafikHelpTest, F1InEachDialogOpensTheHelpAtThePartAboutIt) {
    struct Case {
        std::uint16_t command;
        const char* dialog;
        const char* part;  // the help's first row
    } cases[] = {
        {cmRotation, "Rotacja", "Rotacja..."},
        {cmImportCsv, "Import z arkusza", "Import z arkusza..."},
        {cmExportCsv, "Eksport do arkusza", "Eksport do arkusza..."},
        {cmPrintSchedule, "Drukuj grafik miesiąca", "Drukuj grafik miesiąca..."},
        {cmDoorNotice, "Ogłoszenie na drzwi", "Ogłoszenie na drzwi..."},
        {cmExportCalendar, "Eksport do kalendarza (.ics)", "Eksport do kalendarza (.ics)..."},
        {cmExportWebPage, "Eksport strony WWW", "Eksport strony WWW..."},
        {cmDutyHours, "Godziny dyżuru", "Godziny dyżuru..."},
        {cmPharmacyDetails, "Dane apteki", "DANE APTEKI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        startOver();
        helpTop.clear();
        startProgram();
        command(c.command);
        term.pushKey(tv::kbF1);
        run();
        EXPECT_EQ(helpTop, c.part);
    }
}

// Elsewhere F1 still opens the first page, and the two new pages open from the Pomoc menu.
TEST_F(GrafikHelpTest, ThePomocMenuOpensTheNewPagesAndF1ElsewhereTheFirst) {
    struct Case {
        std::uint16_t command;  // 0: F1 on the desktop
        const char* top;
    } cases[] = {
        {cmHelpGrafik, "MENU GRAFIK"},
        {cmHelpPharmacyDetails, "DANE APTEKI"},
        {0, "DZIAŁANIE PROGRAMU"},
        {cmAbout, "DZIAŁANIE PROGRAMU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        program.reset();
        clean();
        helpTop.clear();
        startProgram();
        if (c.command) command(c.command);
        if (!c.command || c.command == cmAbout) term.pushKey(tv::kbF1);
        run();
        EXPECT_EQ(helpTop, c.top);
    }
}

}  // namespace
}  // namespace shell_test
