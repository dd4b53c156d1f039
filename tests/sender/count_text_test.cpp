/*
 * Checks that countText puts the right Polish noun form after a number: one for 1, another for 2
 * to 4, a third for 5 and more.
 */
#include "sender/count_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CountText, ChoosesThePolishFormByTheNumber) {
    struct Case {
        long long count;
        const char* want;
    } cases[] = {
        {0, "0 ramek"},   {1, "1 ramka"},   {2, "2 ramki"},     {4, "4 ramki"},     {5, "5 ramek"},
        {11, "11 ramek"}, {12, "12 ramek"}, {14, "14 ramek"},   {21, "21 ramek"},   {22, "22 ramki"},
        {24, "24 ramki"}, {25, "25 ramek"}, {112, "112 ramek"}, {122, "122 ramki"},
    };
    // The last two digits matter: 112 takes "ramek" but 122 takes "ramki".
    for (const auto& c : cases)
        EXPECT_EQ(sender::countText(c.count, "ramka", "ramki", "ramek"), c.want) << c.count;
}

}  // namespace
