// The box the program shows at start when its roster is about to end or has ended.
#include <gtest/gtest.h>

#include <string>

#include "program_screen.h"
#include "shared/duty_day.h"
#include "sys/calendar_date.h"

namespace shell_test {
namespace {

// Daily duties from 1 to 20 January 2027.
std::string januaryTo20th() {
    std::string bytes;
    for (int day = 1; day <= 20; ++day) bytes += record(day, 1, 2027, "APTEKA " + std::to_string(day), "");
    return bytes;
}

class RosterEndBoxTest : public ProgramScreen {};

TEST_F(RosterEndBoxTest, TellsOnceTheWindowsAreUpWhenFewerThanFourteenDaysRemain) {
    struct Case {
        sys::Date today;
        int hour;
        std::string said;  // the box's words; empty: no box
    } cases[] = {
        {{2027, 1, 6}, 12, ""},
        {{2027, 1, 7}, 12, "Lista dyżurów kończy się 20.01.2027: dopisz następne dyżury."},
        {{2027, 1, 20}, 12, "Lista dyżurów kończy się 20.01.2027: dopisz następne dyżury."},
        {{2027, 1, 21},
         12,
         "Lista dyżurów skończyła się 20.01.2027: brak dyżuru w mocy, pilnie dopisz następne dyżury."},
        // At 3:00 on the 21st the 20th's duty is still in force.
        {{2027, 1, 21}, 3, "Lista dyżurów kończy się 20.01.2027: dopisz następne dyżury."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sys::formatDate(c.today) + " " + std::to_string(c.hour));
        startOver();
        boxWords.clear();
        clock.date = c.today;
        clock.hour = c.hour;
        dir.write("dyzury.dyz", januaryTo20th());
        dir.write("lista.apt", "APTEKA 1\r\n");
        startProgram();
        run();
        if (c.said.empty()) {
            EXPECT_FALSE(boxSaid("Lista dyżurów")) << boxWords;
            continue;
        }
        EXPECT_TRUE(boxSaid(c.said)) << boxWords;
        // The box comes over the windows, the duty in force already focused.
        EXPECT_TRUE(wasSeen("LISTA DYZURÓW")) << seen.substr(0, 2100);
    }
}

}  // namespace
}  // namespace shell_test
