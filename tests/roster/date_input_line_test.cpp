/*
 * Checks how a date travels between a DutyDate and the ten characters of an input line. Set data
 * writes the three numbers into fixed columns, and get data reads them from the same columns
 * whatever stands between. Each direction has its own table and uses a fresh line for each case;
 * the round trip then sends the dates of the first table through one line that is used again. The
 * last test shows that even a text that is no date does not keep the dialog open.
 */
#include "roster/date_input_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tv/core/commands.h"

namespace {

using roster::DateInputLine;
using roster::DutyDate;

struct SetCase {
    DutyDate date;
    const char* text;
};

// The text set data leaves in the line: always ten characters, a number too wide keeps its right end.
const SetCase kSetCases[] = {
    {{5, 3, 2024}, " 5. 3.2024"},           {{15, 11, 1999}, "15.11.1999"}, {{0, 0, 0}, " 0. 0.   0"},
    {{123, 3, 2024}, "23. 3.2024"},         {{1, 1, 98}, " 1. 1.  98"},     {{-5, 3, 12345}, "-5. 3.2345"},
    {{INT_MIN, INT_MAX, -1}, "48.47.  -1"},
};

TEST(DateInputLineData, SetDataFormatsTheDateIntoTheText) {
    for (const auto& c : kSetCases) {
        DateInputLine line(tv::Rect(0, 0, 12, 1), 10);
        line.setData(&c.date);
        EXPECT_EQ(line.text(), c.text) << c.text;
        EXPECT_EQ(line.selStart(), line.selEnd()) << "nothing selected after set data: " << c.text;
    }
}

struct GetCase {
    const char* text;
    DutyDate date;
};

// Fields at fixed places: Day 1-2, Month 4-5, Year 7-10; anything that is not a number gives 0.
const GetCase kGetCases[] = {
    {" 5. 3.2024", {5, 3, 2024}},
    {"05.03.2024", {5, 3, 2024}},
    {"5.3.2024", {0, 0, 24}},
    {"12", {12, 0, 0}},
    {"", {0, 0, 0}},
    {"1", {1, 0, 0}},
    {"12.1", {12, 1, 0}},
    {"12.10.20", {12, 10, 20}},
    {"5 . 3.2024", {0, 3, 2024}},
    {"ab.cd.efgh", {0, 0, 0}},
    {"-1.+2.-300", {-1, 2, -300}},
    {"$A.$F.$7E8", {10, 15, 2024}},
    {" 5x 3y2024", {5, 3, 2024}},
};

TEST(DateInputLineData, GetDataReadsTheNumbersFromTheirPlaces) {
    for (const auto& c : kGetCases) {
        DateInputLine line(tv::Rect(0, 0, 12, 1), 10);
        line.setText(c.text);
        // No case expects 99, so a number that get data left unwritten would show.
        DutyDate got{99, 99, 99};
        line.getData(&got);
        EXPECT_EQ(got, c.date) << "'" << c.text << "' gave " << got.Day << ", " << got.Month << ", "
                               << got.Year;
    }
}

TEST(DateInputLineData, ExchangesTwelveBytesAndRoundTripsAFormattedDate) {
    DateInputLine line(tv::Rect(0, 0, 12, 1), 10);
    // Three numbers of four bytes each.
    EXPECT_EQ(line.dataSize(), 12u);
    for (const auto& c : kSetCases) {
        // Left out are the dates that lose digits in their columns: day 123 would come back as 23
        // and year 12345 as 2345. The only month too wide stands beside a day that is already
        // refused.
        if (c.date.Day < 0 || c.date.Day > 99 || c.date.Year > 9999 || c.date.Year < 0) continue;
        line.setData(&c.date);
        DutyDate back;
        line.getData(&back);
        EXPECT_EQ(back, c.date) << c.text;
    }
}

TEST(DateInputLineData, NeverRefusesToLetItsDialogClose) {
    DateInputLine line(tv::Rect(0, 0, 12, 1), 10);
    // An empty text, one without numbers and one with numbers that make no date: each is accepted
    // for each command.
    for (const char* text : {"", "xx.yy.zzzz", "99.99.9999"}) {
        line.setText(text);
        for (std::uint16_t command : {tv::cmValid, tv::cmOK, tv::cmCancel, tv::cmQuit})
            EXPECT_TRUE(line.valid(command)) << text << " command " << command;
    }
}

}  // namespace
