#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/temp_dir.h"
#include "sys/directory_lock.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;

// A data directory with six pharmacies (and the own-duty marker, which no rotation takes by default).
class GrafikRosterTest : public testing::Test {
  protected:
    // Names pass through _cp because the data files hold CP852, while arguments and messages are
    // plain source text. The order of the list counts: a rotation without --apteki skips the
    // marker on the first line, takes APTEKA A first and APTEKA ŻAK sixth.
    GrafikRosterTest() {
        dir.write("apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write("lista.apt", std::string("DYŻUR WŁASNY\r\nAPTEKA A\r\nAPTEKA B\r\nAPTEKA C\r\nAPTEKA D\r\n"
                                           "APTEKA E\r\nAPTEKA ŻAK\r\n"_cp));
    }
    std::string roster() const { return dir.read("dyzury.dyz"); }
    testing_support::TempDir dir;
};

// Six names in daily turns come round on the seventh day: record 5 is 6 January with the sixth
// pharmacy, record 6 is 7 January with APTEKA A again. The size is asserted first because substr
// throws when its offset lies past the end.
TEST_F(GrafikRosterTest, AYearsRotationOverSixPharmaciesMakes365Duties) {
    const ToolRun r = runTool({"rotacja", "--od", "01.01.2027", "--do", "31.12.2027"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(r.out.find("Powstanie 365 dyżurów od 01.01.2027 do 31.12.2027"), std::string::npos) << r.out;
    ASSERT_EQ(roster().size(), 365u * 176u);
    EXPECT_EQ(roster().substr(0, 176), record(1, 1, 2027, {"APTEKA A"}));
    EXPECT_EQ(roster().substr(6 * 176, 176), record(7, 1, 2027, {"APTEKA A"}));
    EXPECT_EQ(roster().substr(5 * 176, 176), record(6, 1, 2027, {"APTEKA ŻAK"_cp}));

    // The spreadsheet of it, read into a fresh directory, gives the same file byte for byte.
    ASSERT_EQ(runTool({"eksport", "rok.csv"}).code, grafik::kExitOk);
    // The new directory has neither settings nor a pharmacy list, so the import must manage with
    // the spreadsheet alone. -C moves the data directory only: rok.csv is still found where the
    // tool was started.
    std::filesystem::create_directory("nowy");
    const ToolRun back = runTool({"-C", "nowy", "import", "rok.csv"});
    ASSERT_EQ(back.code, grafik::kExitOk) << back.err;
    EXPECT_EQ(dir.read("nowy/dyzury.dyz"), roster());
}

TEST_F(GrafikRosterTest, ConflictsAreListedAndReplacedOnlyWhenAsked) {
    // The rotation for 1 to 4 January is A, B, C, D. Against this roster it gives two new days (1
    // and 4), one equal duty (2) and one conflict (3, X against C).
    dir.write("dyzury.dyz", record(2, 1, 2027, {"APTEKA B"}) + record(3, 1, 2027, {"APTEKA X"}));
    const std::string before = roster();
    const std::vector<std::string> rotation = {"rotacja", "--od", "1.1.2027", "--do", "4.1.2027"};

    ToolRun r = runTool(rotation);
    EXPECT_EQ(r.code, grafik::kExitConflicts);
    EXPECT_NE(r.out.find("różni się 03.01.2027: APTEKA X -> APTEKA C"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("02.01.2027"), std::string::npos) << "the same duty is no conflict";
    EXPECT_NE(r.err.find("1 dyżur tych samych dni różni się"), std::string::npos) << r.err;
    // One conflict holds back the whole run: the free days 1 and 4 are not filled in either.
    EXPECT_EQ(roster(), before);

    auto withReplace = rotation;
    withReplace.push_back("--zastap");
    // The trial also carries --zastap, so the conflict cannot be what stops it; the unchanged file
    // is then due to --proba alone.
    auto trial = withReplace;
    trial.push_back("--proba");
    r = runTool(trial);
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(r.out.find("nowy 01.01.2027: APTEKA A"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Próba"), std::string::npos);
    EXPECT_EQ(roster(), before);

    r = runTool(withReplace);
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_EQ(roster(), record(1, 1, 2027, {"APTEKA A"}) + record(2, 1, 2027, {"APTEKA B"}) +
                            record(3, 1, 2027, {"APTEKA C"}) + record(4, 1, 2027, {"APTEKA D"}));
}

// --apteki sets the order of turns (C, ŻAK, A) and --start the place to begin. With --po 2 each
// duty takes the next two names: ŻAK and A on 4 January, then round to C and ŻAK on the 8th. Names
// match whatever their letter case or surrounding blanks, and the roster gets the spelling of the
// list.
TEST_F(GrafikRosterTest, RotationOptionsChooseThePharmaciesTheStartAndTheDays) {
    const ToolRun r =
        runTool({"rotacja", "--od", "2027-01-01", "--do", "2027-01-10", "--co", "3", "--po", "2", "--apteki",
                 "apteka c; Apteka Żak ;APTEKA A", "--start", "apteka żak", "--dni", "robocze"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    // Working days: 4, 5, 7, 8 January (1 and 6 are holidays, 2, 3, 9, 10 a weekend); every third one.
    EXPECT_EQ(roster(), record(4, 1, 2027, {"APTEKA ŻAK"_cp, "APTEKA A"}) +
                            record(8, 1, 2027, {"APTEKA C", "APTEKA ŻAK"_cp}));
}

TEST_F(GrafikRosterTest, FailuresChangeNothing) {
    dir.write("dyzury.dyz", record(1, 1, 2027, {"APTEKA Q"}));
    dir.write("zly.csv", "01.01.2027;A\n02.01.2027;APTEKA_B\n");
    dir.write("piec.csv", "Od;Apteka;Apteka;Apteka;Apteka;Apteka\n02.01.2027;A;B;C;D;E\n");
    const std::string before = roster();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string_view says;
    } cases[] = {
        {"no dates", {"rotacja"}, grafik::kExitUsage, "wymaga --od i --do"},
        {"a name not on the list",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--apteki", "APTEKA A;APTEKA Z"},
         grafik::kExitUsage,
         "APTEKA Z nie ma na liście aptek"},
        {"a start not in the rotation",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--apteki", "APTEKA A", "--start", "APTEKA B"},
         grafik::kExitUsage,
         "--start"},
        {"more a duty than chosen",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--apteki", "APTEKA A", "--po", "2"},
         grafik::kExitBadInput,
         "wybrano tylko 1"},
        {"no days",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--co", "0"},
         grafik::kExitUsage,
         "--co"},
        {"too many days",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--co", "99999999999"},
         grafik::kExitUsage,
         "dłużej niż 20 lat"},
        {"not a number",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--po", "dwa"},
         grafik::kExitUsage,
         "--po wymaga liczby"},
        {"a wrong day kind",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--dni", "niedziele"},
         grafik::kExitUsage,
         "--dni"},
        {"more than twenty years",
         {"rotacja", "--od", "1.1.2027", "--do", "1.1.2047"},
         grafik::kExitBadInput,
         "20 lat"},
        {"no day of the kind in the period",
         {"rotacja", "--od", "11.1.2027", "--do", "15.1.2027", "--dni", "wolne"},
         grafik::kExitUsage,
         "od 11.01.2027 do 15.01.2027 nie ma dnia rotacji (dni wolne)"},
        {"a contradicting mode",
         {"--tryb", "4", "rotacja", "--od", "1.2.2027", "--do", "2.2.2027"},
         grafik::kExitUsage,
         "ustala tryb 2"},
        {"a bad spreadsheet",
         {"import", "zly.csv"},
         grafik::kExitBadInput,
         "zly.csv, wiersz 2: linia 1: znak \"_\""},
        {"a spreadsheet row with more pharmacies than lines",
         {"import", "piec.csv"},
         grafik::kExitBadInput,
         "piec.csv, wiersz 2: apteka E nie mieści się: wszystkie 4 linie są zajęte; niczego nie zmieniono"},
        {"a pharmacy given twice",
         {"rotacja", "--od", "1.2.2027", "--do", "2.2.2027", "--apteki", "APTEKA A; apteka a"},
         grafik::kExitUsage,
         "--apteki: apteka APTEKA A podana dwa razy"},
        {"no spreadsheet",
         {"import", "brak.csv"},
         grafik::kExitUnreadable,
         "nie można odczytać pliku brak.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(roster(), before);
    }
}

TEST_F(GrafikRosterTest, NothingIsWrittenWhileAnotherProgramHoldsTheDirectoryAndItIsNamed) {
    dir.write("dyzury.dyz", record(1, 1, 2027, {"APTEKA Q"}));
    struct Case {
        std::string_view holder;
        std::string_view says;
    } cases[] = {
        {"dyzury", "program dyzury pracuje w tym katalogu; zamknij go i spróbuj ponownie"},
        {"dyzury-grafik", "program dyzury-grafik pracuje w tym katalogu; spróbuj ponownie, gdy skończy"},
        {"dyzury-wyslij", "program dyzury-wyslij pracuje w tym katalogu"},
        // A holder that wrote no name of the package's, or a lock file from before names were written.
        {"grafik_tests", "inny program pakietu pracuje w tym katalogu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        sys::DirectoryLockAttempt holder = sys::lockDirectory(".dyzury.lock", c.holder);
        ASSERT_EQ(holder.outcome, sys::LockOutcome::Held);
        const ToolRun r = runTool({"rotacja", "--od", "2.1.2027", "--do", "3.1.2027"});
        EXPECT_EQ(r.code, grafik::kExitLocked);
        EXPECT_TRUE(r.err.starts_with("dyzury-grafik: " + std::string(c.says))) << r.err;
        EXPECT_NE(r.err.find("(niczego nie zmieniono)\n"), std::string::npos) << r.err;
        EXPECT_EQ(roster(), record(1, 1, 2027, {"APTEKA Q"}));
        // A trial writes nothing, so it may look.
        EXPECT_EQ(runTool({"rotacja", "--od", "2.1.2027", "--do", "3.1.2027", "--proba"}).code,
                  grafik::kExitOk);
    }
}

// Once it holds the folder to write, the tool removes what saves cut short left, as the program does.
TEST_F(GrafikRosterTest, TemporaryFilesOfSavesCutShortGoOnceTheFolderIsHeld) {
    // Both names begin with .dyzury.dyz. but only the first has the form of a save's temporary
    // file. The clean-up must tell them apart by more than the common prefix.
    dir.write(".dyzury.dyz.dyzury-Ab12Cd", "half a roster");
    dir.write(".dyzury.dyz.backup", "the pharmacy's own");
    {
        // The block limits the life of the lock: the run inside it is refused, and the one after
        // it can take the lock itself.
        sys::DirectoryLockAttempt program = sys::lockDirectory();
        ASSERT_EQ(program.outcome, sys::LockOutcome::Held);
        EXPECT_EQ(runTool({"rotacja", "--od", "2.1.2027", "--do", "3.1.2027"}).code, grafik::kExitLocked);
        EXPECT_TRUE(dir.exists(".dyzury.dyz.dyzury-Ab12Cd")) << "it may be the program's save";
    }
    ASSERT_EQ(runTool({"rotacja", "--od", "2.1.2027", "--do", "3.1.2027"}).code, grafik::kExitOk);
    EXPECT_FALSE(dir.exists(".dyzury.dyz.dyzury-Ab12Cd"));
    EXPECT_TRUE(dir.exists(".dyzury.dyz.backup"));
}

TEST_F(GrafikRosterTest, AnUnreadableRosterIsNeverOverwritten) {
    // A directory in the roster's place exists but cannot be read as a file. That differs from a
    // missing roster, which a rotation simply creates, as the first test shows.
    std::filesystem::create_directory("dyzury.dyz");
    const ToolRun r = runTool({"rotacja", "--od", "2.1.2027", "--do", "3.1.2027"});
    EXPECT_EQ(r.code, grafik::kExitUnreadable);
    EXPECT_TRUE(std::filesystem::is_directory("dyzury.dyz"));
}

TEST_F(GrafikRosterTest, WithoutSettingsTheModeMustBeGiven) {
    std::filesystem::remove("apteka.ini");
    ToolRun r = runTool({"rotacja", "--od", "1.1.2027", "--do", "2.1.2027"});
    EXPECT_EQ(r.code, grafik::kExitNoMode);
    EXPECT_NE(r.err.find("--tryb 2"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.exists("dyzury.dyz"));
    r = runTool({"rotacja", "--od", "1.1.2027", "--do", "1.1.2027", "--tryb", "4", "--po", "2"});
    ASSERT_EQ(r.code, grafik::kExitOk) << r.err;
    // In mode 4 each pharmacy takes two of the duty's four lines, so --po 2 fills the record: a
    // name, a line of 20 blanks, a name, another line of blanks.
    EXPECT_EQ(roster(),
              record(1, 1, 2027, {"APTEKA A", std::string(20, ' '), "APTEKA B", std::string(20, ' ')}));
    // A spreadsheet of board lines needs no mode.
    dir.write("linie.csv", "05.01.2027;APTEKA C\r\n");
    EXPECT_EQ(runTool({"import", "linie.csv"}).code, grafik::kExitOk);
    // The header Data;Apteka turns the column from board lines into pharmacies. How many lines a
    // pharmacy takes depends on the mode, so this sheet is refused where the one before was
    // accepted.
    dir.write("apteki.csv", "Data;Apteka\r\n06.01.2027;APTEKA C\r\n");
    EXPECT_EQ(runTool({"import", "apteki.csv"}).code, grafik::kExitNoMode);
}

// A settings file that is there but cannot be read is said to be so, not to be missing, and its mode is
// not guessed: --tryb cannot be checked against it.
TEST_F(GrafikRosterTest, AnUnreadableSettingsFileIsToldAsUnreadable) {
    std::filesystem::remove("apteka.ini");
    std::filesystem::create_directory("apteka.ini");
    for (const auto& args : {std::vector<std::string>{"rotacja", "--od", "1.1.2027", "--do", "2.1.2027"},
                             {"rotacja", "--od", "1.1.2027", "--do", "2.1.2027", "--tryb", "2"},
                             {"import", "apteki.csv"}}) {
        SCOPED_TRACE(args.back());
        dir.write("apteki.csv", "Data;Apteka\r\n06.01.2027;APTEKA C\r\n");
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.code, grafik::kExitUnreadable);
        EXPECT_TRUE(r.err.starts_with("dyzury-grafik: nie można odczytać pliku ustawień apteka.ini: "))
            << r.err;
        EXPECT_EQ(r.err.find("brak pliku"), std::string::npos) << r.err;
        EXPECT_FALSE(dir.exists("dyzury.dyz"));
    }
    // A spreadsheet of board lines needs no mode, so it does not need the file either.
    dir.write("linie.csv", "05.01.2027;APTEKA C\r\n");
    EXPECT_EQ(runTool({"import", "linie.csv"}).code, grafik::kExitOk);
}

// A roster nobody may write by its mode bits is offered by no file dialog of the program for saving;
// neither rotations nor imports replace it, whoever runs them (root included), and the file keeps its
// bytes and its mode.
TEST_F(GrafikRosterTest, AReadOnlyRosterIsNotReplaced) {
    dir.write("linie.csv", "01.01.2027;APTEKA A\r\n");
    const std::vector<std::string> writers[] = {
        {"rotacja", "--od", "1.1.2027", "--do", "4.1.2027"},
        {"import", "linie.csv"},
    };
    for (const auto& args : writers) {
        SCOPED_TRACE(args.front());
        dir.write("dyzury.dyz", record(1, 12, 2026, {"APTEKA X"}));
        std::filesystem::permissions("dyzury.dyz", std::filesystem::perms(0444));
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.code, grafik::kExitWriteFailed) << r.out << r.err;
        EXPECT_NE(r.err.find("plik tylko do odczytu"), std::string::npos) << r.err;
        EXPECT_EQ(roster(), record(1, 12, 2026, {"APTEKA X"}));
        EXPECT_EQ(std::filesystem::status("dyzury.dyz").permissions(), std::filesystem::perms(0444));
        std::filesystem::permissions("dyzury.dyz", std::filesystem::perms(0644));
    }
}

}  // namespace
}  // namespace schedule_test
