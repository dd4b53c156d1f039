#include <gtest/gtest.h>

#include "sys/port/com_devices.h"

// The machine's own console is /dev/ttyS0 here: no test may ever reach the real COM1/COM2 devices.
// Every test program starts with both ports pointing at a path that cannot exist; tests that send
// point them at their own pseudo-terminal.
namespace {

constexpr const char* kNoDevice = "/nonexistent/dyzury-test-serial";

class SafeSerialDevices : public testing::Environment {
  public:
    SafeSerialDevices() { SetUp(); }
    void SetUp() override { sys::setDefaultSerialDevices(kNoDevice, kNoDevice); }
};

[[maybe_unused]] testing::Environment* const safeDevices =
    testing::AddGlobalTestEnvironment(new SafeSerialDevices);

}  // namespace
