#pragma once

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display_link.h"
#include "support/test_clock.h"
#include "sys/port_lock.h"
#include "sys/serial_port.h"

namespace testing_support {

// What happened on the link, in order, for tests that check the sequence of a sending.
using Trace = std::vector<std::string>;

// A link that records every port opened and every byte offered, and takes or refuses them as told.
class FakeLink : public display::LinkSystem {
  public:
    struct Frame {
        std::string device;
        std::vector<std::uint8_t> offered;   // every byte the link tried to write
        std::vector<std::uint8_t> accepted;  // the bytes the port took
        bool closed = false;
    };

    // Whether the port takes byte number `byte` (from 0) of opening number `frame` (from 0).
    std::function<bool(std::size_t frame, std::size_t byte)> accepts = [](std::size_t, std::size_t) {
        return true;
    };
    // Opening fails for these opening numbers (every one when openFails is set).
    std::function<bool(std::size_t frame)> openFails = [](std::size_t) { return false; };
    // The lock is refused with this text when not empty.
    std::string busyText;
    // Time each accepted byte takes, on this clock.
    TestClock* clock = nullptr;
    std::chrono::milliseconds byteTime{0};

    Trace trace;
    std::vector<Frame> frames;
    std::vector<std::string> lockRequests;

    std::unique_ptr<sys::SerialPort> makePort() override { return std::make_unique<Port>(*this); }

    sys::Result<sys::PortLock> lockPort(const std::string& device) override {
        lockRequests.push_back(device);
        trace.push_back("lock");
        if (!busyText.empty()) return sys::Error{EBUSY, busyText};
        return sys::PortLock{};
    }

  private:
    class Port : public sys::SerialPort {
      public:
        explicit Port(FakeLink& link) : link_(link) {}
        ~Port() override { close(); }
        sys::Status open(const std::string& device) override {
            close();
            index_ = link_.frames.size();
            link_.frames.push_back({device, {}, {}, false});
            link_.trace.push_back("open");
            if (link_.openFails(index_)) return sys::Error{ENOENT, "fake"};
            open_ = true;
            return {};
        }
        bool writeByte(std::uint8_t byte, std::chrono::milliseconds) override {
            if (!open_) return false;
            Frame& f = link_.frames[index_];
            f.offered.push_back(byte);
            if (!link_.accepts(index_, f.offered.size() - 1)) return false;
            f.accepted.push_back(byte);
            if (link_.clock) link_.clock->advance(link_.byteTime);
            return true;
        }
        void close() override {
            if (!open_) return;
            open_ = false;
            link_.frames[index_].closed = true;
            link_.trace.push_back("close");
        }

      private:
        FakeLink& link_;
        std::size_t index_ = 0;
        bool open_ = false;
    };
};

// Installs a link for one test and puts the real one back after it.
class LinkGuard {
  public:
    explicit LinkGuard(display::LinkSystem& link) { display::setLinkSystem(&link); }
    ~LinkGuard() {
        display::setLinkSystem(nullptr);
        display::resetLink();
    }
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;
};

}  // namespace testing_support
