#include "sender/run_sender.h"

#include <memory>
#include <optional>
#include <variant>

#include "display/display_link.h"
#include "display/send_lines.h"
#include "sender/day_argument.h"
#include "sender/dry_run.h"
#include "sender/exit_codes.h"
#include "sender/options.h"
#include "sender/send_plan.h"
#include "sys/clock.h"
#include "sys/serial_port.h"
#include "text/cp852.h"

namespace sender {

namespace {

// Passes the sending through to the link in use and keeps what the program's own result leaves out:
// how many frames a port refused, and why the last port could not be opened.
class WatchedLink final : public display::LinkSystem {
  public:
    explicit WatchedLink(display::LinkSystem& inner) : inner_(inner) {}

    std::unique_ptr<sys::SerialPort> makePort() override {
        return std::make_unique<Port>(inner_.makePort(), *this);
    }
    sys::Result<sys::PortLock> lockPort(const std::string& device) override {
        return inner_.lockPort(device);
    }

    int refusedFrames = 0;
    std::optional<sys::Error> openError;

  private:
    // One port is made and opened for every frame.
    class Port final : public sys::SerialPort {
      public:
        Port(std::unique_ptr<sys::SerialPort> inner, WatchedLink& link)
            : inner_(std::move(inner)), link_(link) {}
        sys::Status open(const std::string& device) override {
            sys::Status s = inner_->open(device);
            if (s) {
                link_.openError.reset();
            } else {
                link_.openError = s.error();
                refuse();
            }
            return s;
        }
        bool writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override {
            bool taken = inner_->writeByte(byte, timeout);
            if (!taken) refuse();
            return taken;
        }
        void close() override { inner_->close(); }

      private:
        void refuse() {
            if (refused_) return;
            refused_ = true;
            ++link_.refusedFrames;
        }
        std::unique_ptr<sys::SerialPort> inner_;
        WatchedLink& link_;
        bool refused_ = false;
    };

    display::LinkSystem& inner_;
};

// Installs a link for the sending and puts the one before it back.
class LinkSwap {
  public:
    explicit LinkSwap(display::LinkSystem& link) : previous_(display::linkSystem()) {
        display::setLinkSystem(&link);
    }
    ~LinkSwap() { display::setLinkSystem(&previous_); }
    LinkSwap(const LinkSwap&) = delete;
    LinkSwap& operator=(const LinkSwap&) = delete;

  private:
    display::LinkSystem& previous_;
};

// Points the port number at the plan's device for the sending and restores the mapping after it.
class DeviceSwap {
  public:
    DeviceSwap(int port, const std::string& device) : port_(port), previous_(sys::serialDevice(port)) {
        sys::setSerialDevice(port, device);
    }
    ~DeviceSwap() { sys::setSerialDevice(port_, previous_); }
    DeviceSwap(const DeviceSwap&) = delete;
    DeviceSwap& operator=(const DeviceSwap&) = delete;

  private:
    int port_;
    std::string previous_;
};

// Nobody watches an unattended sending: no progress box.
class NoHooks final : public display::SendHooks {};

int fail(std::ostream& err, int code, const std::string& reason) {
    err << kProgramName << ": " << reason << "\n";
    return code;
}

std::string whatWasSent(const SendPlan& plan) {
    switch (plan.source) {
        case PlanSource::Duty:
            return "dyżur w mocy od " + formatDay(plan.dutyDate);
        case PlanSource::OwnDutyOfMarker:
            return "tekst własnego dyżuru (dyżur w mocy od " + formatDay(plan.dutyDate) + ")";
        case PlanSource::OwnDuty:
            break;
    }
    return "tekst własnego dyżuru";
}

}  // namespace

int runSender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto options = parseOptions(args);
    if (!options) {
        // One line: it ends up in cron mail and the journal, where the whole usage text is noise.
        return fail(err, kExitUsage,
                    options.error().reason + "; opis opcji: " + std::string(kProgramName) + " --help");
    }
    if (options->help) {
        out << usageText();
        return kExitSent;
    }

    const sys::Date day = options->day.value_or(sys::clock().today());
    auto chosen = makeSendPlan(*options, day);
    if (auto* failure = std::get_if<Failure>(&chosen)) return fail(err, failure->exitCode, failure->reason);
    const SendPlan& plan = std::get<SendPlan>(chosen);

    if (options->dryRun) {
        out << dryRunReport(plan);
        return kExitSent;
    }

    WatchedLink link(display::linkSystem());
    LinkSwap linkSwap(link);
    DeviceSwap deviceSwap(plan.port, plan.device);
    NoHooks hooks;
    const display::SendResult result =
        display::SendLines(plan.lines, plan.base, plan.port, sys::clock(), hooks);

    if (result.portBusy)
        return fail(err, kExitPortBusy,
                    text::cp852ToUtf8(result.busyMessage) + ": " + portName(plan) + "; nic nie wysłano");
    if (result.portError()) {
        std::string reason =
            "Błędne ustawienie portu COM: " + portName(plan) + " nie przyjął ostatniej ramki";
        if (link.openError) reason += " (" + text::cp852ToUtf8(link.openError->reason) + ")";
        if (link.refusedFrames > 1)
            reason += "; nieprzyjęte: " + std::to_string(link.refusedFrames) + " z " +
                      std::to_string(result.framesSent);
        return fail(err, kExitPortError, reason);
    }
    // As in the program, only the last frame decides; an earlier refusal is still worth a word in the log.
    if (link.refusedFrames > 0)
        err << kProgramName << ": uwaga: " << portName(plan) << " nie przyjął " << link.refusedFrames << " z "
            << result.framesSent << " ramek\n";
    out << "Wysłano " << whatWasSent(plan) << " na " << portName(plan) << ": "
        << framesText(result.framesSent) << ".\n";
    return kExitSent;
}

}  // namespace sender
