/*
 * Runs the whole program in a folder whose files have upper-case names and compares the folder,
 * byte for byte, with what should be there afterwards. Each test writes its files, starts the
 * program, queues keys or commands and lets run() use them up. Together they cover reading,
 * writing back under the name found, the choice between two spellings, and a first start without
 * settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/help_text_view.h"
#include "app/help_window.h"
#include "pharmacies/pharmacy_list_viewer.h"
#include "pharmacies/pharmacy_window.h"
#include "program_screen.h"

namespace shell_test {
namespace {

using roster_screen::rosterBytes;

// Files as they come from a DOS disk or a FAT stick: upper-case names.
class DosFilesTest : public ProgramScreen {
  protected:
    // Leaves the folder without settings, so that each test decides which spelling of the file
    // exists; removing a missing file is no error.
    DosFilesTest() { std::filesystem::remove("apteka.ini"); }

    // The cast is unchecked and the window belongs to the program, so call this only between
    // startProgram() and program.reset().
    std::size_t pharmacyCount() const {
        return static_cast<pharmacies::PharmacyWindow*>(program->windows().pharmacies)
            ->viewer->names()
            ->count();
    }
    // Adds a pharmacy, stores a duty, saves the roster through the dialog as offered, and quits.
    void editSaveAndQuit() {
        term.pushKey(tv::kbAltN);
        term.pushText("apteka nowa");
        term.pushKey(tv::kbEnter);
        // Handles the queued keys now, so that the new pharmacy is in the list before a duty is
        // stored for it.
        run();
        storeDuty({15, 3, 2024}, "APTEKA NOWA");
        term.pushKey(tv::kbF2);
        term.pushKey(tv::kbEnter);  // the file the dialog offers first
        term.pushKey(tv::kbAltX);
        EXPECT_EQ(run(), tv::cmQuit);
        // Destroyed before the files are compared, so the test sees the folder as the program
        // leaves it.
        program.reset();
    }
};

// Differs from the values a first start writes (COM=1, Tryb=2), so a test can tell that this file
// was read: COM=2 gives ComPort 1, counted from zero, and Tryb=4 gives OperatingMode 4.
const std::string kSettingsCom2Mode4 = "Port COM=2\r\nTryb=4\r\nCOM1=./no-port-1\r\nCOM2=./no-port-2\r\n";

TEST_F(DosFilesTest, UpperCaseFilesAreReadAndWrittenBackUnderTheirOwnNames) {
    dir.write("APTEKA.INI", kSettingsCom2Mode4);
    dir.write("LISTA.APT", "APTEKA STARA\r\n");
    dir.write("DYZURY.DYZ", rosterBytes({{1, 3, 2024}}));
    dir.write("WLASNE.APT", "WLASNY\r\n\r\n\r\n\r\n");
    startProgram();
    EXPECT_FALSE(wasSeen("Brak parametrów")) << "the settings file was found";
    EXPECT_FALSE(wasSeen("Błąd")) << seen;
    EXPECT_EQ(DutyApp.ComPort, 1);
    EXPECT_EQ(OperatingMode, 4);
    EXPECT_EQ(pharmacyCount(), 1u);
    EXPECT_EQ(roster().Duties.count(), 1u);

    editSaveAndQuit();
    const auto after = files();
    // The new pharmacy sorts before the old one, and the duty of 15 March follows that of 1 March;
    // the other two files must keep their bytes.
    std::map<std::string, std::string> expected{
        {"APTEKA.INI", kSettingsCom2Mode4},
        {"LISTA.APT", "APTEKA NOWA\r\nAPTEKA STARA\r\n"},
        {"DYZURY.DYZ", rosterBytes({{1, 3, 2024}}) + roster_bytes::recordBytes({15, 3, 2024}, "APTEKA NOWA")},
        {"WLASNE.APT", "WLASNY\r\n\r\n\r\n\r\n"},
    };
    // Two passes: this one catches additions such as a lower-case twin, the next one lost or
    // changed files. Names starting with a dot, like the lock file, are passed over.
    for (const auto& [name, bytes] : after)
        if (name.front() != '.') {
            EXPECT_EQ(expected.count(name), 1u) << "a file appeared: " << name;
        }
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(after.count(name) ? after.at(name) : "<none>", bytes) << name;
}

TEST_F(DosFilesTest, OfTwoSpellingsTheExactOneIsUsedAndTheOtherLeftAlone) {
    dir.write("apteka.ini", kSettings);
    dir.write("APTEKA.INI", kSettingsCom2Mode4);
    dir.write("lista.apt", "MALE\r\n");
    dir.write("LISTA.APT", "DUZE 1\r\nDUZE 2\r\n");
    dir.write("dyzury.dyz", rosterBytes({{1, 3, 2024}}));
    dir.write("DYZURY.DYZ", rosterBytes({{1, 2, 2024}, {2, 2, 2024}}));
    const auto before = files();
    startProgram();
    // The two spellings differ in every value checked: the lower-case files give port 0, one
    // pharmacy and one duty, the upper-case ones port 1, two and two.
    EXPECT_EQ(DutyApp.ComPort, 0);
    EXPECT_EQ(pharmacyCount(), 1u);
    EXPECT_EQ(roster().Duties.count(), 1u);
    term.pushKey(tv::kbAltN);
    term.pushText("druga");
    term.pushKey(tv::kbEnter);
    term.pushKey(tv::kbAltX);
    term.pushKey(tv::kbEnter);
    EXPECT_EQ(run(), tv::cmQuit);
    program.reset();

    auto after = files();
    EXPECT_EQ(after["lista.apt"], "DRUGA\r\nMALE\r\n");
    // The one file meant to change has been checked; with its old bytes put back, the loops below
    // can demand that everything else is as before.
    after["lista.apt"] = before.at("lista.apt");
    for (const auto& [name, bytes] : after)
        if (name.front() != '.') {
            EXPECT_EQ(before.count(name), 1u) << "a file appeared: " << name;
        }
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
}

TEST_F(DosFilesTest, AFirstStartWritesTheSettingsUnderTheNameFoundLater) {
    // No settings file at all: the new one gets the lower-case name the program writes.
    dir.write("LISTA.APT", "A\r\n");
    // Queued before the start because the setup dialog already waits for input while the program
    // is being started.
    term.pushKey(tv::kbEnter);  // the setup dialog
    startProgram();
    term.pushKey(tv::kbAltX);
    EXPECT_EQ(run(), tv::cmQuit);
    program.reset();
    EXPECT_EQ(dir.read("apteka.ini"), "Port COM=1\r\nTryb=2\r\n");
    EXPECT_EQ(dir.read("LISTA.APT"), "A\r\n");
    EXPECT_FALSE(dir.exists("lista.apt"));
}

TEST_F(DosFilesTest, TheOwnDutyTextAndTheHelpPagesAreFoundUpperCase) {
    dir.write("APTEKA.INI", kSettings);
    dir.write("WLASNE.APT", "STARY\r\n\r\n\r\n\r\n");
    dir.write("DYZ0A.HLP", "Strona pierwsza\r\n");
    startProgram();
    // The text and Enter wait in the queue until run() opens the dialog for the command below.
    term.pushText("nowy");
    term.pushKey(tv::kbEnter);
    command(cmSetOwnDuty);
    run();
    EXPECT_EQ(dir.read("WLASNE.APT"), "NOWY\r\n\r\n\r\n\r\n");
    EXPECT_FALSE(dir.exists("wlasne.apt"));

    command(cmHelpProgram);
    run();
    EXPECT_TRUE(wasSeen("Strona pierwsza"));
    EXPECT_FALSE(wasSeen("Nie mogę odczytać pliku pomocy"));
}

}  // namespace
}  // namespace shell_test
