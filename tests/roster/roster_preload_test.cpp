/*
 * Checks RosterPreload, which reads a roster ahead so that the window can take the finished
 * result. A preload starts reading when it is made; take() hands over duties and result at most
 * once, for the name that was read, into an empty roster, and while the file is unchanged.
 * Otherwise the window reads the file itself, and the last test compares the window's screens,
 * rows and state with and without a preload. Tests that change the file or clear a fault after the
 * read call wait() first, so that the change cannot race with it.
 */
#include "roster/roster_preload.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "roster/roster_file.h"
#include "roster/roster_viewer.h"
#include "roster/roster_window.h"
#include "roster_screen.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "support/program_state_reset.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/file_faults.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"

namespace {

using roster::DutyCollection;
using roster::DutyDate;
using roster::RosterPreload;
using roster::RosterReadResult;
using roster_bytes::recordBytes;
using roster_screen::rosterBytes;

// A name without a folder means the file in the working directory, so a TempDir has to exist
// before a preload or a read uses it.
constexpr const char* kDefault = "dyzury.dyz";

// Every duty as the file format writes it, so two rosters compare byte for byte.
std::string encoded(const DutyCollection& duties) {
    // Sized in full first, because encodeAt writes into the buffer in place: duty i begins at i *
    // kRecordSize.
    std::string out(duties.count() * roster::kRecordSize, '\0');
    for (std::size_t i = 0; i < duties.count(); ++i) duties.encodeAt(i, out.data() + i * roster::kRecordSize);
    return out;
}

void expectSameResult(const RosterReadResult& got, const RosterReadResult& want) {
    EXPECT_EQ(got.opened, want.opened);
    EXPECT_EQ(got.error.has_value(), want.error.has_value());
    // An error on one side alone is reported by the check above. The fields are compared only when
    // both sides have one, so an empty optional is not read.
    if (got.error && want.error) {
        EXPECT_EQ(got.error->code, want.error->code);
        EXPECT_EQ(got.error->reason, want.error->reason);
    }
    EXPECT_EQ(got.recordsRead, want.recordsRead);
    EXPECT_EQ(got.recordsInserted, want.recordsInserted);
    EXPECT_EQ(got.tailBytes, want.tailBytes);
}

// Enough records that the file is read in stretches side by side, out of order, with repeated dates.
std::string bigShuffledRoster() {
    std::string out;
    for (int i = 0; i < 14'000; ++i) {
        // 7919 and 14,000 share no factor, so n takes each value below 14,000 once, in scattered
        // order: i = 1 gives 7919, i = 2 gives 15,838 - 14,000 = 1838. The largest product is
        // about 111 million and fits an int.
        const int n = (i * 7919) % 14'000;
        out += recordBytes({1 + n % 28, 1 + n / 28 % 12, 1900 + n / 336}, "APTEKA " + std::to_string(i % 97));
    }
    return out;
}

TEST(RosterPreloadTest, GivesTheRosterAndTheResultAReadGives) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"in date order", rosterBytes({{1, 3, 2024}, {15, 3, 2024}, {1, 4, 2024}})},
        {"out of order, a date twice (the first one read wins)",
         recordBytes({15, 3, 2024}, "DRUGA") + recordBytes({1, 3, 2024}, "PIERWSZA") +
             recordBytes({15, 3, 2024}, "POWTÓRZONA")},
        {"a damaged tail", rosterBytes({{1, 3, 2024}}) + std::string(100, '\x01')},
        {"empty", ""},
        {"big, read in stretches", bigShuffledRoster()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        dir.write(kDefault, c.bytes);
        DutyCollection read;
        const RosterReadResult want = roster::ReadRosterFile(kDefault, read);

        // Declared after dir and therefore destroyed before it, so the preload is gone when the
        // folder goes.
        RosterPreload preload(kDefault);
        DutyCollection taken;
        // No wait() comes before it, so take() itself has to hold on until the read is done.
        const std::optional<RosterReadResult> got = preload.take(kDefault, taken);
        ASSERT_TRUE(got.has_value());
        expectSameResult(*got, want);
        EXPECT_EQ(encoded(taken), encoded(read));
        // Where duties were taken, the filled collection would be reason enough to refuse. The
        // empty file leaves it empty, so that case shows that the preload itself is spent.
        EXPECT_FALSE(preload.take(kDefault, taken).has_value()) << "taken once only";
    }
}

// Between the read and its use the file may change (the first start's setup dialog may wait for
// minutes): then nothing is handed over, and the roster window reads the file as it is.
TEST(RosterPreloadTest, AFileChangedSinceTheReadIsNotHandedOver) {
    // change runs between the read and the take. With fileBefore false the preload finds no file,
    // and one appears afterwards.
    struct Case {
        const char* what;
        bool fileBefore;
        void (*change)(const testing_support::TempDir&);
    } cases[] = {
        {"a duty added", true,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}, {2, 3, 2024}}));
         }},
        {"rewritten in place with the same size", true,
         [](const testing_support::TempDir&) {
             // Opening for reading and writing together does not truncate, so one byte changes and
             // the size stays the same.
             std::fstream f(kDefault, std::ios::in | std::ios::out | std::ios::binary);
             f.write("\x02", 1);
             // Closed before the time is set, because buffered data written out later would change
             // the time again.
             f.close();
             // Both times are set to a fixed moment in the past. The rewrite could otherwise fall
             // within the same clock step as the first write and leave an equal modification time.
             const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, kDefault, times, 0), 0);
         }},
        {"another file renamed over it", true,
         [](const testing_support::TempDir& d) {
             // This is one record, like the file it replaces, so the size alone does not give the
             // change away.
             d.write("nowa.dyz", rosterBytes({{9, 9, 2024}}));
             std::filesystem::rename("nowa.dyz", kDefault);
         }},
        {"removed", true, [](const testing_support::TempDir&) { std::filesystem::remove(kDefault); }},
        {"copied in where there was none", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{9, 9, 2024}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        if (c.fileBefore) dir.write(kDefault, rosterBytes({{1, 3, 2024}}));
        RosterPreload preload(kDefault);
        // Without this the change could come before or during the read, and the outcome would
        // depend on timing.
        preload.wait();
        c.change(dir);
        DutyCollection duties;
        EXPECT_FALSE(preload.take(kDefault, duties).has_value());
        EXPECT_TRUE(duties.empty());
    }
}

// A file missing at the read and still missing at the take has not changed, so the failed result
// is handed over with its ENOENT and the roster stays empty.
TEST(RosterPreloadTest, AFileStillMissingIsTheSameMissingFile) {
    testing_support::TempDir dir;
    RosterPreload preload(kDefault);
    DutyCollection duties;
    const std::optional<RosterReadResult> got = preload.take(kDefault, duties);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->opened);
    ASSERT_TRUE(got->error.has_value());
    EXPECT_EQ(got->error->code, ENOENT);
    EXPECT_TRUE(duties.empty());
}

TEST(RosterPreloadTest, HandsOverOnlyTheNameReadIntoAnEmptyRoster) {
    testing_support::TempDir dir;
    dir.write(kDefault, rosterBytes({{1, 3, 2024}}));
    // The two names differ only in case, so this needs a file system that tells them apart.
    dir.write("DYZURY.DYZ", rosterBytes({{2, 3, 2024}}));
    {
        RosterPreload preload(kDefault);
        DutyCollection duties;
        EXPECT_FALSE(preload.take("DYZURY.DYZ", duties).has_value()) << "another name";
        // A refused take uses the preload up as well: the right name comes too late, and the
        // caller has to read the file itself.
        EXPECT_FALSE(preload.take(kDefault, duties).has_value()) << "and spent afterwards";
    }
    {
        RosterPreload preload(kDefault);
        DutyCollection duties;
        // An ordinary read fills the roster, and the refused take must leave this one duty of
        // 2.3.2024 as it is.
        ASSERT_TRUE(roster::ReadRosterFile("DYZURY.DYZ", duties).ok());
        EXPECT_FALSE(preload.take(kDefault, duties).has_value()) << "a roster that holds duties";
        EXPECT_EQ(duties.count(), 1u);
        EXPECT_EQ(duties.dateAt(0), (DutyDate{2, 3, 2024}));
    }
}

// What goes wrong is read again when the roster is used, so the user is told what holds then.
TEST(RosterPreloadTest, AFileThatCouldNotBeReadIsNotHandedOver) {
    struct Case {
        const char* what;
        void (*make)(const testing_support::TempDir&);
    } cases[] = {
        {"a directory in its place",
         [](const testing_support::TempDir&) { std::filesystem::create_directory(kDefault); }},
        {"a read error",
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}}));
             sys::fileFaults().readErrno = EIO;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        c.make(dir);
        RosterPreload preload(kDefault);
        preload.wait();
        // Cleared only after wait(), so that the read meets the fault. The fault is gone by the
        // time of the take, yet the old failure is still not passed on.
        sys::fileFaults() = {};
        DutyCollection duties;
        EXPECT_FALSE(preload.take(kDefault, duties).has_value());
    }
}

TEST(RosterPreloadTest, OnlyARegularFileBigEnoughIsReadBeside) {
    // Two records are 352 bytes and the limit is inclusive: 351 bytes start nothing, 352 do. Where
    // nothing is started the pointer is null.
    constexpr std::size_t kFrom = 2 * roster::kRecordSize;
    struct Case {
        const char* what;
        void (*make)(const testing_support::TempDir&);
        bool started;
    } cases[] = {
        {"missing", [](const testing_support::TempDir&) {}, false},
        {"a directory", [](const testing_support::TempDir&) { std::filesystem::create_directory(kDefault); },
         false},
        {"one byte short",
         [](const testing_support::TempDir& d) { d.write(kDefault, std::string(kFrom - 1, '\0')); }, false},
        {"just big enough",
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}, {2, 3, 2024}}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        c.make(dir);
        const std::unique_ptr<RosterPreload> preload = RosterPreload::startIfWorthIt(kDefault, kFrom);
        EXPECT_EQ(preload != nullptr, c.started);
    }
}

TEST(RosterPreloadTest, APreloadNeverUsedEndsWithIt) {
    testing_support::TempDir dir;
    dir.write(kDefault, bigShuffledRoster());
    { RosterPreload preload(kDefault); }
    RosterPreload discarded(kDefault);
    discarded.discard();
    DutyCollection duties;
    EXPECT_FALSE(discarded.take(kDefault, duties).has_value());
}

// What the roster window shows and says after loading the default roster at start-up.
struct Outcome {
    std::string screens;  // every screen seen while a box waited, and the last one
    std::string rows;
    bool modified = false;
    int focused = -1;
    std::size_t announced = 0;
};

// The roster window as the program places it, on its own headless screen, loading the default roster
// with or without a preload made at the given moment.
Outcome loadAtStart(RosterPreload* preload, bool newFolder) {
    // The outcomes of two calls are compared, so nothing may carry over from the first.
    // NewDataFolder is set after the reset, which could otherwise overwrite it.
    testing_support::resetProgramState();
    shared::NewDataFolder = newFolder;
    tv::HeadlessBackend term;
    tv::Application app{term};
    app.init();
    Outcome out;
    // Runs while the program waits for input, so a box that is closed again before the end still
    // gets into the comparison.
    term.setIdleHook([&] { out.screens += term.text(tv::Rect(0, 0, 80, 25)) + "\n"; });
    // The desktop owns the receiver and this pointer is borrowed, so heard is counted before app
    // goes. It is inserted ahead of the broadcast in order to hear what the load announces.
    auto* receiver = app.deskTop->insert(std::make_unique<roster_screen::FocusReceiver>());
    auto w = std::make_unique<roster::RosterWindow>(roster_screen::kWindowBounds, tv::wnNoNumber);
    w->flags = 0;
    w->state = tv::sfVisible | tv::sfExposed;
    auto* window = static_cast<roster::RosterWindow*>(app.insertWindow(std::move(w)));
    // The preload travels as the message's pointer argument; null leaves the window to read the
    // file by itself. The load is finished when the call returns, so the results can be collected
    // straight after.
    tv::message(app.deskTop, tv::evBroadcast, cmLoadDefaultRoster, preload);
    // Brings the final drawing to the backend, so that the text copied next includes it.
    app.flushScreen();
    out.screens += term.text(tv::Rect(0, 0, 80, 25));
    for (std::size_t i = 0; i < window->viewer->Duties.count(); ++i)
        out.rows += window->viewer->getText(static_cast<int>(i), 10) + "|" +
                    std::string(window->viewer->Duties.at(i)->Line1.text()) + "\n";
    out.modified = window->viewer->Modified;
    out.focused = window->viewer->focused;
    out.announced = receiver->heard.size();
    return out;
}

class PreloadedStartTest : public testing::Test {
  protected:
    // The faults are global, so they are cleared here even when a test body ends early.
    ~PreloadedStartTest() override { sys::fileFaults() = {}; }
    // A controlled date keeps the duty in force, and with it the focus and the screens, from
    // depending on the day of the run. The guard refers to the clock, so it is declared after it
    // and destroyed before it.
    testing_support::TestClock clock;
    testing_support::ClockGuard clockGuard{clock};
};

// With a preload or without, the window ends the same: the same rows, focus, mark and boxes.
TEST_F(PreloadedStartTest, TheWindowShowsAndSaysWhatAReadWithoutPreloadDoes) {
    struct Case {
        const char* what;
        bool newFolder;
        void (*make)(const testing_support::TempDir&);
        // Done after the preload's read, before the window asks for the roster.
        void (*meanwhile)(const testing_support::TempDir&);
        const char* said;  // a box's words, or nothing
    } cases[] = {
        {"a roster", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{15, 3, 2024}, {1, 3, 2024}, {1, 4, 2024}}));
         },
         nullptr, nullptr},
        {"a damaged tail", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}}) + "xyz");
         },
         nullptr, "Koniec pliku dyzury.dyz jest"},
        {"missing in a new folder", true, [](const testing_support::TempDir&) {}, nullptr, nullptr},
        {"missing in a folder in use", false, [](const testing_support::TempDir&) {}, nullptr,
         "Nie mogę odczytać pliku z dyżurami"},
        {"a directory in its place", false,
         [](const testing_support::TempDir&) { std::filesystem::create_directory(kDefault); }, nullptr,
         "Nie mogę odczytać pliku z dyżurami"},
        {"unreadable", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}}));
             sys::fileFaults().readErrno = EIO;
         },
         nullptr, "Błąd odczytu pliku dyzury.dyz"},
        {"copied in during the setup dialog", true, [](const testing_support::TempDir&) {},
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}, {2, 3, 2024}}));
         },
         nullptr},
        {"replaced meanwhile", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}}));
         },
         [](const testing_support::TempDir& d) {
             // The old file had no tail and this one has a tail of one byte, so the box about it
             // proves that the window read the replacement and did not use the preloaded duties.
             d.write("nowa.dyz", rosterBytes({{5, 3, 2024}}) + "x");
             std::filesystem::rename("nowa.dyz", kDefault);
         },
         "Koniec pliku dyzury.dyz jest"},
        {"emptied meanwhile", false,
         [](const testing_support::TempDir& d) {
             d.write(kDefault, rosterBytes({{1, 3, 2024}}));
         },
         [](const testing_support::TempDir& d) { d.write(kDefault, ""); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome plain;
        {
            testing_support::TempDir dir;
            c.make(dir);
            // Done in this run too, so that both windows find the same file when they load. Only
            // the other run has an earlier reading to turn down.
            if (c.meanwhile) c.meanwhile(dir);
            plain = loadAtStart(nullptr, c.newFolder);
            sys::fileFaults() = {};
        }
        Outcome preloaded;
        {
            // A second folder, so that nothing the plain run wrote or renamed is there when this
            // one starts.
            testing_support::TempDir dir;
            c.make(dir);
            RosterPreload preload(kDefault);
            preload.wait();
            if (c.meanwhile) c.meanwhile(dir);
            preloaded = loadAtStart(&preload, c.newFolder);
            // The fault stays on until the window has loaded: a failed preload is not handed over,
            // so the window reads again and must meet the same error.
            sys::fileFaults() = {};
        }
        if (c.said) {
            // Looked for in the plain run alone, because the preloaded screens must equal these
            // anyway. Where no words are given, that equality is the whole check on the boxes.
            EXPECT_NE(plain.screens.find(c.said), std::string::npos) << plain.screens;
        }
        EXPECT_EQ(preloaded.screens, plain.screens);
        EXPECT_EQ(preloaded.rows, plain.rows);
        EXPECT_EQ(preloaded.modified, plain.modified);
        EXPECT_EQ(preloaded.focused, plain.focused);
        EXPECT_EQ(preloaded.announced, plain.announced);
    }
}

}  // namespace
