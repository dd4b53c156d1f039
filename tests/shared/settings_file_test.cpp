#include "shared/settings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "sys/file_faults.h"

namespace {

using namespace std::string_literals;
using shared::ChangeHour;
using shared::ReadSettings;
using shared::WriteDutyHours;
using shared::WriteSettings;
using testing_support::TempDir;

// The settings of a folder whose apteka.ini holds these bytes.
shared::SettingsRead readFrom(const std::string& bytes) {
    TempDir dir;
    dir.write("apteka.ini", bytes);
    return ReadSettings();
}

TEST(ReadSettings, FollowsTheLineRules) {
    // 10,000-character lines: the 255th character is the last one kept.
    const std::string longPort2 = "Port" + std::string(249, ' ') + "X2" + std::string(9745, 'y');
    const std::string longPort1 = "Port" + std::string(249, ' ') + "X1" + std::string(9745, '2');
    struct Case {
        const char* what;
        std::string bytes;
        std::uint8_t port;
        std::uint8_t mode;
    } cases[] = {
        {"as written for COM1 and mode 2", "Port COM=1\r\nTryb=2\r\n", 0, 2},
        {"as written for COM2 and mode 4", "Port COM=2\r\nTryb=4\r\n", 1, 4},
        {"mode 3 leaves no mode", "Port COM=2\r\nTryb=3\r\n", 1, 0},
        {"no mode line", "Port COM=2\r\n", 1, 0},
        {"empty file names nothing: COM1", "", 0, 0},
        {"only CR LF", "\r\n", 0, 0},
        {"lines without =", "Port2\r\nTryb4\r\n", 1, 4},
        {"anything between key and last character", "Port=2\r\nTryb 4\r\nPortX 1\r\n", 0, 4},
        {"lower-case keys change nothing", "port COM=2\r\ntryb=4\r\n", 0, 0},
        {"ending in a blank changes nothing", "Port COM=2\r\nPort COM=1 \r\nTryb=4\r\nTryb=2 \r\n", 1, 4},
        {"other last characters leave the value", "Port COM=2\r\nPort COM=3\r\nTryb=4\r\nTryb=x\r\n", 1, 4},
        {"the last effective line wins", "Port COM=2\r\nTryb=4\r\nPort COM=1\r\nTryb=2\r\n", 0, 2},
        {"key shorter than four characters", "Por\r\nPor2\r\n", 0, 0},
        {"key alone is its own last character", "Port\r\nTryb\r\n", 0, 0},
        {"no line end, no CR", "Tryb=4", 0, 4},
        {"LF alone does not end the line", "Port COM=2\nTryb=4\n", 0, 0},
        {"LF-only file: one line ending in 4", "Port COM=2\nTryb=4", 0, 0},
        {"Ctrl-Z ends the file", "Port COM=2\r\n\x1ATryb=4\r\n", 1, 0},
        {"long line: its 255th character decides", longPort2 + "\r\nTryb=4\r\n", 1, 4},
        {"long line: characters past 255 are skipped", "Port COM=2\r\n" + longPort1 + "\r\n", 0, 0},
        {"binary garbage", "\x00\xFF\x13Port\x00\r\xFE\x80Tryb\x01\r\n\x7F"s, 0, 0},
        {"a setting line ending in a control byte", "\x00\x01\x02\r\nPort\x00\x02"s, 0, 0},
        {"binary then a setting", "\xFF\xFE\x00\r\nPort COM=2\r\nTryb=4"s, 1, 4},
        {"device lines are no settings", "COM1=/dev/ttyUSB2\r\nCOM2=/dev/pts/4\r\n", 0, 0},
    };
    for (const auto& c : cases) {
        const auto s = readFrom(c.bytes);
        EXPECT_EQ(s.port, c.port) << c.what;
        EXPECT_EQ(s.mode, c.mode) << c.what;
    }
}

// An empty file means COM1 (port 0), but one that cannot be opened gives kNoPort, so callers can
// tell the two apart. A directory of that name counts as one that cannot be opened.
TEST(ReadSettings, AFileThatCannotBeOpenedGivesNoPort) {
    TempDir dir;
    auto missing = ReadSettings();
    EXPECT_EQ(missing.port, shared::kNoPort);
    EXPECT_EQ(missing.mode, 0);
    std::filesystem::create_directory("apteka.ini");
    auto directory = ReadSettings();
    EXPECT_EQ(directory.port, shared::kNoPort);
    EXPECT_EQ(directory.mode, 0);
}

TEST(ReadSettings, ReadsTheDeviceLines) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> com1, com2;
    } cases[] = {
        {"none", "Port COM=1\r\nTryb=2\r\n", std::nullopt, std::nullopt},
        {"both", "Port COM=1\r\nTryb=2\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/pts/7\r\n", "/dev/ttyUSB0",
         "/dev/pts/7"},
        {"the last one wins", "COM2=/dev/a\r\nCOM2=/dev/b\r\n", std::nullopt, "/dev/b"},
        {"no path is no device", "COM1=\r\n", std::nullopt, std::nullopt},
        {"taken as it stands", "COM1= /dev/x \r\n", " /dev/x ", std::nullopt},
        {"an address without blanks around it", "COM1= tcp://tablica:4001\t\r\nCOM2=\trfc2217://[::1]:7 \r\n",
         "tcp://tablica:4001", "rfc2217://[::1]:7"},
        {"key is case-sensitive", "com1=/dev/x\r\nCOM1 =/dev/y\r\n", std::nullopt, std::nullopt},
        {"boards on the network", "COM1=rfc2217://[fd00::20]:4001\r\nCOM2=tcp://tablica.lan:4002\r\n",
         "rfc2217://[fd00::20]:4001", "tcp://tablica.lan:4002"},
    };
    for (const auto& c : cases) {
        const auto s = readFrom(c.bytes);
        EXPECT_EQ(s.com1Device, c.com1) << c.what;
        EXPECT_EQ(s.com2Device, c.com2) << c.what;
    }
}

TEST(WriteSettings, WritesExactlyTheTwoLines) {
    struct Case {
        std::uint8_t port, mode;
        std::string bytes;
    } cases[] = {
        {0, 2, "Port COM=1\r\nTryb=2\r\n"},
        {1, 4, "Port COM=2\r\nTryb=4\r\n"},
        {0, 4, "Port COM=1\r\nTryb=4\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // No file exists yet, so the two lines are the whole result and no device line is carried
        // over.
        ASSERT_TRUE(WriteSettings(c.port, c.mode));
        EXPECT_EQ(dir.read("apteka.ini"), c.bytes);
        auto back = ReadSettings();
        EXPECT_EQ(back.port, c.port);
        EXPECT_EQ(back.mode, c.mode);
    }
    TempDir dir;
    ASSERT_TRUE(WriteSettings(0, 2));
    // 12 bytes for the port line and 8 for the mode line, each with its CR LF.
    EXPECT_EQ(dir.read("apteka.ini").size(), 20u);
}

// The port and mode lines are written anew at the top and the device lines follow in their old
// order, both COM2 lines included. The uwaga line is dropped, and the last line, which had no line
// end, gains CR LF.
TEST(WriteSettings, KeepsTheDeviceLinesOfTheOldFile) {
    TempDir dir;
    dir.write("apteka.ini",
              "Port COM=2\r\nCOM2=/dev/ttyUSB1\r\nTryb=4\r\nuwaga\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/ttyUSB3");
    ASSERT_TRUE(WriteSettings(0, 2));
    EXPECT_EQ(dir.read("apteka.ini"),
              "Port COM=1\r\nTryb=2\r\nCOM2=/dev/ttyUSB1\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/ttyUSB3\r\n");
    auto back = ReadSettings();
    EXPECT_EQ(back.port, 0);
    EXPECT_EQ(back.mode, 2);
    EXPECT_EQ(back.com1Device, "/dev/ttyUSB0");
    EXPECT_EQ(back.com2Device, "/dev/ttyUSB3");
}

TEST(WriteSettings, KeepsANetworkBoardsLineByteForByte) {
    TempDir dir;
    dir.write("apteka.ini", "Port COM=2\r\nTryb=4\r\nCOM2=rfc2217://[fd00::20]:4001\r\n");
    ASSERT_TRUE(WriteSettings(1, 2));
    EXPECT_EQ(dir.read("apteka.ini"), "Port COM=2\r\nTryb=2\r\nCOM2=rfc2217://[fd00::20]:4001\r\n");
}

// port can be 0 or 1 and mode 2 or 4; the other values tried here are refused and the file stays
// as it was.
TEST(WriteSettings, RefusesValuesThatHaveNoDigit) {
    TempDir dir;
    dir.write("apteka.ini", "old");
    struct Case {
        std::uint8_t port, mode;
    } cases[] = {{255, 2}, {2, 2}, {0, 0}, {0, 3}, {1, 255}};
    for (const auto& c : cases) {
        sys::Status s = WriteSettings(c.port, c.mode);
        // int() because a std::uint8_t would be printed as a character, not a number.
        ASSERT_FALSE(s.ok()) << int(c.port) << " " << int(c.mode);
        EXPECT_FALSE(s.error().reason.empty());
        EXPECT_EQ(dir.read("apteka.ini"), "old");
    }
}

TEST(WriteSettings, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string old = "Port COM=2\r\nTryb=4\r\nCOM1=/dev/ttyUSB0\r\n";
    dir.write("apteka.ini", old);
    // Each round makes one step of the write fail with EIO: writing, syncing, then renaming. The
    // fault is cleared before the checks, so a failed ASSERT, which leaves the test, cannot pass
    // it on to later tests.
    for (int* fault :
         {&sys::fileFaults().writeErrno, &sys::fileFaults().fsyncErrno, &sys::fileFaults().renameErrno}) {
        *fault = EIO;
        sys::Status s = WriteSettings(0, 2);
        *fault = 0;
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().code, EIO);
        EXPECT_EQ(dir.read("apteka.ini"), old);
    }
    // With a directory where the file should go, the write fails by itself, with no fault set, and
    // the code EISDIR comes through.
    std::filesystem::remove("apteka.ini");
    std::filesystem::create_directory("apteka.ini");
    sys::Status overDirectory = WriteSettings(0, 2);
    ASSERT_FALSE(overDirectory.ok());
    EXPECT_EQ(overDirectory.error().code, EISDIR);
}

// The duty hours' keys as the file holds them, in code page 852 ("ż" is 0xBE).
const std::string kChangeKey = "Zmiana dy\xBEuru=";
const std::string kHoursKey = "Godziny dy\xBEuru=";

TEST(ReadSettings, ReadsTheDutyHours) {
    struct Case {
        const char* what;
        std::string bytes;
        ChangeHour change;
        std::optional<std::string> changeValue;
        std::string hours;
    } cases[] = {
        {"no lines: 8:00 and no hours", "Port COM=1\r\nTryb=2\r\n", {8, 0}, std::nullopt, ""},
        {"both",
         kChangeKey + "20:30\r\n" + kHoursKey + "20:00-8:00, w \x98wi\xA9ta 8:00-8:00\r\n",
         {20, 30},
         "20:30",
         "20:00-8:00, w \x98wi\xA9ta 8:00-8:00"},
        {"a leading zero and blanks", kChangeKey + " 07:45 \r\n", {7, 45}, " 07:45 ", ""},
        {"no hour reads as 8:00 and is kept as it stands", kChangeKey + "8.00\r\n", {8, 0}, "8.00", ""},
        {"24:00 is no hour", kChangeKey + "24:00\r\n", {8, 0}, "24:00", ""},
        {"the last line wins",
         kChangeKey + "9:00\r\n" + kChangeKey + "0:15\r\n" + kHoursKey + "a\r\n" + kHoursKey + "b\r\n",
         {0, 15},
         "0:15",
         "b"},
        {"an empty value", kChangeKey + "\r\n" + kHoursKey + "\r\n", {8, 0}, "", ""},
        {"keys in UTF-8 are other lines",
         "Zmiana dyżuru=20:00\r\nGodziny dyżuru=x\r\n",
         {8, 0},
         std::nullopt,
         ""},
        {"keys are case-sensitive", "zmiana dy\xBEuru=20:00\r\n", {8, 0}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto s = readFrom(c.bytes);
        EXPECT_EQ(s.changeHour, c.change) << c.what;
        EXPECT_EQ(s.changeHourValue, c.changeValue) << c.what;
        EXPECT_EQ(s.dutyHours, c.hours) << c.what;
    }
}

TEST(ReadSettings, TheDutyHoursLinesAreNoPortOrMode) {
    const auto s = readFrom("Port COM=2\r\nTryb=4\r\n" + kChangeKey + "8:01\r\n" + kHoursKey + "do 2\r\n");
    EXPECT_EQ(s.port, 1);
    EXPECT_EQ(s.mode, 4);
}

TEST(WriteSettings, KeepsTheDutyHoursLinesAsTheyStand) {
    TempDir dir;
    dir.write("apteka.ini",
              "Port COM=2\r\n" + kChangeKey + "8.00\r\nTryb=4\r\nuwaga\r\n" + kHoursKey + "20:00-8:00\r\n");
    ASSERT_TRUE(WriteSettings(0, 2));
    EXPECT_EQ(dir.read("apteka.ini"),
              "Port COM=1\r\nTryb=2\r\n" + kChangeKey + "8.00\r\n" + kHoursKey + "20:00-8:00\r\n");
}

TEST(WriteDutyHours, SetsItsTwoLinesAndKeepsEveryOtherInItsPlace) {
    struct Case {
        const char* what;
        std::optional<std::string> old;  // none: no file
        ChangeHour change;
        std::string hours;
        std::string bytes;
    } cases[] = {
        {"no file: the two lines",
         std::nullopt,
         {8, 0},
         "20:00-8:00",
         kChangeKey + "8:00\r\n" + kHoursKey + "20:00-8:00\r\n"},
        {"no file, no hours: the change hour alone", std::nullopt, {20, 5}, "", kChangeKey + "20:05\r\n"},
        {"appended after the settings, unknown lines kept",
         "Port COM=2\r\nTryb=4\r\nuwaga\r\nCOM1=tcp://tablica:4001\r\n",
         {7, 30},
         "x",
         "Port COM=2\r\nTryb=4\r\nuwaga\r\nCOM1=tcp://tablica:4001\r\n" + kChangeKey + "7:30\r\n" +
             kHoursKey + "x\r\n"},
        {"replaced in place, a bad value too, the later copies dropped",
         "Port COM=1\r\n" + kChangeKey + "8.00\r\n" + kHoursKey + "stare\r\nTryb=2\r\n" + kChangeKey +
             "9:00\r\n" + kHoursKey + "starsze\r\n",
         {8, 0},
         "nowe \xA5",
         "Port COM=1\r\n" + kChangeKey + "8:00\r\n" + kHoursKey + "nowe \xA5\r\nTryb=2\r\n"},
        {"empty hours remove their line",
         "Port COM=1\r\n" + kHoursKey + "stare\r\nTryb=2\r\n",
         {8, 0},
         "",
         "Port COM=1\r\nTryb=2\r\n" + kChangeKey + "8:00\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.old) dir.write("apteka.ini", *c.old);
        ASSERT_TRUE(WriteDutyHours(c.change, c.hours)) << c.what;
        EXPECT_EQ(dir.read("apteka.ini"), c.bytes) << c.what;
        auto back = ReadSettings();
        EXPECT_EQ(back.changeHour, c.change) << c.what;
        EXPECT_EQ(back.dutyHours, c.hours) << c.what;
    }
}

TEST(WriteDutyHours, RefusesWhatTheFileCannotKeepAndLeavesTheOldFile) {
    TempDir dir;
    const std::string old = "Port COM=2\r\nTryb=4\r\n";
    dir.write("apteka.ini", old);
    struct Case {
        const char* what;
        ChangeHour change;
        std::string hours;
    } cases[] = {
        {"a line end in the hours", {8, 0}, "20:00\r8:00"},
        {"an end-of-file mark", {8, 0}, "\x1A"},
        {"hours past their length", {8, 0}, std::string(shared::kDutyHoursLength + 1, 'x')},
        {"no hour", {24, 0}, ""},
        {"no minute", {8, 60}, ""},
    };
    for (const auto& c : cases) {
        sys::Status s = WriteDutyHours(c.change, c.hours);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_EQ(s.error().code, EINVAL) << c.what;
        EXPECT_EQ(dir.read("apteka.ini"), old) << c.what;
    }
    EXPECT_TRUE(WriteDutyHours({8, 0}, std::string(shared::kDutyHoursLength, 'x')));
}

TEST(WriteDutyHours, AFileThatCannotBeReadIsNotReplaced) {
    TempDir dir;
    std::filesystem::create_directory("apteka.ini");
    sys::Status overDirectory = WriteDutyHours({8, 0}, "");
    ASSERT_FALSE(overDirectory.ok());
    EXPECT_TRUE(std::filesystem::is_directory("apteka.ini"));
    std::filesystem::remove("apteka.ini");
    const std::string old = "Port COM=2\r\nTryb=4\r\n";
    dir.write("apteka.ini", old);
    for (int* fault : {&sys::fileFaults().readErrno, &sys::fileFaults().renameErrno}) {
        *fault = EIO;
        sys::Status failed = WriteDutyHours({9, 0}, "");
        *fault = 0;
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().code, EIO);
        EXPECT_EQ(dir.read("apteka.ini"), old);
    }
}

}  // namespace
