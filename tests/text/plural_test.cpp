#include "text/plural.h"

#include <gtest/gtest.h>

namespace {

TEST(Plural, ChoosesThePolishFormByTheNumber) {
    struct Case {
        long long count;
        const char* duties;
        const char* frames;
    } cases[] = {
        {0, "0 dyżurów", "0 ramek"},       {1, "1 dyżur", "1 ramka"},
        {2, "2 dyżury", "2 ramki"},        {3, "3 dyżury", "3 ramki"},
        {4, "4 dyżury", "4 ramki"},        {5, "5 dyżurów", "5 ramek"},
        {11, "11 dyżurów", "11 ramek"},    {12, "12 dyżurów", "12 ramek"},
        {13, "13 dyżurów", "13 ramek"},    {14, "14 dyżurów", "14 ramek"},
        {15, "15 dyżurów", "15 ramek"},    {21, "21 dyżurów", "21 ramek"},
        {22, "22 dyżury", "22 ramki"},     {24, "24 dyżury", "24 ramki"},
        {25, "25 dyżurów", "25 ramek"},    {101, "101 dyżurów", "101 ramek"},
        {102, "102 dyżury", "102 ramki"},  {112, "112 dyżurów", "112 ramek"},
        {114, "114 dyżurów", "114 ramek"}, {122, "122 dyżury", "122 ramki"},
        {365, "365 dyżurów", "365 ramek"}, {1002, "1002 dyżury", "1002 ramki"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(text::countText(c.count, "dyżur", "dyżury", "dyżurów"), c.duties);
        EXPECT_EQ(text::countText(c.count, "ramka", "ramki", "ramek"), c.frames);
    }
}

TEST(Plural, AgreesTheVerbWithTheNumber) {
    // "na dyżur przypada 1 apteka", "przypadają 4 apteki", "przypada 5 aptek".
    struct Case {
        long long count;
        const char* want;
    } cases[] = {
        {1, "przypada 1 apteka"}, {2, "przypadają 2 apteki"}, {4, "przypadają 4 apteki"},
        {5, "przypada 5 aptek"},  {12, "przypada 12 aptek"},  {22, "przypadają 22 apteki"},
    };
    for (const auto& c : cases) {
        const std::string verb(text::pluralWord(c.count, "przypada", "przypadają", "przypada"));
        EXPECT_EQ(verb + " " + text::countText(c.count, "apteka", "apteki", "aptek"), c.want) << c.count;
    }
}

}  // namespace
