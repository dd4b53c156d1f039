#include "sender/run_sender.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "display/display_link.h"
#include "display/send_lines.h"
#include "pharmacies/own_duty_marker.h"
#include "sender/exit_codes.h"
#include "sender/sender_fixture.h"
#include "support/fake_link.h"
#include "support/program_state_reset.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"
#include "sys/directory_lock.h"
#include "sys/port/com_devices.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using sender_test::record;
using sender_test::settings;
using testing_support::FakeLink;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// A data directory that is the current directory, a fake port and a clock that never waits.
class SenderTest : public testing::Test {
  protected:
    // Program state is shared by the whole process, so it is reset here before the test sets up
    // anything of its own.
    SenderTest() : guard(link) {
        testing_support::resetProgramState();
        sys::setClock(&clock);
    }
    ~SenderTest() override {
        // The body of a destructor runs before the members are destroyed, so the pointer to clock
        // is withdrawn while clock still exists.
        sys::setClock(nullptr);
        // The devices used by a run come from its settings and are held outside the fixture, so
        // they are put back for the next test.
        sys::resetSerialDevices();
    }

    // Passes no step to run before the files; the test that needs one calls runSender itself.
    // Frames and lock requests stay in link afterwards and add up over calls.
    Outcome run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome r;
        r.code = sender::runSender(args, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    // Names ending in '/' are made as directories; parents are made as needed.
    void write(const std::vector<std::pair<std::string, std::string>>& files) {
        // Files are written in the order given, and one that exists is written again, so a test
        // can call this more than once to restore a file.
        for (const auto& [name, bytes] : files) {
            std::filesystem::path p = dir.path() + "/" + name;
            // The bytes of such an entry are ignored. It serves to put a directory where the
            // sender expects a file.
            if (name.ends_with('/')) {
                std::filesystem::create_directories(p);
                continue;
            }
            std::filesystem::create_directories(p.parent_path());
            dir.write(name, bytes);
        }
    }
    // What the port was offered, not what it took: a frame refused at its first byte appears as
    // that one byte, and a frame for which the port did not open as an empty one.
    std::vector<Bytes> offered() const {
        std::vector<Bytes> frames;
        for (const auto& f : link.frames) frames.push_back(f.offered);
        return frames;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so link exists before guard is given it and outlives it.
    testing_support::TempDir dir;
    FakeLink link;
    testing_support::LinkGuard guard;
    testing_support::TestClock clock;
};

// Expected frames come from the display code's own encoder, so comparing them checks which lines
// go out and under which numbers, not the layout of the bytes. The dry-run tests spell the bytes
// out by hand.
Bytes frame(std::uint8_t number, std::string_view cp852) {
    return display::EncodeFrame(number, cp852);
}

// Three duties, from 1 March, 15 March and 1 April 2024. The test clock stands at 20 March 2024
// unless a test moves it, so the middle one is in force. Its second line is empty, which shows
// that frames are numbered without gaps: the third line goes out as frame 2.
const std::string kRoster = record(1, 3, 2024, {"APTEKA NR 1"}) +
                            record(15, 3, 2024, {"APTEKA NR 2", "", "Apteka nr 5"}) +
                            record(1, 4, 2024, {"APTEKA NR 3"});
// The second line is empty, so the four lines of the file make three frames. The text is in CP852
// with CR LF line ends, as the sender reads it from disk.
const std::string kOwnDuty = std::string("APTEKA CENTRALNA\r\n\r\nCZYNNA CAŁĄ DOBĘ\r\nTEL. 555\r\n"_cp);

// The last two fields have defaults, so a row can end at errHas. A row that names a device has to
// give a port function as well, even one that does nothing, because the fields are filled by
// position.
struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    int code;
    // A refused frame is listed with only the bytes offered before the refusal ended it, so {0xFA}
    // is a frame stopped at its first byte and {} one that was never begun.
    std::vector<Bytes> frames;  // offered to the port, in order
    std::string errHas;         // in the one-line reason; empty: nothing on stderr
    std::function<void(FakeLink&)> port = [](FakeLink&) {};
    std::string device = "com1";  // where the frames went
};

std::string oneLine(std::string_view cp852) {
    return std::string(cp852);
}

TEST_F(SenderTest, ChoosesTheDutyInForceAndExitsByWhatHappened) {
    const std::string marker(pharmacies::OwnDutyMarker);
    const std::string rawLong = [] {
        std::string r = record(15, 3, 2024, {"X"});
        r[12] = 50;  // a length byte above 40: only 40 characters count
        for (int i = 0; i < 40; ++i) r[static_cast<std::size_t>(13 + i)] = 'B';
        return r;
    }();
    const std::vector<Bytes> ownFrames = {frame(51, "APTEKA CENTRALNA"), frame(52, "CZYNNA CAŁĄ DOBĘ"_cp),
                                          frame(53, "TEL. 555")};
    const std::vector<Bytes> duty15 = {frame(1, "APTEKA NR 2"), frame(2, "Apteka nr 5")};
    const Case cases[] = {
        {"the duty between two others, lines 1 and 3 as frames 1 and 2, not upper-cased",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitSent,
         duty15,
         ""},
        {"the day of a duty's start: that duty; the roster's end is near (a period of 14 days after it)",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {"--dzien", "01.04.2024"},
         sender::kExitSent,
         {frame(1, "APTEKA NR 3")},
         "dyzury-wyslij: lista dyżurów kończy się 14.04.2024: dopisz następne dyżury"},
        {"the day before a duty's start: the one before",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {"--dzien", "14.03.2024"},
         sender::kExitSent,
         {frame(1, "APTEKA NR 1")},
         ""},
        {"long after the last duty: the last one, as the board would keep it, and the roster's end said",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {"--dzien", "31.12.2030"},
         sender::kExitRosterEnded,
         {frame(1, "APTEKA NR 3")},
         "dyzury-wyslij: lista dyżurów skończyła się 14.04.2024: brak dyżuru w mocy, pilnie dopisz następne "
         "dyżury"},
        {"records in any order in the file",
         {{"apteka.ini", settings()},
          {"dyzury.dyz", record(1, 4, 2024, {"C"}) + record(1, 3, 2024, {"A"}) + record(15, 3, 2024, {"B"})}},
         {},
         sender::kExitSent,
         {frame(1, "B")},
         ""},
        {"a two-digit year is a year long ago",
         {{"apteka.ini", settings()},
          {"dyzury.dyz", record(1, 1, 98, {"OLD"}) + record(1, 4, 2024, {"NEW"})}},
         {},
         sender::kExitSent,
         {frame(1, "OLD")},
         ""},
        {"a length byte above 40 sends 40 characters",
         {{"apteka.ini", settings()}, {"dyzury.dyz", rawLong}},
         {},
         sender::kExitSent,
         {frame(1, std::string(40, 'B'))},
         ""},
        {"the marker duty sends the own-duty text to lines 51-54, its own lines ignored",
         {{"apteka.ini", settings()},
          {"dyzury.dyz", record(15, 3, 2024, {marker, "APTEKA NR 9", "X", "Y"})},
          {"wlasne.apt", kOwnDuty}},
         {},
         sender::kExitSent,
         ownFrames,
         ""},
        {"--wlasny needs no roster",
         {{"apteka.ini", settings()}, {"wlasne.apt", kOwnDuty}},
         {"--wlasny"},
         sender::kExitSent,
         ownFrames,
         ""},
        {"COM2 with its own device",
         {{"apteka.ini", settings('2')}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitSent,
         duty15,
         "",
         [](FakeLink&) {},
         "com2"},
        {"-C reads another directory; its relative device too",
         {{"dane/apteka.ini", settings()}, {"dane/dyzury.dyz", kRoster}},
         {"-C", "dane"},
         sender::kExitSent,
         duty15,
         "",
         [](FakeLink&) {},
         "dane/com1"},
        {"no device line: the port's usual device",
         {{"apteka.ini", "Port COM=1\r\nTryb=2\r\n"}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitSent,
         duty15,
         "",
         [](FakeLink&) {},
         sys::serialDevice(0)},
        {"-C with a trailing slash",
         {{"dane/apteka.ini", settings('1', "/dev/null-board")}, {"dane/dyzury.dyz", kRoster}},
         {"-C", "dane/"},
         sender::kExitSent,
         duty15,
         "",
         [](FakeLink&) {},
         "/dev/null-board"},

        {"no settings file",
         {{"dyzury.dyz", kRoster}},
         {},
         sender::kExitNoSettings,
         {},
         "brak pliku ustawień apteka.ini; uruchom dyzury i wybierz port"},
        {"a directory instead of the settings file",
         {{"apteka.ini/", ""}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitNoSettings,
         {},
         "nie można odczytać pliku ustawień apteka.ini: "},
        {"no settings file with --wlasny",
         {{"wlasne.apt", kOwnDuty}},
         {"--wlasny"},
         sender::kExitNoSettings,
         {},
         "apteka.ini"},
        {"-C naming a file",
         {{"plik", "x"}},
         {"-C", "plik"},
         sender::kExitUsage,
         {},
         "-C plik: nie jest katalogiem"},
        {"-C to a directory without files",
         {},
         {"-C", "brak"},
         sender::kExitNoSettings,
         {},
         "brak/apteka.ini"},
        {"no roster",
         {{"apteka.ini", settings()}},
         {},
         sender::kExitUnreadable,
         {},
         "nie można odczytać pliku z dyżurami dyzury.dyz: "},
        {"a directory instead of the roster",
         {{"apteka.ini", settings()}, {"dyzury.dyz/", ""}},
         {},
         sender::kExitUnreadable,
         {},
         "dyzury.dyz"},
        {"a roster cut inside a record is refused",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster + std::string(100, 'x')}},
         {},
         sender::kExitDamagedRoster,
         {},
         "uszkodzony: 100 B po ostatnim pełnym wpisie (3 wpisy po 176 B)"},
        {"a roster shorter than one record",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster.substr(0, 175)}},
         {},
         sender::kExitDamagedRoster,
         {},
         "175 B po ostatnim pełnym wpisie (0 wpisów po 176 B)"},
        {"an empty roster",
         {{"apteka.ini", settings()}, {"dyzury.dyz", ""}},
         {},
         sender::kExitNothingToSend,
         {},
         "brak dyżuru w mocy w dniu 20.03.2024 (lista dyżurów jest pusta)"},
        {"every duty after the day",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {"--dzien", "29.02.2024"},
         sender::kExitNothingToSend,
         {},
         "brak dyżuru w mocy w dniu 29.02.2024 (pierwszy dyżur zaczyna się 01.03.2024)"},
        {"a duty in force with a zero in its date sends nothing, as the button",
         {{"apteka.ini", settings()}, {"dyzury.dyz", record(0, 3, 2024, {"A"})}},
         {},
         sender::kExitNothingToSend,
         {},
         "niepełną datę 00.03.2024"},
        {"a duty with four empty lines",
         {{"apteka.ini", settings()}, {"dyzury.dyz", record(15, 3, 2024)}},
         {},
         sender::kExitNothingToSend,
         {},
         "dyżur w mocy od 15.03.2024 nie ma żadnej linii do wysłania"},
        {"the marker duty without an own-duty file",
         {{"apteka.ini", settings()}, {"dyzury.dyz", record(15, 3, 2024, {marker, "APTEKA NR 9"})}},
         {},
         sender::kExitNothingToSend,
         {},
         "tekst własnego dyżuru jest pusty albo brak pliku wlasne.apt"},
        {"--wlasny with four empty lines in the file",
         {{"apteka.ini", settings()}, {"wlasne.apt", "\r\n\r\n\r\n\r\n"}},
         {"--wlasny"},
         sender::kExitNothingToSend,
         {},
         "tekst własnego dyżuru jest pusty"},
        {"a wrong date is a usage error",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {"--dzien", "31.02.2024"},
         sender::kExitUsage,
         {},
         "błędna data: 31.02.2024"},

        {"another program holds the port: nothing is sent",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitPortBusy,
         {},
         "port COM jest zajęty przez inny program (PID 4321): COM1 (com1); nic nie wysłano",
         [](FakeLink& l) { l.busyText = oneLine("Port COM jest zajęty przez inny program (PID 4321)"_cp); }},
        {"the port opens for no frame",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitPortError,
         {{}, {}},
         "błędne ustawienie portu COM: COM1 (com1): fake\n",
         [](FakeLink& l) { l.openFails = [](std::size_t) { return true; }; }},
        {"the port refuses the first byte of the last frame",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitPortError,
         {duty15[0], {0xFA}},
         "nie przyjął ostatniej ramki",
         [](FakeLink& l) { l.accepts = [](std::size_t f, std::size_t) { return f != 1; }; }},
        {"only an earlier frame refused: the last one decides, with a warning",
         {{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}},
         {},
         sender::kExitSent,
         {{0xFA}, duty15[1]},
         "uwaga: COM1 (com1) nie przyjął 1 z 2 ramek",
         [](FakeLink& l) { l.accepts = [](std::size_t f, std::size_t) { return f != 0; }; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir caseDir;
        const std::string& home = caseDir.path();
        for (const auto& [name, bytes] : c.files) {
            std::filesystem::path p = home + "/" + name;
            std::filesystem::create_directories(name.ends_with('/') ? p : p.parent_path());
            if (!name.ends_with('/')) caseDir.write(name, bytes);
        }
        link.frames.clear();
        link.lockRequests.clear();
        link.busyText.clear();
        link.openFails = [](std::size_t) { return false; };
        link.accepts = [](std::size_t, std::size_t) { return true; };
        c.port(link);
        const auto before = sender_test::snapshot(home);

        const Outcome r = run(c.args);

        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(offered(), c.frames);
        for (const auto& f : link.frames) EXPECT_EQ(f.device, c.device);
        if (c.errHas.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("dyzury-wyslij: "), 0u) << r.err;
        }
        if (c.code != sender::kExitUsage) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.errHas.empty() ? 0 : 1) << r.err;
        }
        // Nothing is locked unless something is sent.
        EXPECT_EQ(link.lockRequests.empty(), c.frames.empty() && c.code != sender::kExitPortBusy);
        EXPECT_EQ(sender_test::snapshot(home), before);
    }
}

TEST_F(SenderTest, PacesTheFramesAsTheButtonDoes) {
    // The empty third line costs neither a frame nor a pause: D is the fourth line but goes out as
    // frame 3.
    write({{"apteka.ini", settings()}, {"dyzury.dyz", record(15, 3, 2024, {"A", "B", "", "D"})}});
    const Outcome r = run({});
    ASSERT_EQ(r.code, sender::kExitSent) << r.err;
    EXPECT_EQ(offered(), (std::vector<Bytes>{frame(1, "A"), frame(2, "B"), frame(3, "D")}));
    // A pause after every frame, the last one included, each more than 2.5 s after the one before.
    const auto step = display::kFramePause + display::kPauseTick;
    // The deadlines are exact multiples of the step, so the pauses follow one another and no time
    // is added between them. Three frames give three deadlines, at one, two and three steps after
    // the start.
    EXPECT_EQ(clock.deadlines,
              (std::vector<sys::Clock::TimePoint>{clock.start() + step, clock.start() + 2 * step,
                                                  clock.start() + 3 * step}));
    EXPECT_EQ(r.out, "Wysłano dyżur w mocy od 15.03.2024 na COM1 (com1): 3 ramki.\n");
}

TEST_F(SenderTest, UsesTheClocksDayUnlessOneIsGiven) {
    write({{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}});
    // 2 April is after the start of the last duty in kRoster, 1 April, so that one is in force.
    clock.date = {2024, 4, 2};
    EXPECT_EQ(run({}).code, sender::kExitSent);
    EXPECT_EQ(offered(), std::vector<Bytes>{frame(1, "APTEKA NR 3")});
    // Without this the second comparison would also see the frame of the first run.
    link.frames.clear();
    // The clock still says 2 April; the given day wins and leads back to the duty from 1 March.
    EXPECT_EQ(run({"--dzien", "02.03.2024"}).code, sender::kExitSent);
    EXPECT_EQ(offered(), std::vector<Bytes>{frame(1, "APTEKA NR 1")});
}

// Daily duties around 5 January 2027, far from the roster's end.
std::string daysOfJanuary() {
    std::string roster;
    for (int day = 3; day <= 31; ++day) roster += record(day, 1, 2027, {"APTEKA " + std::to_string(day)});
    return roster;
}

// Without --dzien the day starts at the change hour: before it the previous day's duty is in force, and
// the dry run says which day it chose and why.
TEST_F(SenderTest, TheDutyInForceChangesAtTheChangeHour) {
    const std::string custom = settings() + "Zmiana dy\xBEuru=20:00\r\n";
    const std::string bad = settings() + "Zmiana dy\xBEuru=8.00\r\n";
    struct Moment {
        std::string settings;
        int day, hour, minute;  // of January 2027, the clock's
        const char* sent;
        const char* reason;  // the dry run's line of the day
    } moments[] = {
        {settings(), 5, 3, 0, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 05.01.2027 3:00, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)"},
        {settings(), 5, 7, 59, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 05.01.2027 7:59, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)"},
        {settings(), 5, 8, 0, "APTEKA 5",
         "Dzień: 05.01.2027 (teraz 05.01.2027 8:00, po zmianie dyżuru o 8:00)"},
        {settings(), 5, 0, 0, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 05.01.2027 0:00, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)"},
        {settings(), 4, 23, 59, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 04.01.2027 23:59, po zmianie dyżuru o 8:00)"},
        {custom, 5, 19, 59, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 05.01.2027 19:59, przed zmianą dyżuru o 20:00: w mocy jest dyżur "
         "poprzedniego dnia)"},
        {custom, 5, 20, 0, "APTEKA 5",
         "Dzień: 05.01.2027 (teraz 05.01.2027 20:00, po zmianie dyżuru o 20:00)"},
        {custom, 6, 8, 0, "APTEKA 5",
         "Dzień: 05.01.2027 (teraz 06.01.2027 8:00, przed zmianą dyżuru o 20:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)"},
        {bad, 5, 7, 0, "APTEKA 4",
         "Dzień: 04.01.2027 (teraz 05.01.2027 7:00, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)"},
    };
    for (const auto& c : moments) {
        SCOPED_TRACE(c.reason);
        write({{"apteka.ini", c.settings}, {"dyzury.dyz", daysOfJanuary()}});
        clock.date = {2027, 1, c.day};
        clock.hour = c.hour;
        clock.minute = c.minute;
        link.frames.clear();
        const Outcome sent = run({});
        EXPECT_EQ(sent.code, sender::kExitSent);
        EXPECT_EQ(offered(), std::vector<Bytes>{frame(1, c.sent)});
        const Outcome dry = run({"--proba"});
        EXPECT_NE(dry.out.find(std::string(c.reason) + "\n"), std::string::npos) << dry.out;
        const std::string warning =
            c.settings == bad
                ? "dyzury-wyslij: uwaga: apteka.ini: Zmiana dyżuru=8.00 nie jest godziną (G:MM); "
                  "przyjęto 8:00\n"
                : "";
        EXPECT_EQ(sent.err, warning);
        EXPECT_EQ(dry.err, warning);
    }
    // --dzien is the day whatever the hour.
    clock.date = {2027, 1, 5};
    clock.hour = 3;
    write({{"apteka.ini", settings()}});
    const Outcome given = run({"--proba", "--dzien", "05.01.2027"});
    EXPECT_NE(given.out.find("Dzień: 05.01.2027 (podany w --dzien)\n"), std::string::npos) << given.out;
}

// Fewer than 14 days of duties after the day are worth a line on standard error; past the last duty's
// period the last duty is still sent, with a line of its own and an exit code of its own.
TEST_F(SenderTest, WarnsOfTheRostersEndOnEveryRun) {
    const std::string soon = "dyzury-wyslij: lista dyżurów kończy się 20.01.2027: dopisz następne dyżury\n";
    const std::string ended =
        "dyzury-wyslij: lista dyżurów skończyła się 20.01.2027: brak dyżuru w mocy, pilnie dopisz następne "
        "dyżury\n";
    std::string daily;
    for (int day = 1; day <= 20; ++day) daily += record(day, 1, 2027, {"APTEKA " + std::to_string(day)});
    // Weekly from Monday 4 January: the last one, from 18 January, lasts to the 24th.
    const std::string weekly = record(4, 1, 2027, {"TYDZIEN 1"}) + record(11, 1, 2027, {"TYDZIEN 2"}) +
                               record(18, 1, 2027, {"TYDZIEN 3"});
    struct EndCase {
        const char* what;
        const std::string& roster;
        sys::Date day;
        int code;
        std::string err;
        const char* sent;
    } cases[] = {
        {"15 days before the end", daily, {2027, 1, 5}, sender::kExitSent, "", "APTEKA 5"},
        {"14 days before", daily, {2027, 1, 6}, sender::kExitSent, "", "APTEKA 6"},
        {"13 days before", daily, {2027, 1, 7}, sender::kExitSent, soon, "APTEKA 7"},
        {"1 day before", daily, {2027, 1, 19}, sender::kExitSent, soon, "APTEKA 19"},
        {"the last day", daily, {2027, 1, 20}, sender::kExitSent, soon, "APTEKA 20"},
        {"one period after", daily, {2027, 1, 21}, sender::kExitRosterEnded, ended, "APTEKA 20"},
        {"long after", daily, {2027, 6, 1}, sender::kExitRosterEnded, ended, "APTEKA 20"},
        {"weekly, 14 days before its last day", weekly, {2027, 1, 10}, sender::kExitSent, "", "TYDZIEN 1"},
        {"weekly, within its last week",
         weekly,
         {2027, 1, 24},
         sender::kExitSent,
         "dyzury-wyslij: lista dyżurów kończy się 24.01.2027: dopisz następne dyżury\n",
         "TYDZIEN 3"},
        {"weekly, one period after its last duty",
         weekly,
         {2027, 1, 25},
         sender::kExitRosterEnded,
         "dyzury-wyslij: lista dyżurów skończyła się 24.01.2027: brak dyżuru w mocy, pilnie dopisz następne "
         "dyżury\n",
         "TYDZIEN 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write({{"apteka.ini", settings()}, {"dyzury.dyz", c.roster}});
        clock.date = c.day;
        link.frames.clear();
        const Outcome r = run({});
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(offered(), std::vector<Bytes>{frame(1, c.sent)});
        const Outcome dry = run({"--proba"});
        EXPECT_EQ(dry.code, c.code);
        EXPECT_EQ(dry.err, c.err);
    }
    // A failed sending keeps its own code, the warning before its reason.
    write({{"apteka.ini", settings()}, {"dyzury.dyz", daily}});
    clock.date = {2027, 1, 21};
    link.openFails = [](std::size_t) { return true; };
    const Outcome failed = run({});
    EXPECT_EQ(failed.code, sender::kExitPortError);
    EXPECT_EQ(failed.err.find(ended), 0u) << failed.err;
}

TEST_F(SenderTest, TellsWhatWasSent) {
    write({{"apteka.ini", settings('2')},
           {"dyzury.dyz", record(15, 3, 2024, {std::string(pharmacies::OwnDutyMarker)})},
           {"wlasne.apt", kOwnDuty}});
    // The marker duty is found through the roster, so the message names its date. With --wlasny
    // the roster is not consulted and the date is left out, although the same text is sent.
    EXPECT_EQ(run({}).out,
              "Wysłano tekst własnego dyżuru (dyżur w mocy od 15.03.2024) na COM2 (com2): 3 ramki.\n");
    EXPECT_EQ(run({"--wlasny"}).out, "Wysłano tekst własnego dyżuru na COM2 (com2): 3 ramki.\n");
}

TEST_F(SenderTest, FindsTheDataFilesOfADosDiskWhateverTheirCase) {
    // Upper-case names here and in a -C folder; a lower-case file of the same name would win.
    for (const std::string folder : {"", "DANE/"})
        write({{folder + "APTEKA.INI", settings('2')},
               {folder + "DYZURY.DYZ", record(15, 3, 2024, {std::string(pharmacies::OwnDutyMarker)})},
               {folder + "Wlasne.Apt", kOwnDuty}});
    // Finding a file under another spelling must not rename it or leave a lower-case copy beside
    // it.
    const auto before = sender_test::snapshot(dir.path());
    // The device in the settings is a relative path and is taken from the data folder, so with -C
    // DANE it becomes DANE/com2.
    const std::pair<std::vector<std::string>, std::string> runs[] = {{{}, "com2"},
                                                                     {{"-C", "DANE"}, "DANE/com2"}};
    for (const auto& [args, device] : runs) {
        link.frames.clear();
        const Outcome r = run(args);
        EXPECT_EQ(r.code, sender::kExitSent) << r.err;
        // The line proves that all three files were found: COM2 comes from the settings,
        // 15.03.2024 from the roster and the three frames from the own-duty text.
        EXPECT_EQ(r.out, "Wysłano tekst własnego dyżuru (dyżur w mocy od 15.03.2024) na COM2 (" + device +
                             "): 3 ramki.\n");
        EXPECT_EQ(link.frames.size(), 3u);
    }
    EXPECT_EQ(sender_test::snapshot(dir.path()), before);
}

TEST_F(SenderTest, HelpGoesToStandardOutputAndUsageErrorsAsOneLineToStandardError) {
    // No file has been written yet, so help has to be answered without settings. It shares its
    // exit code with a successful send.
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, sender::kExitSent);
    EXPECT_EQ(help.out.find("Użycie: dyzury-wyslij"), 0u);
    EXPECT_EQ(help.err, "");

    // An unknown option is also refused with the folder still empty, so the exit code shows that
    // the arguments are judged before the settings are looked for.
    const Outcome wrong = run({"--bez-sensu"});
    EXPECT_EQ(wrong.code, sender::kExitUsage);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "dyzury-wyslij: nieznana opcja: --bez-sensu; opis opcji: dyzury-wyslij --help\n");
    EXPECT_TRUE(link.frames.empty());
}

// The dry run on a fixture roster: the whole text, and nothing near the port.
TEST_F(SenderTest, DryRunPrintsTheLinesAndFramesAndTouchesNoPort) {
    write({{"apteka.ini", settings()},
           {"dyzury.dyz", record(1, 3, 2024, {"APTEKA NR 1"}) +
                              record(15, 3, 2024, {"APTEKA POD ŁABĘDZIEM"_cp, "", "Apteka nr 5", ""}) +
                              record(1, 4, 2024, {"APTEKA NR 3"})}});
    const auto before = sender_test::snapshot(dir.path());
    const Outcome r = run({"--proba", "--dzien", "20.03.2024"});
    EXPECT_EQ(r.code, sender::kExitSent);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Próba: nic nie zostanie wysłane.\n"
              "Dzień: 20.03.2024 (podany w --dzien)\n"
              "Dyżur w mocy od 15.03.2024\n"
              "Port: COM1 (com1)\n"
              "Linia 1: APTEKA POD ŁABĘDZIEM\n"
              "  na tablicy: APTEKA POD ŁABĘDZIEM\n"
              "  ramka 1: FA FB FC FD FE 01 41 50 54 45 4B 41 20 50 4F 44 20 5E 41 42 5D 44 5A 49 45 4D EE\n"
              "Linia 2: (pusta, bez ramki)\n"
              "Linia 3: Apteka nr 5\n"
              "  na tablicy: A  5\n"
              "  ramka 2: FA FB FC FD FE 02 41 20 20 78 EE\n"
              "Linia 4: (pusta, bez ramki)\n"
              "Do wysłania: 2 ramki, około 5 s.\n");
    EXPECT_TRUE(link.frames.empty());
    EXPECT_TRUE(link.lockRequests.empty());
    EXPECT_TRUE(clock.deadlines.empty());
    EXPECT_EQ(sender_test::snapshot(dir.path()), before);
}

TEST_F(SenderTest, DryRunOfTheOwnDutyText) {
    write({{"apteka.ini", settings('2')},
           {"dyzury.dyz", record(15, 3, 2024, {std::string(pharmacies::OwnDutyMarker), "APTEKA NR 9"})},
           {"wlasne.apt", "APTEKA CENTRALNA\r\n\r\n\r\nczynna 24h\r\n"}});
    const std::string lines =
        "Port: COM2 (com2)\n"
        "Linia 1: APTEKA CENTRALNA\n"
        "  na tablicy: APTEKA CENTRALNA\n"
        "  ramka 1: FA FB FC FD FF 01 41 50 54 45 4B 41 20 43 45 4E 54 52 41 4C 4E 41 EE\n"
        "Linia 2: (pusta, bez ramki)\n"
        "Linia 3: (pusta, bez ramki)\n"
        "Linia 4: czynna 24h\n"
        "  na tablicy:  24\n"
        "  ramka 2: FA FB FC FD FF 02 20 75 77 EE\n"
        "Do wysłania: 2 ramki, około 5 s.\n";
    EXPECT_EQ(run({"--proba"}).out,
              "Próba: nic nie zostanie wysłane.\n"
              "Dzień: 20.03.2024 (teraz 20.03.2024 12:00, po zmianie dyżuru o 8:00)\n"
              "Dyżur w mocy od 15.03.2024: DYŻUR WŁASNY, tekst z pliku wlasne.apt\n" +
                  lines);
    EXPECT_EQ(run({"--proba", "--wlasny"}).out,
              "Próba: nic nie zostanie wysłane.\n"
              "Tekst własnego dyżuru z pliku wlasne.apt\n" +
                  lines);
    EXPECT_TRUE(link.frames.empty());
}

TEST_F(SenderTest, DryRunShowsDataBytesAsTextNeverAsTerminalControls) {
    // An escape and a lone LF are ordinary characters of a stored line; they must not reach the terminal.
    write({{"apteka.ini", settings()}, {"dyzury.dyz", record(15, 3, 2024, {"A\x1b[2JB\nC"})}});
    const Outcome r = run({"--proba"});
    ASSERT_EQ(r.code, sender::kExitSent);
    // The raw escape byte must not occur anywhere in the output, including the "na tablicy" line,
    // and not only in the line checked next.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    // The control bytes appear as the characters CP852 pictures for them: 1B as an arrow to the
    // left and 0A as a circle in a block. The newline at the end of the fragment is the program's
    // own.
    EXPECT_NE(r.out.find("Linia 1: A←[2JB◙C\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// A FIFO would stall the sender for good and /dev/zero would feed it until memory ran out; either in the
// place of a data file is one that cannot be read. The test's ctest time limit catches a hang.
TEST_F(SenderTest, ADataFileThatIsNoRegularFileIsOneThatCannotBeRead) {
    struct NonFile {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* errHas;
    } cases[] = {
        {"apteka.ini", {}, sender::kExitNoSettings, "nie można odczytać pliku ustawień apteka.ini: to nie"},
        {"dyzury.dyz", {}, sender::kExitUnreadable, "dyzury.dyz: to nie jest zwykły plik"},
        {"wlasne.apt", {"--wlasny"}, sender::kExitNothingToSend, "brak pliku wlasne.apt"},
    };
    for (const bool fifo : {true, false}) {
        for (const NonFile& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fifo ? " as a FIFO" : " linked to /dev/zero"));
            for (const char* name : {"apteka.ini", "dyzury.dyz", "wlasne.apt"}) std::filesystem::remove(name);
            write({{"apteka.ini", settings()}, {"dyzury.dyz", kRoster}, {"wlasne.apt", kOwnDuty}});
            std::filesystem::remove(c.name);
            if (fifo)
                ASSERT_EQ(::mkfifo(c.name, 0644), 0);
            else
                std::filesystem::create_symlink("/dev/zero", c.name);
            const Outcome r = run(c.args);
            EXPECT_EQ(r.code, c.code);
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
            EXPECT_TRUE(link.frames.empty());
        }
    }
}

}  // namespace

namespace {

// The sender removes what saves of the program cut short left behind, as the program does at its start,
// but never while the program holds the folder, and a dry run changes nothing.
TEST_F(SenderTest, RemovesTemporaryFilesOfSavesCutShortUnlessTheFolderIsHeld) {
    write({{"dane/apteka.ini", settings()}, {"dane/dyzury.dyz", kRoster}});
    // The name of a temporary file: a dot, the name of the file being saved, ".dyzury-" and six
    // characters.
    const std::string leftover = "dane/.dyzury.dyz.dyzury-Ab12Cd";
    dir.write(leftover, "half a roster");

    // The three runs build on each other: the file has to survive the first two for its removal by
    // the third to mean anything.
    EXPECT_EQ(run({"-C", "dane", "--proba"}).code, sender::kExitSent);
    EXPECT_TRUE(dir.exists(leftover)) << "a dry run changes nothing";
    {
        // The test plays the part of the program by taking the folder's lock. The block ends its
        // hold before the last run.
        sys::DirectoryLockAttempt program = sys::lockDirectory("dane/.dyzury.lock");
        ASSERT_EQ(program.outcome, sys::LockOutcome::Held);
        // A held folder stops only the cleaning up; the duty is still sent.
        EXPECT_EQ(run({"-C", "dane"}).code, sender::kExitSent);
        EXPECT_TRUE(dir.exists(leftover)) << "the program holds the folder";
    }
    EXPECT_EQ(run({"-C", "dane"}).code, sender::kExitSent);
    EXPECT_FALSE(dir.exists(leftover));
    // The roster has a name close to the leftover's and must come through the removal unchanged.
    EXPECT_EQ(dir.read("dane/dyzury.dyz"), kRoster);
}

}  // namespace

namespace {

// The binary changes its user in this step; nothing may be opened before it, and its failure ends the run.
TEST_F(SenderTest, TheStepBeforeTheFilesRunsFirstAndItsFailureEndsTheRun) {
    write({{"dane/apteka.ini", settings()}, {"dane/dyzury.dyz", kRoster}});
    std::string seenDir;
    std::ostringstream out;
    std::ostringstream err;
    const int code = sender::runSender({"-C", "dane"}, out, err, [&](const sender::Options& options) {
        seenDir = options.dataDir;
        std::filesystem::remove("dane/apteka.ini");  // had it been read already, the send would go on
        return std::optional<sender::Failure>(sender::Failure{sender::kExitPrivileges, "nie można"});
    });
    EXPECT_EQ(seenDir, "dane");
    EXPECT_EQ(code, sender::kExitPrivileges);
    EXPECT_EQ(err.str(), "dyzury-wyslij: nie można\n");
    EXPECT_TRUE(link.frames.empty());

    write({{"dane/apteka.ini", settings()}});
    EXPECT_EQ(sender::runSender({"-C", "dane"}, out, err,
                                [](const sender::Options&) { return std::optional<sender::Failure>(); }),
              sender::kExitSent);
}

}  // namespace
