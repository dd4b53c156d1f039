#pragma once

// Hooks that reset the program-wide variables of one subsystem; each subsystem's tests register theirs,
// and resetProgramState runs them all, so tests do not leak into each other.
namespace testing_support {

using ResetHook = void (*)();
void registerReset(ResetHook hook);
void resetProgramState();

}  // namespace testing_support
