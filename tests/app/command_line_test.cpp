#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The full-screen program's options: the data folder as the other programs take it (glued or apart,
// once), the two questions, and no argument of its own.
TEST(ParseCommandLine, TakesTheDataFolderAndTheQuestionsAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> dataDir;
        bool help, version;
        const char* refusal;  // the error's reason; null when the line is taken
    } cases[] = {
        {{}, std::nullopt, false, false, nullptr},
        {{"-C", "/srv/apteka"}, "/srv/apteka", false, false, nullptr},
        {{"-C/srv/apteka"}, "/srv/apteka", false, false, nullptr},
        {{"-C", "-h"}, "-h", false, false, nullptr},
        {{"-h", "--version"}, std::nullopt, true, true, nullptr},
        {{"--help", "--"}, std::nullopt, true, false, nullptr},
        {{"-C"}, std::nullopt, false, false, "-C wymaga katalogu"},
        {{"-C", ""}, std::nullopt, false, false, "-C wymaga katalogu"},
        {{"-C", "a", "-Cb"}, std::nullopt, false, false, "-C podano więcej niż raz"},
        {{"dyzury.dyz"}, std::nullopt, false, false, "zbędny argument: dyzury.dyz"},
        {{"-"}, std::nullopt, false, false, "zbędny argument: -"},
        {{"--", "-h"}, std::nullopt, false, false, "zbędny argument: -h"},
        {{"--dzien=1.1.2027"}, std::nullopt, false, false, "nieznana opcja: --dzien=1.1.2027"},
        {{"--helpx"}, std::nullopt, false, false, "nieznana opcja: --helpx"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "]";
        SCOPED_TRACE(shown);
        const auto line = app::parseCommandLine(c.args);
        if (c.refusal) {
            ASSERT_FALSE(line.ok());
            EXPECT_EQ(line.error().reason, c.refusal);
            continue;
        }
        ASSERT_TRUE(line.ok()) << line.error().reason;
        EXPECT_EQ(line->dataDir, c.dataDir);
        EXPECT_EQ(line->help, c.help);
        EXPECT_EQ(line->version, c.version);
    }
}

}  // namespace
