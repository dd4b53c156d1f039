#include "sys/port/port_maker.h"

#include "sys/port/tty_port.h"

namespace sys {

namespace {

class SystemPortMaker final : public PortMaker {
  public:
    std::unique_ptr<Port> makePort(const std::string& setting) override { return makeSystemPort(setting); }
};

SystemPortMaker systemMaker;
PortMaker* currentMaker = &systemMaker;

}  // namespace

std::unique_ptr<Port> makeSystemPort(const std::string& setting) {
    return std::make_unique<TtyPort>(setting);
}

PortMaker& portMaker() {
    return *currentMaker;
}

void setPortMaker(PortMaker* replacement) {
    currentMaker = replacement ? replacement : &systemMaker;
}

}  // namespace sys
