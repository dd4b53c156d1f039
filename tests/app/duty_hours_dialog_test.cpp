#include "app/duty_hours_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shared/commands.h"
#include "shared/duty_day.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The duty hours' keys as the file holds them, in code page 852.
const std::string kChangeKey = "Zmiana dy\xBEuru=";
const std::string kHoursKey = "Godziny dy\xBEuru=";

// The program over the settings file given; the dialog is opened from the Grafik menu's last item.
class DutyHoursDialogTest : public ShellFixture {
  protected:
    void startWith(const std::string& settings) {
        dir.write("apteka.ini", settings);
        start();
        run();
    }
    void openDialog() { term.pushKeys({tv::kbAltG, tv::kbUp, tv::kbEnter}); }
    // The screen, and the words of a message box in the middle of it, kept whenever the script ran dry.
    void keepScreens() {
        term.setIdleHook([this] {
            std::string words;
            for (int row = 10; row < 14; ++row) {
                std::string text = trimmed(term.textAt(23, row, 34));
                while (!text.empty() && text.front() == ' ') text.erase(text.begin());
                if (!text.empty()) words += (words.empty() ? "" : " ") + text;
            }
            screens.push_back(term.text(tv::Rect(0, 0, 80, 25)) + "\n" + words);
        });
    }
    bool seen(const std::string& utf8) const {
        for (const std::string& s : screens)
            if (s.find(utf8) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> screens;
};

TEST_F(DutyHoursDialogTest, ShowsTheFilesValuesInItsTwoFields) {
    startWith(std::string(kSettings) + kChangeKey + "20:30\r\n" + kHoursKey +
              "20:00-8:00, w \x98wi\xA9ta 8:00-8:00\r\n");
    std::string dialog;
    term.setIdleHook([&] {
        // The desktop starts below the menu bar.
        if (dialog.empty()) dialog = term.text(tv::Rect(8, 7, 72, 19));
    });
    openDialog();
    run();
    EXPECT_EQ(dialog,
              "╔═[■]═══════════════════ Godziny dyżuru ═══════════════════════╗\n"
              "║                                                              ║\n"
              "║  Zmiana dyżuru o godzinie (G:MM, np. 8:00):                  ║\n"
              "║   20:30                                                      ║\n"
              "║                                                              ║\n"
              "║  Godziny dyżuru na ogłoszeniu i w grafiku (puste: brak):     ║\n"
              "║   20:00-8:00, w święta 8:00-8:00                             ║\n"
              "║                                                              ║\n"
              "║                     OK   ▄        Anuluj ▄                   ║\n"
              "║                  ▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀                   ║\n"
              "║                                                              ║\n"
              "╚══════════════════════════════════════════════════════════════╝");
}

TEST_F(DutyHoursDialogTest, OKWritesTheTwoLinesAtOnceAndTheProgramFollowsTheHour) {
    startWith(std::string(kSettings) + "uwaga\r\n");
    openDialog();
    term.pushText("20:00");
    term.pushKey(tv::kbTab);
    // Typed with an en dash, which the code page lacks: it is kept as a hyphen.
    term.pushText("20:00–8:00, w święta 8:00-8:00");
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_EQ(dir.read("apteka.ini"), std::string(kSettings) + "uwaga\r\n" + kChangeKey + "20:00\r\n" +
                                          kHoursKey + "20:00-8:00, w \x98wi\xA9ta 8:00-8:00\r\n");
    EXPECT_EQ(shared::ChangeHourInForce, (shared::ChangeHour{20, 0}));
    EXPECT_EQ(tv::currentModal(), nullptr);
}

TEST_F(DutyHoursDialogTest, OKRefusesAChangeHourThatIsNoHourAndTheDialogStays) {
    const std::string settings = std::string(kSettings) + kChangeKey + "8.00\r\n";
    startWith(settings);
    EXPECT_EQ(shared::ChangeHourInForce, shared::kDefaultChangeHour)
        << "a value that is no hour reads as 8:00";
    // The file's value is shown as it stands; OK refuses it, and refuses 25:00. The box closed, the
    // dialog is still there with the hour selected to be typed over.
    std::vector<std::string> refused;
    std::string fileWhileRefused;
    term.setIdleHook([&] {
        if (tv::currentModal() == nullptr || refused.size() == 2) return;
        // The box's first row of text, and the hour's field beside it.
        refused.push_back(trimmed(term.textAt(22, 10, 34)) + "|" + trimmed(term.textAt(9, 10, 10)));
        fileWhileRefused = dir.read("apteka.ini");
        term.pushKey(tv::kbEnter);
        term.pushText(refused.size() == 1 ? "25:00" : "8:30");
        term.pushKey(tv::kbEnter);
    });
    openDialog();
    term.pushKey(tv::kbEnter);
    run();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], " Godzina zmiany dyżuru musi mieć|   8.00");
    EXPECT_EQ(refused[1], " Godzina zmiany dyżuru musi mieć|   25:00");
    EXPECT_EQ(fileWhileRefused, settings);
    EXPECT_EQ(dir.read("apteka.ini"), std::string(kSettings) + kChangeKey + "8:30\r\n");
    EXPECT_EQ(shared::ChangeHourInForce, (shared::ChangeHour{8, 30}));
}

TEST_F(DutyHoursDialogTest, AnulujAndEscChangeNothing) {
    const std::string settings = std::string(kSettings) + kChangeKey + "9:00\r\n";
    for (std::uint16_t key : {tv::kbEsc, tv::kbTab}) {
        SCOPED_TRACE(key);
        program.reset();
        clean();
        startWith(settings);
        openDialog();
        term.pushText("20:00");
        if (key == tv::kbTab)
            term.pushKeys({tv::kbTab, tv::kbTab, tv::kbTab, tv::kbEnter});  // to Anuluj
        else
            term.pushKey(key);
        run();
        EXPECT_EQ(dir.read("apteka.ini"), settings);
        EXPECT_EQ(shared::ChangeHourInForce, (shared::ChangeHour{9, 0}));
    }
}

TEST_F(DutyHoursDialogTest, ASettingsFileThatCannotBeReadIsNotOpenedNorReplaced) {
    dir.write("apteka.ini", kSettings);
    start();
    run();
    std::filesystem::remove("apteka.ini");
    std::filesystem::create_directory("apteka.ini");
    keepScreens();
    openDialog();
    run();
    EXPECT_TRUE(seen("Nie można odczytać pliku ustawień apteka.ini: to jest katalog, a nie plik"))
        << screens.back();
    EXPECT_FALSE(seen("Godziny dyżuru na ogłoszeniu"));
    EXPECT_TRUE(std::filesystem::is_directory("apteka.ini"));
}

// A new folder: the setup dialog's choice waits for the end, so the duty hours' file is made with it.
TEST_F(DutyHoursDialogTest, AFileMadeByTheDialogHoldsTheSetupDialogsChoice) {
    term.pushKeys({tv::kbTab, tv::kbDown, tv::kbEnter});  // COM2, mode 2
    start();
    run();
    openDialog();
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_EQ(dir.read("apteka.ini"), "Port COM=2\r\nTryb=2\r\n" + kChangeKey + "8:00\r\n");
    EXPECT_FALSE(DutyApp.SettingsChanged);
}

}  // namespace
}  // namespace shell_test
