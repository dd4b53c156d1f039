#include "text/message_line.h"

#include <gtest/gtest.h>

namespace {

TEST(AfterProgramName, StartsAnOrdinaryWordSmallAndLeavesCapitalsAlone) {
    struct Case {
        const char* message;
        const char* want;
    } cases[] = {
        {"Lista dyżurów kończy się 06.01.2027", "lista dyżurów kończy się 06.01.2027"},
        {"Błędne ustawienie portu COM: COM1", "błędne ustawienie portu COM: COM1"},
        {"Łącze zerwane", "łącze zerwane"},
        {"Żadna apteka", "żadna apteka"},
        {"COM1 nie odpowiada", "COM1 nie odpowiada"},
        {"PDF nie powstał", "PDF nie powstał"},
        {"nie można odczytać pliku", "nie można odczytać pliku"},
        {"A", "A"},
        {"--od: błędna data", "--od: błędna data"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::afterProgramName(c.message), c.want) << c.message;
}

}  // namespace
