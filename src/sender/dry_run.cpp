#include "sender/dry_run.h"

#include <cstdio>

#include "display/display_code.h"
#include "display/display_link.h"
#include "display/own_duty_text.h"
#include "sender/day_argument.h"
#include "text/cp852.h"
#include "text/plural.h"

namespace sender {

namespace {

// What the board shows of a frame: its character codes turned back into text.
std::string boardText(const std::vector<std::uint8_t>& frame) {
    constexpr std::size_t kHeader = 6;
    std::string text;
    // The last byte is left out as well as the header. Written as i + 1, the test also holds for
    // an empty frame, where size() - 1 would wrap round. Codes with no character are skipped.
    for (std::size_t i = kHeader; i + 1 < frame.size(); ++i)
        if (auto ch = display::fromDisplayCode(frame[i])) text += *ch;
    return text::cp852ToUtf8(text);
}

// "2,5 s", "5 s": the sending lasts one pause per frame.
std::string duration(int frames) {
    // Whole tenths of a second: at 2500 ms a frame, 3 frames give 75, printed as 7,5 s, and 4 give
    // 100, printed as 10 s.
    const long tenths = frames * display::kFramePause.count() / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text + " s";
}

}  // namespace

std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        // Room for two digits and the closing NUL.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!text.empty()) text += ' ';
        text += buf;
    }
    return text;
}

std::string framesText(int count) {
    return text::countText(count, "ramka", "ramki", "ramek");
}

std::string dryRunReport(const SendPlan& plan) {
    std::string out = "Próba: nic nie zostanie wysłane.\n";
    switch (plan.source) {
        case PlanSource::Duty:
            out += "Dzień: " + formatDay(plan.day) + " (" + plan.dayReason + ")\n";
            out += "Dyżur w mocy od " + formatDay(plan.dutyDate) + "\n";
            break;
        case PlanSource::OwnDutyOfMarker:
            out += "Dzień: " + formatDay(plan.day) + " (" + plan.dayReason + ")\n";
            out += "Dyżur w mocy od " + formatDay(plan.dutyDate) + ": DYŻUR WŁASNY, tekst z pliku " +
                   display::kOwnDutyFile + "\n";
            break;
        case PlanSource::OwnDuty:
            out += std::string("Tekst własnego dyżuru z pliku ") + display::kOwnDutyFile + "\n";
            break;
    }
    out += "Port: " + portName(plan) + "\n";

    int frames = 0;
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
        const std::string& line = plan.lines[i];
        out += "Linia " + std::to_string(i + 1) + ": ";
        if (line.empty()) {
            out += "(pusta, bez ramki)\n";
            continue;
        }
        ++frames;
        const auto number = static_cast<std::uint8_t>(plan.base + frames);
        const std::vector<std::uint8_t> frame = display::EncodeFrame(number, line);
        out += text::cp852ToUtf8(line) + "\n";
        out += "  na tablicy: " + boardText(frame) + "\n";
        out += "  ramka " + std::to_string(frames) + ": " + hexBytes(frame) + "\n";
    }
    out += "Do wysłania: " + framesText(frames) + ", około " + duration(frames) + ".\n";
    return out;
}

}  // namespace sender
