#include "app/about_box.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shared/commands.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class AboutBoxTest : public ShellFixture {
  protected:
    AboutBoxTest() { dir.write("apteka.ini", kSettings); }
};

// Blanks at the start of a screen text.
std::size_t leadingBlanks(const std::string& s) {
    return s.find_first_not_of(' ');
}

TEST_F(AboutBoxTest, ShowsTwoIndentedLinesWithTheMakersTelephone) {
    start();
    command(cmAbout);
    run();
    // An information box in the middle of the desktop; its text area starts at column 23, row 10.
    EXPECT_NE(row(8).find(" Informacja "), std::string::npos);
    const std::string first = trimmed(term.textAt(23, 10, 34));
    const std::string second = trimmed(term.textAt(23, 11, 34));
    EXPECT_EQ(leadingBlanks(first), 7u) << first;
    EXPECT_EQ(leadingBlanks(second), 9u) << second;
    EXPECT_EQ(first, "       Program DYŻURY");
    EXPECT_TRUE(second.starts_with("         tel. ")) << second;
    EXPECT_EQ(second, text::cp852ToUtf8(app::aboutText().substr(app::aboutText().find('\n') + 1)));
    // Nothing more than the two lines, and one OK button.
    EXPECT_EQ(trimmed(term.textAt(23, 12, 34)), "");
    EXPECT_EQ(trimmed(term.textAt(23, 13, 34)), "");
    const std::string buttons = trimmed(term.textAt(21, 14, 38));
    EXPECT_EQ(buttons.substr(leadingBlanks(buttons)), "OK   ▄");
}

TEST(AboutBoxText, TheTelephoneIsWrittenAsPolishNumbersAre) {
    // "22 555 01 23": groups of digits with single spaces, no brackets, dashes or leading zero.
    const std::string text = app::aboutText();
    const std::string phone = text.substr(text.find("tel. ") + 5);
    EXPECT_TRUE(std::regex_match(phone, std::regex(R"((\+48 )?[1-9][0-9]( [0-9]{2,3})+)"))) << phone;
}

TEST_F(AboutBoxTest, EnterClosesItAndTheProgramGoesOn) {
    start();
    command(cmAbout);
    term.pushKeys({tv::kbEnter, tv::kbAltX});
    EXPECT_EQ(run(), tv::cmQuit);
    EXPECT_EQ(term.find("Informacja"), (tv::Point{-1, -1}));
}

}  // namespace
}  // namespace shell_test
