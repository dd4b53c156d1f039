// Linked into every test program that uses the roster: its program-wide variables start each test
// afresh, as they are at program start.
#include "roster/roster_globals.h"
#include "support/program_state_reset.h"

namespace {

[[maybe_unused]] const bool registered = (testing_support::registerReset(&roster::resetGlobals), true);

}  // namespace
