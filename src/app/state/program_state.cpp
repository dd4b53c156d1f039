/*
 * Gives the program-wide state its definition; the mode starts at 0.
 */
#include "app/state/program_state.h"

app::DutyAppFields DutyApp;
std::uint8_t OperatingMode = 0;
