#include "shared/settings_file.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "sys/text_file.h"
#include "text/cp852.h"

namespace shared {

using namespace text::literals;

namespace {

constexpr std::string_view kPortKey = "Port";
constexpr std::string_view kModeKey = "Tryb";
constexpr std::string_view kCom1Device = "COM1=";
constexpr std::string_view kCom2Device = "COM2=";
constexpr std::string_view kPortLine = "Port COM=";
constexpr std::string_view kModeLine = "Tryb=";
constexpr std::size_t kKeyLength = 4;
constexpr std::string_view kChangeHourKey = "Zmiana dyżuru="_cp;
constexpr std::string_view kDutyHoursKey = "Godziny dyżuru="_cp;

// A device path is taken as it stands; a network address without the blanks around it.
std::optional<std::string> devicePath(std::string_view line, std::string_view key) {
    if (line.size() <= key.size() || !line.starts_with(key)) return std::nullopt;
    std::string_view device = line.substr(key.size());
    if (device.find("://") != std::string_view::npos) {
        device.remove_prefix(device.find_first_not_of(" \t"));
        device.remove_suffix(device.size() - 1 - device.find_last_not_of(" \t"));
    }
    return std::string(device);
}

bool isDeviceLine(std::string_view line) {
    return devicePath(line, kCom1Device) || devicePath(line, kCom2Device);
}

bool isDutyHoursLine(std::string_view line) {
    return line.starts_with(kChangeHourKey) || line.starts_with(kDutyHoursKey);
}

// Text the file cannot keep on one line: a line end, the end-of-file mark, or more than fits.
bool fitsOnALine(std::string_view text) {
    return text.size() <= kDutyHoursLength && text.find_first_of("\r\x1A") == std::string_view::npos;
}

}  // namespace

SettingsRead ReadSettings(const std::string& path) {
    SettingsRead settings;
    bool opened = false;
    auto lines = sys::readTextLines(path, &opened);
    // Whatever keeps the file from being read (missing, no access, a directory) means no settings.
    if (!lines) {
        if (lines.error().code != ENOENT) settings.readError = lines.error();
        return settings;
    }
    // Read as at least one line, so an empty file is one empty line: it names nothing.
    if (lines->empty()) lines->emplace_back();

    settings.port = 0;
    for (const std::string& line : *lines) {
        if (auto device = devicePath(line, kCom1Device)) settings.com1Device = std::move(device);
        if (auto device = devicePath(line, kCom2Device)) settings.com2Device = std::move(device);
        if (line.starts_with(kChangeHourKey)) {
            settings.changeHourValue = line.substr(kChangeHourKey.size());
            settings.changeHour = parseChangeHour(*settings.changeHourValue).value_or(kDefaultChangeHour);
        }
        if (line.starts_with(kDutyHoursKey)) settings.dutyHours = line.substr(kDutyHoursKey.size());
        if (line.size() < kKeyLength) continue;
        std::string_view key = std::string_view(line).substr(0, kKeyLength);
        char last = line.back();
        if (key == kPortKey) {
            if (last == '1') settings.port = 0;
            if (last == '2') settings.port = 1;
        } else if (key == kModeKey) {
            if (last == '2') settings.mode = kModeOneLine;
            if (last == '4') settings.mode = kModeTwoLines;
        }
    }
    return settings;
}

sys::Status WriteSettings(std::uint8_t port, std::uint8_t mode, const std::string& path) {
    if (port > 1 || (mode != kModeOneLine && mode != kModeTwoLines))
        return sys::Error{EINVAL, std::string("nieprawidłowe ustawienia portu lub trybu"_cp)};

    std::vector<std::string> lines;
    lines.push_back(std::string(kPortLine) + static_cast<char>('1' + port));
    lines.push_back(std::string(kModeLine) + static_cast<char>('0' + mode));
    // The device lines are the pharmacy's own port mapping, the duty hours its own setting; a rewrite must
    // not lose them.
    if (auto old = sys::readTextLines(path)) {
        for (auto& line : *old)
            if (isDeviceLine(line) || isDutyHoursLine(line)) lines.push_back(std::move(line));
    }
    return sys::writeTextLinesAtomic(path, lines);
}

sys::Status WriteDutyHours(ChangeHour change, std::string_view dutyHours, const std::string& path) {
    if (!parseChangeHour(changeHourText(change)) || !fitsOnALine(dutyHours))
        return sys::Error{EINVAL, std::string("nieprawidłowe godziny dyżuru"_cp)};
    auto old = sys::readTextLines(path);
    if (!old && old.error().code != ENOENT) return old.error();
    const std::string changeLine = std::string(kChangeHourKey) + changeHourText(change);
    const std::string hoursLine =
        dutyHours.empty() ? std::string() : std::string(kDutyHoursKey) + std::string(dutyHours);
    bool changePlaced = false;
    bool hoursPlaced = dutyHours.empty();
    std::vector<std::string> lines;
    if (old) {
        for (auto& line : *old) {
            if (line.starts_with(kChangeHourKey)) {
                if (!changePlaced) lines.push_back(changeLine);
                changePlaced = true;
            } else if (line.starts_with(kDutyHoursKey)) {
                if (!hoursPlaced) lines.push_back(hoursLine);
                hoursPlaced = true;
            } else {
                lines.push_back(std::move(line));
            }
        }
    }
    if (!changePlaced) lines.push_back(changeLine);
    if (!hoursPlaced) lines.push_back(hoursLine);
    return sys::writeTextLinesAtomic(path, lines);
}

}  // namespace shared
