#include "sender/send_plan.h"

#include "display/own_duty_text.h"
#include "pharmacies/own_duty_marker.h"
#include "roster/duty_collection.h"
#include "roster/roster_file.h"
#include "sender/day_argument.h"
#include "sender/exit_codes.h"
#include "shared/duty_day.h"
#include "shared/settings_file.h"
#include "sys/fixed_file_name.h"
#include "sys/folder_path.h"
#include "sys/port/com_devices.h"
#include "sys/port/network_address.h"
#include "text/cp852.h"
#include "text/plural.h"

namespace sender {

namespace {

std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

bool anyLine(const display::SendLinesText& lines) {
    for (const auto& line : lines)
        if (!line.empty()) return true;
    return false;
}

// The own-duty text into the plan, or why it cannot be had.
std::optional<Failure> takeOwnDutyText(const Options& options, SendPlan& plan) {
    const std::string path = dataFile(options, display::kOwnDutyFile);
    auto text = display::ReadOwnDutyText(path);
    if (!text)
        return Failure{kExitUnreadable,
                       "nie można odczytać pliku " + path + ": " + utf8(text.error().reason)};
    for (std::size_t i = 0; i < display::kSendLineCount; ++i) plan.lines[i] = text->lines[i];
    plan.base = display::kOwnDutyBase;
    // The program sends nothing for a missing or empty file; unattended, that must not pass for a sending.
    if (!anyLine(plan.lines))
        return Failure{kExitNothingToSend,
                       "tekst własnego dyżuru jest pusty albo brak pliku " + path + "; nic nie wysłano"};
    return std::nullopt;
}

// "3:07".
std::string clockText(const sys::LocalTime& now) {
    return shared::changeHourText({now.hour, now.minute});
}

// The day whose duty is in force, and why it is that day.
void chooseDay(const Options& options, const sys::LocalTime& now, shared::ChangeHour change, SendPlan& plan) {
    if (options.day) {
        plan.day = *options.day;
        plan.dayReason = "podany w --dzien";
        return;
    }
    plan.day = shared::dutyDayAt(now, change);
    const std::string said = "teraz " + formatDay(now.date) + " " + clockText(now);
    const std::string hour = shared::changeHourText(change);
    plan.dayReason = plan.day == now.date
                         ? said + ", po zmianie dyżuru o " + hour
                         : said + ", przed zmianą dyżuru o " + hour + ": w mocy jest dyżur poprzedniego dnia";
}

}  // namespace

std::string dataFile(const Options& options, std::string_view name) {
    // The files may come from a DOS disk, upper-case.
    return sys::fixedFilePath(name, options.dataDir);
}

std::string portName(const SendPlan& plan) {
    return "COM" + std::to_string(plan.port + 1) + " (" + plan.device + ")";
}

std::variant<SendPlan, Failure> makeSendPlan(const Options& options, const sys::LocalTime& now) {
    SendPlan plan;

    const std::string settingsPath = dataFile(options, shared::kSettingsFile);
    const shared::SettingsRead settings = shared::ReadSettings(settingsPath);
    if (settings.readError)
        return Failure{kExitNoSettings, "nie można odczytać pliku ustawień " + settingsPath + ": " +
                                            utf8(settings.readError->reason)};
    if (settings.port == shared::kNoPort)
        return Failure{kExitNoSettings,
                       "brak pliku ustawień " + settingsPath + "; uruchom dyzury i wybierz port"};
    plan.port = settings.port;
    if (settings.changeHourValue && !shared::parseChangeHour(*settings.changeHourValue))
        plan.warnings.push_back(
            "uwaga: " + settingsPath + ": Zmiana dyżuru=" + utf8(*settings.changeHourValue) +
            " nie jest godziną (G:MM); przyjęto " + shared::changeHourText(shared::kDefaultChangeHour));
    chooseDay(options, now, settings.changeHour, plan);
    const sys::Date day = plan.day;
    const auto& named = plan.port == 0 ? settings.com1Device : settings.com2Device;
    plan.device = named ? *named : sys::serialDevice(plan.port);
    // A relative device is meant from the data directory, where the program itself runs.
    if (!plan.device.empty() && plan.device.front() != '/' && !sys::isNetworkSetting(plan.device) &&
        !options.dataDir.empty())
        plan.device = sys::pathInFolder(options.dataDir, plan.device);

    if (options.ownDuty) {
        plan.source = PlanSource::OwnDuty;
        if (auto failure = takeOwnDutyText(options, plan)) return *failure;
        return plan;
    }

    const std::string rosterPath = dataFile(options, roster::kDefaultRosterFile);
    roster::DutyCollection duties;
    const roster::RosterReadResult read = roster::ReadRosterFile(rosterPath, duties);
    if (!read.opened || read.readFailed()) {
        std::string why = read.error ? utf8(read.error->reason) : std::string("nieznany błąd");
        return Failure{kExitUnreadable, "nie można odczytać pliku z dyżurami " + rosterPath + ": " + why};
    }
    // The program keeps the complete records of such a file and warns; nobody is there to read a warning
    // here, and a cut file may have lost the very duty that should be in force.
    if (read.damagedTail())
        return Failure{
            kExitDamagedRoster,
            "plik z dyżurami " + rosterPath + " jest uszkodzony: " + std::to_string(read.tailBytes) +
                " B po ostatnim pełnym wpisie (" +
                text::countText(static_cast<long long>(read.recordsRead), "wpis", "wpisy", "wpisów") +
                " po 176 B); nic nie wysłano"};

    plan.rosterEnd = schedule::rosterEndOn(duties, day);
    // After the roster's end the board keeps its last duty, as the button would send it: it is still sent,
    // and the run says the roster has ended.
    const auto inForce = roster::DutyInForce(duties, day);
    if (!inForce) {
        std::string why = duties.count() == 0 ? "lista dyżurów jest pusta"
                                              : "pierwszy dyżur zaczyna się " + formatDay(duties.dateAt(0));
        return Failure{kExitNothingToSend, "brak dyżuru w mocy w dniu " + formatDay(day) + " (" + why + ")"};
    }
    const roster::DutyRecord duty = duties.at(*inForce)->withLinesCut();
    plan.dutyDate = duty.date();
    // The WYŚLIJ button sends nothing for a date with a zero in it.
    if (!duty.date().complete())
        return Failure{kExitNothingToSend,
                       "dyżur w mocy ma niepełną datę " + formatDay(plan.dutyDate) + "; nic nie wysłano"};

    if (pharmacies::isOwnDutyMarker(duty.Line1.text())) {
        plan.source = PlanSource::OwnDutyOfMarker;
        if (auto failure = takeOwnDutyText(options, plan)) return *failure;
        return plan;
    }
    // Sent as stored: the duty's lines are not upper-cased.
    for (std::size_t i = 0; i < display::kSendLineCount; ++i)
        plan.lines[i] = std::string(duty.line(i).text());
    plan.base = display::kDutyBase;
    if (!anyLine(plan.lines))
        return Failure{kExitNothingToSend,
                       "dyżur w mocy od " + formatDay(plan.dutyDate) + " nie ma żadnej linii do wysłania"};
    return plan;
}

}  // namespace sender
