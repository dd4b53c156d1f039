#include "sys/port/port_maker.h"

#include <cerrno>

#include "sys/port/network_address.h"
#include "sys/port/network_port.h"
#include "sys/port/tty_port.h"

namespace sys {

namespace {

// A network setting that cannot be used: the sending's lock fails at once with the reason, and so does
// every opening.
class MalformedPort final : public Port {
  public:
    MalformedPort(std::string setting, Error why) : setting_(std::move(setting)), why_(std::move(why)) {}
    std::string name() const override { return setting_; }
    Result<PortLock> lock() override { return why_; }
    Status open() override { return why_; }
    Status configure() override { return why_; }
    Status writeByte(std::uint8_t, std::chrono::milliseconds) override { return why_; }
    Status close() override { return {}; }
    bool unreachable() const override { return true; }

  private:
    std::string setting_;
    Error why_;
};

class SystemPortMaker final : public PortMaker {
  public:
    std::unique_ptr<Port> makePort(const std::string& setting) override { return makeSystemPort(setting); }
};

SystemPortMaker systemMaker;
// Not owned: a replacement must outlive its use here.
PortMaker* currentMaker = &systemMaker;

}  // namespace

std::unique_ptr<Port> makeSystemPort(const std::string& setting) {
    if (!isNetworkSetting(setting)) return std::make_unique<TtyPort>(setting);
    auto address = parseNetworkAddress(setting);
    if (!address) return std::make_unique<MalformedPort>(setting, address.error());
    return std::make_unique<NetworkPort>(std::move(*address));
}

PortMaker& portMaker() {
    return *currentMaker;
}

void setPortMaker(PortMaker* replacement) {
    currentMaker = replacement ? replacement : &systemMaker;
}

}  // namespace sys
