#include "support/program_state_reset.h"

#include <vector>

#include "shared/duty_day.h"
#include "shared/program_state.h"

namespace testing_support {

namespace {
// Built at first use, because hooks are registered during static initialisation, in no fixed order
// across files.
std::vector<ResetHook>& hooks() {
    static std::vector<ResetHook> list;
    return list;
}
}  // namespace

void registerReset(ResetHook hook) {
    hooks().push_back(hook);
}

void resetProgramState() {
    DutyApp = {};
    OperatingMode = 0;
    CurrentDuty = {};
    FileEntryUsable = false;
    LineStatus = 0;
    shared::NewDataFolder = false;
    shared::ChangeHourInForce = shared::kDefaultChangeHour;
    shared::clearEndNotices();
    shared::clearShutdownErrors();
    for (auto hook : hooks()) hook();
}

}  // namespace testing_support
