// Linked into every test program that uses the display link: no test finds a port left open or a line
// status left set by the one before.
#include "display/display_link.h"
#include "support/program_state_reset.h"

namespace {

[[maybe_unused]] const bool registered = (testing_support::registerReset(&display::resetLink), true);

}  // namespace
