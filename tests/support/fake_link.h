#pragma once

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display_link.h"
#include "support/test_clock.h"
#include "sys/port/port.h"
#include "sys/port/port_maker.h"
#include "sys/port_lock.h"

namespace testing_support {

// What happened on the link, in order, for tests that check the sequence of a sending.
using Trace = std::vector<std::string>;

// Makes ports that record every opening, every byte offered and every lock, and take or refuse them as
// told.
class FakeLink : public sys::PortMaker {
  public:
    struct Frame {
        std::string device;
        std::vector<std::uint8_t> offered;   // every byte the link tried to write
        std::vector<std::uint8_t> accepted;  // the bytes the port took
        bool configured = false;
        bool closed = false;
    };

    // Whether the port takes byte number `byte` (from 0) of opening number `frame` (from 0).
    std::function<bool(std::size_t frame, std::size_t byte)> accepts = [](std::size_t, std::size_t) {
        return true;
    };
    // Opening fails for these opening numbers (every one when openFails is set).
    std::function<bool(std::size_t frame)> openFails = [](std::size_t) { return false; };
    // Setting the line fails for these opening numbers.
    std::function<bool(std::size_t frame)> configureFails = [](std::size_t) { return false; };
    // The lock is refused with this text when not empty.
    std::string busyText;
    // Time each accepted byte takes, on this clock.
    TestClock* clock = nullptr;
    std::chrono::milliseconds byteTime{0};

    Trace trace;
    std::vector<Frame> frames;
    std::vector<std::string> lockRequests;

    std::unique_ptr<sys::Port> makePort(const std::string& device) override {
        return std::make_unique<Port>(*this, device);
    }

  private:
    class Port : public sys::Port {
      public:
        Port(FakeLink& link, std::string device) : link_(link), device_(std::move(device)) {}
        ~Port() override { (void)close(); }
        std::string name() const override { return device_; }
        sys::Result<sys::PortLock> lock() override {
            link_.lockRequests.push_back(device_);
            link_.trace.push_back("lock");
            if (!link_.busyText.empty()) return sys::Error{EBUSY, link_.busyText};
            return sys::PortLock{};
        }
        sys::Status open() override {
            (void)close();
            index_ = link_.frames.size();
            link_.frames.push_back({device_, {}, {}, false, false});
            link_.trace.push_back("open");
            if (link_.openFails(index_)) return sys::Error{ENOENT, "fake"};
            open_ = true;
            return {};
        }
        sys::Status configure() override {
            if (!open_) return sys::Error{EBADF, "fake"};
            if (link_.configureFails(index_)) return sys::Error{EINVAL, "fake"};
            link_.frames[index_].configured = true;
            return {};
        }
        sys::Status writeByte(std::uint8_t byte, std::chrono::milliseconds) override {
            if (!open_) return sys::Error{EBADF, "fake"};
            Frame& f = link_.frames[index_];
            f.offered.push_back(byte);
            if (!link_.accepts(index_, f.offered.size() - 1)) return sys::Error{ETIMEDOUT, "fake"};
            f.accepted.push_back(byte);
            if (link_.clock) link_.clock->advance(link_.byteTime);
            return {};
        }
        sys::Status close() override {
            if (!open_) return {};
            open_ = false;
            link_.frames[index_].closed = true;
            link_.trace.push_back("close");
            return {};
        }

      private:
        FakeLink& link_;
        std::string device_;
        std::size_t index_ = 0;
        bool open_ = false;
    };
};

// Makes the senders' ports with a fake link for one test and puts the system's own back after it.
class LinkGuard {
  public:
    explicit LinkGuard(FakeLink& link) { sys::setPortMaker(&link); }
    ~LinkGuard() {
        sys::setPortMaker(nullptr);
        display::resetLink();
    }
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;
};

}  // namespace testing_support
