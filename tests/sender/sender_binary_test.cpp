#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "sender/exit_codes.h"
#include "sender/run_sender.h"
#include "sender/sender_fixture.h"
#include "support/loopback_server.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "sys/port_lock.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The built dyzury-wyslij, run in a directory; standard error goes through a file of a scratch directory.
Outcome runBinary(const std::string& cwd, const std::string& args, const std::string& errFile) {
    const std::string command = "cd '" + cwd + "' && '" DYZURY_WYSLIJ "' " + args + " 2>'" + errFile + "'";
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    std::ostringstream err;
    err << in.rdbuf();
    r.err = err.str();
    return r;
}

class SenderBinary : public testing::Test {
  protected:
    SenderBinary() {
        std::filesystem::create_directory("dane");
        data.write("dane/apteka.ini", sender_test::settings('1', "/dev/null-board"));
        data.write("dane/dyzury.dyz",
                   sender_test::record(1, 3, 2024, {"APTEKA NR 1"}) +
                       sender_test::record(15, 3, 2024, {"APTEKA POD ŁABĘDZIEM"_cp, "", "Apteka nr 5"}) +
                       sender_test::record(1, 4, 2024, {"APTEKA NR 3"}));
    }
    Outcome run(const std::string& cwd, const std::string& args) { return runBinary(cwd, args, errFile); }

    testing_support::TempDir scratch;
    testing_support::TempDir data;
    std::string errFile = scratch.path() + "/err";
    std::string dane = data.path() + "/dane";
};

// The binary is the library behind main: the same text, the same codes, whatever the directory it runs in.
TEST_F(SenderBinary, PrintsTheDryRunOfAnyDataDirectory) {
    std::ostringstream want;
    std::ostringstream wantErr;
    testing_support::TempDir elsewhere;
    ASSERT_EQ(sender::runSender({"-C", dane, "--proba", "--dzien", "20.03.2024"}, want, wantErr), 0);
    ASSERT_NE(want.str().find("Dyżur w mocy od 15.03.2024"), std::string::npos);

    const auto before = sender_test::snapshot(dane);
    for (const auto& [cwd, args] : std::vector<std::pair<std::string, std::string>>{
             {dane, "--proba --dzien 20.03.2024"},
             {elsewhere.path(), "-C '" + dane + "' --proba --dzien 20.03.2024"},
             {elsewhere.path(), "--dzien=20.03.2024 --proba -C'" + dane + "'"}}) {
        SCOPED_TRACE(args);
        const Outcome r = run(cwd, args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, want.str());
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(sender_test::snapshot(dane), before);
}

// The real clock of the real binary, set by libfaketime in the Warsaw zone: at 3:00 the night's duty is
// still the previous day's, from 8:00 the day's own.
TEST_F(SenderBinary, UnderFaketimeTheChangeHourChoosesTheDay) {
    const std::string faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!std::filesystem::exists(faketime)) GTEST_SKIP() << "libfaketime is not installed";
    std::string roster;
    for (int month : {1, 3})
        for (int day = 1; day <= 31; ++day)
            roster += sender_test::record(day, month, 2027, {"APTEKA " + std::to_string(day)});
    data.write("dane/dyzury.dyz", roster);
    const std::pair<const char*, const char*> moments[] = {
        {"2027-01-05 03:00:00",
         "Dzień: 04.01.2027 (teraz 05.01.2027 3:00, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego "
         "dnia)\nDyżur w mocy od 04.01.2027\n"},
        {"2027-01-05 08:00:30",
         "Dzień: 05.01.2027 (teraz 05.01.2027 8:00, po zmianie dyżuru o 8:00)\nDyżur w mocy od 05.01.2027\n"},
        // The morning the clocks go forward: 7:30 summer time is still before the change.
        {"2027-03-28 07:30:00",
         "Dzień: 27.03.2027 (teraz 28.03.2027 7:30, przed zmianą dyżuru o 8:00: w mocy jest dyżur "
         "poprzedniego dnia)\nDyżur w mocy od 27.03.2027\n"},
    };
    for (const auto& [moment, said] : moments) {
        SCOPED_TRACE(moment);
        // ASAN_OPTIONS lets a sanitizer build start with libfaketime loaded before its runtime.
        const std::string args = "--proba";
        const std::string command =
            "cd '" + dane + "' && env TZ=Europe/Warsaw FAKETIME='@" + moment +
            "' FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 LD_PRELOAD='" + faketime +
            "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" '" DYZURY_WYSLIJ
            "' " +
            args + " 2>'" + errFile + "'";
        Outcome r;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buf[512];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    }
}

TEST_F(SenderBinary, ExitCodesAndOneLineReasons) {
    testing_support::TempDir empty;
    struct Case {
        std::string cwd;
        std::string args;
        int code;
        std::string errStart;
    } cases[] = {
        {dane, "--help", sender::kExitSent, ""},
        {dane, "--dzien 31.02.2024", sender::kExitUsage, "dyzury-wyslij: błędna data: 31.02.2024"},
        {dane, "--wysylaj", sender::kExitUsage, "dyzury-wyslij: nieznana opcja: --wysylaj"},
        {empty.path(), "--proba", sender::kExitNoSettings, "dyzury-wyslij: brak pliku ustawień apteka.ini"},
        {dane, "--proba --dzien 01.01.2024", sender::kExitNothingToSend,
         "dyzury-wyslij: brak dyżuru w mocy w dniu 01.01.2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.cwd, c.args);
        EXPECT_EQ(r.code, c.code);
        if (c.errStart.empty()) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out.find("Użycie: dyzury-wyslij"), 0u);
        } else {
            EXPECT_EQ(r.err.find(c.errStart), 0u) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

// The program and the sender take the port the same way: a port flocked by another holder is refused
// at once, before any frame or pause.
TEST_F(SenderBinary, RefusesAPortHeldByAnotherProgram) {
    testing_support::Pty pty;
    const std::string& name = pty.path();
    data.write("dane/apteka.ini", sender_test::settings('1', name));
    {
        auto held = sys::acquirePortLock(name, {});
        ASSERT_TRUE(held.ok());
        ASSERT_TRUE(held->deviceLocked());
        const Outcome r = run(dane, "--dzien 20.03.2024");
        EXPECT_EQ(r.code, sender::kExitPortBusy);
        EXPECT_EQ(r.err, "dyzury-wyslij: port COM jest zajęty przez inny program: COM1 (" +
                             std::string(name) + "); nic nie wysłano\n");
    }
}

// Ended by SIGTERM in the middle of a sending, the sender takes its lock file with it: the next sender
// finds no file to take over. It still ends by the signal.
TEST_F(SenderBinary, EndedBySigtermItLeavesNoLockFileBehind) {
    using Bytes = testing_support::LoopbackServer::Bytes;
    auto firstBytes = std::make_shared<std::promise<void>>();
    testing_support::LoopbackServer board([firstBytes](int fd, const std::atomic<bool>& stopping) {
        bool told = false;
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            std::uint8_t buf[512];
            if (::read(fd, buf, sizeof buf) <= 0) break;
            if (!told) firstBytes->set_value();
            told = true;
        }
        return Bytes{};
    });
    data.write("dane/apteka.ini", sender_test::settings('1', board.url("tcp")));
    const std::string lockFile = "/run/lock/LCK..127.0.0.1:" + std::to_string(board.port());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(DYZURY_WYSLIJ, DYZURY_WYSLIJ, "-C", dane.c_str(), "--dzien", "15.03.2024",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first frame is on its way: the lock is held, and two more frames with their pauses to go.
    const bool sending =
        firstBytes->get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    const bool locked = std::filesystem::exists(lockFile);
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(sending);
    if (!locked) GTEST_SKIP() << "/run/lock takes no lock file of this user";
    EXPECT_FALSE(std::filesystem::exists(lockFile)) << "the lock file went with the sender";
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM))
        << "ended by the signal, status " << status;
}

// Started as root, the sender becomes the data folder's owner before it opens a file: a link that the
// pharmacy's user planted in its folder (wlasne.apt -> a root-only file) no longer puts that file's lines
// on the board or in the dry run, and the port's group is kept (here: a roster readable only through it).
TEST_F(SenderBinary, AsRootItReadsTheFolderAsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs only as root (as ./test does in CI)";
    const group* dialout = ::getgrnam("dialout");
    if (!dialout) GTEST_SKIP() << "no dialout group on this machine";
    constexpr uid_t kPharmacy = 65534;  // nobody
    constexpr gid_t kPharmacyGroup = 65534;
    namespace fs = std::filesystem;
    fs::permissions(data.path(), fs::perms(0755));
    fs::create_directory("apteka");
    data.write("apteka/apteka.ini", sender_test::settings('1', "/dev/null-board"));
    data.write("apteka/dyzury.dyz", sender_test::record(1, 3, 2024, {"DYŻUR WŁASNY"_cp}));
    data.write("secret", "TAJNE HASLO ROOTA\r\n");
    fs::permissions("secret", fs::perms(0600));
    fs::create_symlink("../secret", "apteka/wlasne.apt");
    ASSERT_EQ(::chown("apteka", kPharmacy, kPharmacyGroup), 0);
    ASSERT_EQ(::chown("apteka/apteka.ini", kPharmacy, kPharmacyGroup), 0);
    ASSERT_EQ(::lchown("apteka/wlasne.apt", kPharmacy, kPharmacyGroup), 0);
    ASSERT_EQ(::chown("apteka/dyzury.dyz", 0, dialout->gr_gid), 0);
    fs::permissions("apteka/dyzury.dyz", fs::perms(0640));
    const std::string folder = data.path() + "/apteka";

    const Outcome owned = run(folder, "--proba --dzien 20.03.2024");
    EXPECT_EQ(owned.out.find("TAJNE"), std::string::npos) << owned.out;
    EXPECT_EQ(owned.err.find("TAJNE"), std::string::npos) << owned.err;
    EXPECT_EQ(owned.code, sender::kExitNothingToSend) << owned.err;
    EXPECT_NE(owned.err.find("tekst własnego dyżuru jest pusty"), std::string::npos)
        << "the roster was read through the dialout group: " << owned.err;

    // A folder of root's stays root's to read.
    ASSERT_EQ(::chown("apteka", 0, 0), 0);
    const Outcome rootOwned = run(folder, "--proba --dzien 20.03.2024");
    EXPECT_EQ(rootOwned.code, sender::kExitSent) << rootOwned.err;
    EXPECT_NE(rootOwned.out.find("TAJNE"), std::string::npos);
}

}  // namespace
