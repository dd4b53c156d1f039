#include "publish/printing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace publish {
namespace {

using namespace std::chrono_literals;

// Stand-ins for the CUPS client programs: scripts that answer as lpstat and lp do, and record what lp
// was asked.
class PrintingTest : public ::testing::Test {
  protected:
    // Clears both variables first, since a printer set in the environment of whoever runs the
    // tests would be used instead of the scripted default.
    PrintingTest() {
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        commands_.lpstat = dir_.path() + "/lpstat";
        commands_.lp = dir_.path() + "/lp";
        commands_.askLimit = 2s;
        commands_.printLimit = 2s;
    }
    // The file is started as a program, so it needs the execute permission as well as the #! line.
    void script(const std::string& name, const std::string& body) {
        dir_.write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod((dir_.path() + "/" + name).c_str(), 0755);
    }
    void defaultIs(const std::string& printer) {
        script("lpstat", "echo 'system default destination: " + printer + "'");
    }
    // Writes each argument on a line of its own, which shows where one argument ends and the next
    // begins. The file is appended to, so a second call would show as well.
    void lpRecords() {
        script("lp", "for a in \"$@\"; do echo \"$a\" >> " + dir_.path() +
                         "/lp.args; done; echo 'request id is Biuro-7 (1 file(s))'");
    }

    testing_support::TempDir dir_;
    PrintCommands commands_;
};

TEST_F(PrintingTest, TheDefaultPrinterGetsTheFileAsOneArgument) {
    defaultIs("Biuro");
    lpRecords();
    // The name holds a space, a semicolon and $(x). Were it passed through a shell, it would be
    // split or expanded; the recorded arguments show it whole, after the "--" that ends the
    // options.
    PrintOutcome outcome = printPdf("grafik marzec;$(x).pdf", commands_);
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.printer, "Biuro");
    EXPECT_EQ(dir_.read("lp.args"), "-d\nBiuro\n--\ngrafik marzec;$(x).pdf\n");
    EXPECT_EQ(outcome.message, "Wysłano do drukarki Biuro (plik grafik marzec;$(x).pdf).");
}

TEST_F(PrintingTest, WithoutAPrinterTheFileStaysWhereItWasSaved) {
    struct Case {
        const char* what;
        std::string lpstat;  // the script's body; empty: no lpstat at all
    };
    const Case cases[] = {
        {"no default", "echo 'no system default destination'"},
        {"no server", "echo 'lpstat: Bad file descriptor' >&2; exit 1"},
        {"no client", ""},
        {"server that never answers", "sleep 30"},
    };
    lpRecords();
    for (const Case& c : cases) {
        if (c.lpstat.empty()) {
            // The script of the case before is still in the folder and has to go for the program
            // to be absent.
            std::remove((dir_.path() + "/lpstat").c_str());
        } else {
            script("lpstat", c.lpstat);
        }
        // Shortened so that the test need not wait out the usual two seconds; the script sleeps
        // far longer than either limit.
        if (std::string(c.what) == "server that never answers") commands_.askLimit = 300ms;
        PrintOutcome outcome = printPdf("/srv/apteka/ogloszenie.pdf", commands_);
        EXPECT_FALSE(outcome.printed) << c.what;
        EXPECT_EQ(outcome.message, "Brak drukarki domyślnej: zapisano plik /srv/apteka/ogloszenie.pdf.")
            << c.what;
        // All cases share one folder, so the absence of this file shows that lp has not run in
        // this case or in an earlier one.
        EXPECT_FALSE(dir_.exists("lp.args")) << c.what;
    }
}

TEST_F(PrintingTest, AFailingOrSilentPrinterIsToldAndTheFileKept) {
    defaultIs("Biuro");
    script("lp", "echo 'lp: Error - The printer or class does not exist.' >&2; exit 1");
    EXPECT_EQ(
        printPdf("g.pdf", commands_).message,
        "Drukarka Biuro odmówiła (lp: Error - The printer or class does not exist.): zapisano plik g.pdf.");

    script("lp", "sleep 30");
    commands_.printLimit = 300ms;
    PrintOutcome silent = printPdf("g.pdf", commands_);
    EXPECT_FALSE(silent.printed);
    EXPECT_EQ(silent.message, "Drukarka Biuro nie odpowiada: zapisano plik g.pdf.");

    std::remove((dir_.path() + "/lp").c_str());
    EXPECT_EQ(printPdf("g.pdf", commands_).message, "Nie można uruchomić programu lp: zapisano plik g.pdf.");
}

TEST_F(PrintingTest, APrinterChosenInTheEnvironmentIsUsedWithoutAsking) {
    // Names another printer, so that the outcome tells which source was used.
    script("lpstat", "echo 'system default destination: Inna'");
    lpRecords();
    ::setenv("LPDEST", "Apteka-Okno", 1);
    // The variable is cleared again right after the call, so it does not leak into later tests.
    PrintOutcome outcome = printPdf("g.pdf", commands_);
    ::unsetenv("LPDEST");
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.printer, "Apteka-Okno");
}

}  // namespace
}  // namespace publish
