#include "sender/run_sender.h"

#include <memory>
#include <optional>
#include <variant>

#include "display/send_lines.h"
#include "sender/day_argument.h"
#include "sender/dry_run.h"
#include "sender/exit_codes.h"
#include "sender/options.h"
#include "sender/send_plan.h"
#include "shared/program_version.h"
#include "sys/clock.h"
#include "sys/directory.h"
#include "sys/port/port_maker.h"
#include "sys/port_lock.h"
#include "sys/temporary_files.h"
#include "text/cp852.h"
#include "text/message_line.h"
#include "text/quoted.h"

namespace sender {

namespace {

// Passes the sending through to the port and keeps what the program's own result leaves out: how many
// frames the port refused, and why the last frame failed.
class WatchedPort final : public sys::Port {
  public:
    explicit WatchedPort(std::unique_ptr<sys::Port> inner) : inner_(std::move(inner)) {}

    std::string name() const override { return inner_->name(); }
    sys::Result<sys::PortLock> lock() override { return inner_->lock(); }
    // Opened anew for every frame.
    sys::Status open() override {
        refusedThisFrame_ = false;
        frameError.reset();
        sys::Status opened = inner_->open();
        lastOpenFailed = !opened;
        return watch(std::move(opened));
    }
    sys::Status configure() override { return watch(inner_->configure()); }
    sys::Status writeByte(std::uint8_t byte, std::chrono::milliseconds timeout) override {
        return watch(inner_->writeByte(byte, timeout));
    }
    sys::Status close() override { return watch(inner_->close()); }
    // Ends the last frame's connection: a loss seen here is that frame's.
    sys::Status hangUp() override { return watch(inner_->hangUp()); }
    bool unreachable() const override { return inner_->unreachable(); }

    int refusedFrames = 0;
    // The frame sent last found no port to open (a missing device, no access).
    bool lastOpenFailed = false;
    // The first failure of the frame sent last.
    std::optional<sys::Error> frameError;

  private:
    sys::Status watch(sys::Status s) {
        if (s) return s;
        if (!frameError) frameError = s.error();
        if (!refusedThisFrame_) {
            refusedThisFrame_ = true;
            ++refusedFrames;
        }
        return s;
    }
    std::unique_ptr<sys::Port> inner_;
    bool refusedThisFrame_ = false;
};

// Nobody watches an unattended sending: no progress box.
class NoHooks final : public display::SendHooks {};

int fail(std::ostream& err, int code, const std::string& reason) {
    err << kProgramName << ": " << text::afterProgramName(reason) << "\n";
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

int runSender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BeforeFiles& beforeFiles) {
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
    if (options->version) {
        out << shared::versionText(kProgramName);
        return kExitSent;
    }

    // A file at -C is a wrong option; a missing folder is, as before, a folder without settings.
    const sys::Result<bool> folder =
        options->dataDir.empty() ? sys::Result<bool>(true) : sys::isDirectory(options->dataDir);
    if (folder && !*folder)
        return fail(err, kExitUsage, "-C " + text::quoted(options->dataDir) + ": nie jest katalogiem");
    if (beforeFiles) {
        if (auto failure = beforeFiles(*options)) return fail(err, failure->exitCode, failure->reason);
    }

    // Saves of the program cut short left their temporary files; a dry run changes nothing.
    if (!options->dryRun) (void)sys::removeTemporaryFilesUnderLock(options->dataDir);

    auto chosen = makeSendPlan(*options, sys::clock().localTime());
    if (auto* failure = std::get_if<Failure>(&chosen)) return fail(err, failure->exitCode, failure->reason);
    const SendPlan& plan = std::get<SendPlan>(chosen);
    for (const std::string& warning : plan.warnings)
        err << kProgramName << ": " << text::afterProgramName(warning) << "\n";
    // On standard error, so the journal and cron mail carry it on every run.
    if (plan.rosterEnd)
        err << kProgramName << ": " << text::afterProgramName(schedule::rosterEndText(*plan.rosterEnd))
            << "\n";
    const bool rosterEnded = plan.rosterEnd && plan.rosterEnd->kind == schedule::RosterEnd::Kind::Ended;
    const int sentCode = rosterEnded ? kExitRosterEnded : kExitSent;

    if (options->dryRun) {
        out << dryRunReport(plan);
        return sentCode;
    }

    WatchedPort port(sys::portMaker().makePort(plan.device));
    NoHooks hooks;
    // Ended in the middle of the sending, it leaves no lock file behind to be taken over.
    const sys::LockFilesGoOnEndSignals lockFilesGo;
    const display::SendResult result = display::SendLines(plan.lines, plan.base, port, sys::clock(), hooks);

    if (result.portBusy())
        return fail(
            err, kExitPortBusy,
            text::cp852ToUtf8(result.portRefused->reason) + ": " + portName(plan) + "; nic nie wysłano");
    if (result.portRefused)
        return fail(err, kExitPortError,
                    "Błędne ustawienie portu COM: " + portName(plan) + ": " +
                        text::cp852ToUtf8(result.portRefused->reason) + "; nic nie wysłano");
    if (result.portError()) {
        // A port that does not open is named by what is wrong with it, not by a frame it never saw.
        std::string reason = "Błędne ustawienie portu COM: " + portName(plan);
        if (port.lastOpenFailed && port.frameError) {
            reason += ": " + text::cp852ToUtf8(port.frameError->reason);
        } else {
            reason += " nie przyjął ostatniej ramki";
            if (port.frameError) reason += " (" + text::cp852ToUtf8(port.frameError->reason) + ")";
            if (port.refusedFrames > 1)
                reason += "; nieprzyjęte: " + std::to_string(port.refusedFrames) + " z " +
                          std::to_string(result.framesSent);
        }
        if (result.cutShort) reason += "; dalszych ramek nie wysłano";
        return fail(err, kExitPortError, reason);
    }
    // As in the program, only the last frame decides; an earlier refusal is still worth a word in the log.
    if (port.refusedFrames > 0)
        err << kProgramName << ": uwaga: " << portName(plan) << " nie przyjął " << port.refusedFrames << " z "
            << result.framesSent << " ramek\n";
    out << "Wysłano " << whatWasSent(plan) << " na " << portName(plan) << ": "
        << framesText(result.framesSent) << ".\n";
    return sentCode;
}

}  // namespace sender
