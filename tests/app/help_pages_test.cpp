#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sys/text_file.h"
#include "text/cp852.h"

namespace {

// The help window shows 45 columns and keeps at most 256 lines of a page.
constexpr std::size_t kHelpColumns = 45;
constexpr std::size_t kHelpLines = 256;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Page 0 is dyz0A and page 10 is dyz0K.
std::string pageName(int page, const char* extension) {
    return std::string("dyz0") + static_cast<char>('A' + page) + extension;
}

TEST(HelpPages, AllThirteenAreBuiltAsCp852TextThatFitsTheWindow) {
    for (int page = 0; page <= 12; ++page) {
        const std::string built = std::string(DYZURY_BINARY_DIR) + "/help/" + pageName(page, ".hlp");
        SCOPED_TRACE(built);
        std::ifstream probe(built, std::ios::binary);
        ASSERT_TRUE(probe.good()) << "missing page";
        const std::string bytes = readBytes(built);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(bytes.ends_with("\r\n"));

        // Every line ends in CR LF: no CR or LF stands alone, no Ctrl-Z cuts the page short.
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
            char c = bytes[pos];
            ASSERT_NE(c, sys::kCtrlZ) << "at byte " << pos;
            if (c == '\n') {
                ASSERT_TRUE(pos > 0 && bytes[pos - 1] == '\r') << "LF without CR at byte " << pos;
                lines.push_back(bytes.substr(start, pos - 1 - start));
                start = pos + 1;
            } else if (c == '\r') {
                ASSERT_TRUE(pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
                    << "CR without LF at byte " << pos;
            }
        }
        EXPECT_LT(lines.size(), kHelpLines);
        EXPECT_EQ(sys::splitTextLines(bytes), lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), kHelpColumns)
                << "line " << i + 1 << ": " << text::cp852ToUtf8(lines[i]);

        // The built page says exactly what its UTF-8 source says.
        std::string source = readBytes(std::string(DYZURY_SOURCE_DIR) + "/help/" + pageName(page, ".txt"));
        std::string shown;
        for (const auto& line : lines) shown += text::cp852ToUtf8(line) + "\n";
        EXPECT_EQ(shown, source);
    }
}

}  // namespace
