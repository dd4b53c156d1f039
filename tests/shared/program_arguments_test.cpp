// The four programs of the package answer --help, -h and --version alike and refuse an unknown argument
// with one line and code 2, all before they touch anything: the folder they run in stays empty. "--"
// ends the options in each of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct Program {
    const char* name;
    const char* path;
};
const Program kPrograms[] = {
    {"dyzury", DYZURY_PROGRAM},
    {"dyzury-grafik", DYZURY_GRAFIK},
    {"dyzury-wyslij", DYZURY_WYSLIJ},
    {"dyzury-tablica", DYZURY_TABLICA},
};

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program run in folder with no terminal (standard input /dev/null); its output kept outside folder.
Outcome run(const std::string& path, const std::vector<std::string>& args, const std::string& folder,
            const std::string& outputs) {
    const std::string outFile = outputs + "/out";
    const std::string errFile = outputs + "/err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(outFile), contents(errFile)};
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

class ProgramArguments : public testing::Test {
  protected:
    ProgramArguments() {
        std::filesystem::create_directory(folder);
        std::filesystem::create_directory(outputs);
    }
    Outcome runIn(const Program& p, const std::vector<std::string>& args) {
        return run(p.path, args, folder, outputs);
    }

    testing_support::TempDir dir;
    const std::string folder = dir.path() + "/apteka";
    const std::string outputs = dir.path() + "/wyniki";
};

TEST_F(ProgramArguments, HelpVersionAndAnUnknownArgumentAreAnsweredAlikeBeforeAnythingIsTouched) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const Outcome help = runIn(p, {"--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_TRUE(help.out.starts_with("Użycie:")) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << "the help names --version";
        EXPECT_EQ(help.err, "");

        const Outcome shortHelp = runIn(p, {"-h"});
        EXPECT_EQ(shortHelp.code, 0);
        EXPECT_EQ(shortHelp.out, help.out) << "-h is --help in every program";

        const Outcome version = runIn(p, {"--version"});
        EXPECT_EQ(version.code, 0);
        EXPECT_EQ(version.out, std::string(p.name) + " " DYZURY_PACKAGE_VERSION "\n");
        EXPECT_EQ(version.err, "");

        for (const char* wrong : {"--nieznana", "-q"}) {
            const Outcome refused = runIn(p, {wrong});
            EXPECT_EQ(refused.code, 2) << wrong;
            EXPECT_EQ(refused.out, "") << wrong;
            EXPECT_TRUE(refused.err.starts_with(std::string(p.name) + ": ")) << refused.err;
            EXPECT_NE(refused.err.find(wrong), std::string::npos) << refused.err;
            EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << "one line: " << refused.err;
        }
        // No settings asked for or written, no lock taken, no file of any kind.
        EXPECT_EQ(entries(folder), std::vector<std::string>{});
    }
}

TEST_F(ProgramArguments, TwoDashesEndTheOptionsSoANameMayStartWithADash) {
    std::ofstream(folder + "/-marzec.csv") << "1.3.2027;APTEKA CENTRALNA\n";
    struct Case {
        const Program& program;
        std::vector<std::string> args;
        int code;
        std::string err;  // a part of standard error
    } cases[] = {
        // The file named after "--" is read.
        {kPrograms[1], {"--tryb", "2", "import", "--", "-marzec.csv"}, 0, ""},
        // The simulator opens the device named after "--".
        {kPrograms[3], {"--raz", "--", "-brak"}, 1, "dyzury-tablica: nie ma takiego urządzenia: -brak"},
        // The programs that take no file say that it is one argument too many.
        {kPrograms[0], {"--", "-x"}, 2, "dyzury: zbędny argument: -x"},
        {kPrograms[2], {"--proba", "--", "-x"}, 2, "dyzury-wyslij: zbędny argument: -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.name);
        const Outcome r = runIn(c.program, c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/dyzury.dyz")) << "the import wrote the roster";
}

}  // namespace
