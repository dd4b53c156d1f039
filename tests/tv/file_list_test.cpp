#include "tv/views/file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "control_fixture.h"
#include "support/temp_dir.h"
#include "sys/directory.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/button.h"

namespace {

using namespace tv;

// Reads the texts through getText(), so directories come with their trailing slash. The const_cast
// lets callers pass a const list although getText() is called on a mutable one.
std::vector<std::string> names(const FileList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.range; ++i) out.push_back(const_cast<FileList&>(list).getText(i, 80));
    return out;
}

class FileListTest : public controls_test::ControlFixture {
  protected:
    // The bare names passed to chmod and create_directory rely on the temporary directory being
    // the current one. The entries cover a suffix in capitals, a file that does not match, a
    // read-only file, and a directory whose own name matches the pattern.
    FileListTest() {
        dir.write("beta.dyz", "0123456789");
        dir.write("Alfa.DYZ", "");
        dir.write("notes.txt", "");
        dir.write("locked.dyz", "");
        ::chmod("locked.dyz", 0444);
        std::filesystem::create_directory("zeta");
        std::filesystem::create_directory("archive.dyz");
    }
    FileList* addList() {
        // The recorder goes in before the list is read, because readDirectory() announces the
        // first entry immediately. Tests have to call addList() before focusedRecords(), as
        // recorder is null until then.
        recorder = addRecorder();
        return add(std::make_unique<FileList>(Rect(4, 5, 34, 10), 2, nullptr));
    }
    // The records the list announced, as they were when announced.
    std::vector<SearchRec> focusedRecords() const {
        // The recorder stores bare pointers, and the records are copied only here. The list's
        // entries must not have been replaced since the broadcast.
        std::vector<SearchRec> out;
        for (const auto& h : recorder->heard)
            if (h.command == cmFileFocused) out.push_back(*static_cast<const SearchRec*>(h.info));
        return out;
    }
    testing_support::TempDir dir;
    controls_test::BroadcastRecorder* recorder = nullptr;
};

TEST_F(FileListTest, ListsMatchingFilesThenSubdirectoriesThenTheParent) {
    auto* list = addList();
    list->readDirectory("*.dyz");
    // The pattern ignores case and filters files only: "zeta" is listed without matching, and
    // "archive.dyz" stands among the directories.
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Alfa.DYZ", "beta.dyz", "locked.dyz", "archive.dyz/",
                                                      "zeta/", "../"}));
    run();
    // Two columns of 16 cells, filled downwards.
    EXPECT_EQ(rowOf(list, 0), " Alfa.DYZ      │ ../          ");
    EXPECT_EQ(rowOf(list, 3), " archive.dyz/  │              ");
}

TEST_F(FileListTest, HiddenNamesAreNotListed) {
    // A lock file, an editor's backup, a hidden folder: none may become the entry the dialog offers.
    dir.write(".aaa.dyz", "");
    dir.write(".dyzury.lock", "");
    std::filesystem::create_directory(".git");
    auto* list = addList();
    list->readDirectory("*");
    for (const std::string& name : names(*list)) EXPECT_TRUE(name == "../" || name.front() != '.') << name;
    EXPECT_EQ(names(*list).back(), "../") << "the parent stays";
    // What the first reading announced points into entries the second one replaces.
    recorder->heard.clear();
    list->readDirectory("*.dyz");
    ASSERT_FALSE(focusedRecords().empty());
    EXPECT_EQ(focusedRecords().back().name, "Alfa.DYZ");
}

TEST_F(FileListTest, AnnouncesTheFirstEntryAtOnceWithItsRecord) {
    auto* list = addList();
    list->readDirectory("beta.*");
    auto records = focusedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "beta.dyz");
    EXPECT_EQ(records[0].attr, 0x20);
    // The ten digits the fixture wrote to beta.dyz.
    EXPECT_EQ(records[0].size, 10u);
    EXPECT_NE(records[0].time, 0u);
}

TEST_F(FileListTest, EveryFocusMoveAnnouncesTheEntryWithItsAttributes) {
    auto* list = addList();
    list->readDirectory("*.dyz");
    list->focus();
    // Drops the announcement made by the reading itself, so only the five key presses are counted.
    // They lead from entry 0 to entry 5, the last of the six.
    recorder->heard.clear();
    term.pushKeys({kbDown, kbDown, kbDown, kbDown, kbDown});
    run();
    auto records = focusedRecords();
    struct Expected {
        const char* name;
        std::uint8_t attr;
    } expected[] = {
        {"beta.dyz", 0x20}, {"locked.dyz", 0x21}, {"archive.dyz", 0x10}, {"zeta", 0x10}, {"..", 0x10}};
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, expected[i].name);
        EXPECT_EQ(records[i].attr, expected[i].attr) << expected[i].name;
    }
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()))
        << "never changes directory";
}

TEST_F(FileListTest, WithoutMatchesOnlyTheDirectoriesAreListed) {
    auto* list = addList();
    list->readDirectory("*.none");
    EXPECT_EQ(names(*list), (std::vector<std::string>{"archive.dyz/", "zeta/", "../"}));
    auto records = focusedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "archive.dyz");
    EXPECT_EQ(records[0].attr, 0x10);
}

// The file system holds names in UTF-8: the list shows them in the code page, a '?' for each character it
// cannot show, and announces every entry by the name the file system holds, so choosing it reaches the
// real file.
TEST_F(FileListTest, NamesFromTheFileSystemAreShownInTheCodePageAndAnnouncedAsHeld) {
    struct Case {
        const char* held;   // the file system's bytes (this source is UTF-8, so are its plain literals)
        const char* shown;  // UTF-8, as on the screen
    };
    // In the list's order.
    const Case cases[] = {
        {"a\xF0\x9F\x98\x80.csv", "a?.csv"},       // an emoji
        {"DYZURY.CSV", "DYZURY.CSV"},              // a DOS name
        {"za\276\242\210\206.csv", "za????.csv"},  // code page 852 bytes, no UTF-8
        {"za\xC0\xAF.csv", "za??.csv"},            // an overlong "/"
        {"zażółć.csv", "zażółć.csv"},
        {"źródło.csv", "źródło.csv"},
    };
    for (const Case& c : cases) dir.write(c.held, "");
    auto* list = addList();
    list->readDirectory("*.csv");
    run();
    ASSERT_EQ(list->range, static_cast<int>(std::size(cases)) + 3) << "the files, two folders, the parent";
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(text::cp852ToUtf8(list->getText(i, 80)), c.shown) << c.shown;
        EXPECT_EQ(list->entries()[static_cast<std::size_t>(i)].name, c.held) << c.shown;
    }
    EXPECT_EQ(rowOf(list, 0), " a?.csv        │ źródło.csv   ");
    EXPECT_EQ(rowOf(list, 4), " zażółć.csv    │              ");
    list->focus();
    recorder->heard.clear();
    term.pushKeys({kbDown, kbDown, kbDown, kbDown, kbDown});
    run();
    auto records = focusedRecords();
    ASSERT_EQ(records.size(), 5u);
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].name, cases[i + 1].held);
}

// A dialog whose confirm button the list's choice stands in for.
class FileDialogTest : public FileListTest {};

TEST_F(FileDialogTest, DoubleClickAnnouncesTheEntryAndConfirmsTheDialog) {
    Dialog d(Rect(10, 2, 50, 20), "Pliki");
    auto* rec = d.insert(std::make_unique<controls_test::BroadcastRecorder>());
    auto* list = d.insert(std::make_unique<FileList>(Rect(4, 5, 34, 10), 2, nullptr));
    d.insert(std::make_unique<Button>(Rect(2, 12, 13, 14), "OK", cmOK, bfDefault));
    list->readDirectory("*.dyz");
    Point second = list->makeGlobal({2, 1});  // the second entry, once the dialog is on the screen
    bool clicked = false;
    // The hook runs once the dialog is open and waiting for input, when makeGlobal() gives the
    // real screen position. The clicked flag keeps it from scripting the double click again on a
    // later idle pass. Row 1 of the first column is entry 1, "beta.dyz".
    term.setIdleHook([&] {
        if (clicked) return;
        clicked = true;
        second = list->makeGlobal({2, 1});
        term.doubleClick(second.x, second.y);
    });
    std::uint16_t result = app.executeDialog(d);
    EXPECT_EQ(result, cmOK);
    ASSERT_EQ(rec->count(cmFileDoubleClicked), 1);
    for (const auto& h : rec->heard) {
        if (h.command != cmFileDoubleClicked) continue;
        // The record can still be read after the dialog has closed, because d and its list live
        // until the end of the test.
        EXPECT_EQ(static_cast<SearchRec*>(h.info)->name, "beta.dyz");
    }
    EXPECT_EQ(list->focused, 1);
}

TEST_F(FileDialogTest, TooManyEntriesWarnAndKeepTheFirstOnes) {
    // The subdirectories are removed, which leaves the files and the parent entry to fill the
    // list.
    std::filesystem::remove_all(dir.path() + "/zeta");
    std::filesystem::remove_all(dir.path() + "/archive.dyz");
    for (std::size_t i = 0; i < kMaxFileListEntries + 5; ++i) {
        char name[32];
        // Zero padding gives the names equal length, so they sort in numeric order. All of them
        // come after "Alfa.DYZ", which has to survive as the first entry.
        std::snprintf(name, sizeof name, "f%05zu.dyz", i);
        // Only the directory entry is needed, so each file stays empty and is closed at once to
        // keep the number of open descriptors low.
        int fd = ::open(name, O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    auto* list = addList();
    std::string seen;
    // Nothing else runs the application here, so the hook fires inside readDirectory(), while the
    // warning is up. Only the first idle screen is kept.
    term.setIdleHook([&] {
        if (seen.empty()) seen = term.text(Rect(0, 0, 80, 25));
    });
    list->readDirectory("*.dyz");
    EXPECT_NE(seen.find("Too many files."), std::string::npos) << seen;
    EXPECT_EQ(list->range, static_cast<int>(kMaxFileListEntries));
    EXPECT_EQ(list->getText(0, 20), "Alfa.DYZ");
}

TEST_F(FileListTest, AnUnreadableDirectoryIsReportedAndLeavesTheListEmpty) {
    auto* list = addList();
    list->readDirectory("*.dyz");
    ASSERT_GT(list->range, 0);
    recorder->heard.clear();
    std::string seen;
    term.setIdleHook([&] {
        if (seen.empty()) seen = term.text(Rect(0, 0, 80, 25));
    });
    sys::directoryFaults().openErrno = EACCES;
    list->readDirectory("*.dyz");
    sys::directoryFaults().openErrno = 0;
    EXPECT_EQ(list->range, 0);
    EXPECT_EQ(recorder->count(cmFileFocused), 0) << "an empty list announces nothing";
    EXPECT_NE(seen.find("Nie można odczytać katalogu"), std::string::npos) << seen;
    EXPECT_NE(seen.find("dostępu"), std::string::npos) << "the reason" << seen;
}

}  // namespace
