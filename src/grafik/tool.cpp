#include "grafik/tool.h"

#include <cerrno>

#include "grafik/exit_codes.h"
#include "pharmacies/pharmacy_list_file.h"
#include "roster/roster_file.h"
#include "shared/duty_day.h"
#include "shared/settings_file.h"
#include "sys/calendar_date.h"
#include "sys/directory.h"
#include "sys/fixed_file_name.h"
#include "sys/folder_path.h"
#include "sys/temporary_files.h"
#include "text/cp852.h"
#include "text/message_line.h"
#include "text/quoted.h"

namespace grafik {

namespace {

std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

// Who holds the data directory, as the lock file names it: one of the package's programs, or else one
// that cannot be told (a holder that could not write its name, a file of an older version).
std::string lockedReason(const std::string& holder) {
    constexpr std::string_view kNothingChanged = " (niczego nie zmieniono)";
    if (holder == "dyzury")
        return "program dyzury pracuje w tym katalogu; zamknij go i spróbuj ponownie" +
               std::string(kNothingChanged);
    const bool known = holder == "dyzury-grafik" || holder == "dyzury-wyslij";
    return (known ? "program " + holder : std::string("inny program pakietu")) +
           " pracuje w tym katalogu; spróbuj ponownie, gdy skończy" + std::string(kNothingChanged);
}

}  // namespace

std::string Tool::dataFile(std::string_view fixedName) const {
    return sys::fixedFilePath(fixedName, dataDir);
}

std::string Tool::rosterPath() const {
    if (rosterName) return sys::pathInFolder(dataDir, *rosterName);
    return dataFile(roster::kDefaultRosterFile);
}

int Tool::fail(const Failure& failure) const {
    err << kProgramName << ": " << text::afterProgramName(failure.reason) << "\n";
    return failure.exitCode;
}

std::optional<Failure> Tool::operatingMode(std::uint8_t& mode) const {
    const std::string path = dataFile(shared::kSettingsFile);
    const shared::SettingsRead settings = shared::ReadSettings(path);
    // A file that is there but cannot be read might set another mode than --tryb: nothing is guessed.
    if (settings.readError)
        return Failure{kExitUnreadable, "nie można odczytać pliku ustawień " + text::quoted(path) + ": " +
                                            utf8(settings.readError->reason)};
    const bool fileMode = settings.port != shared::kNoPort && settings.mode != shared::kModeNone;
    if (fileMode && modeOption && *modeOption != settings.mode)
        return Failure{kExitUsage, text::quoted(path) + " ustala tryb " + std::to_string(settings.mode) +
                                       ", a podano --tryb " + std::to_string(*modeOption)};
    if (fileMode) {
        mode = settings.mode;
        return std::nullopt;
    }
    if (modeOption) {
        mode = *modeOption;
        return std::nullopt;
    }
    const std::string why = settings.port == shared::kNoPort ? "brak pliku ustawień " + text::quoted(path)
                                                             : text::quoted(path) + " nie ustala trybu";
    return Failure{kExitNoMode,
                   why + "; podaj --tryb 2 (apteka na linię) albo --tryb 4 (apteka na dwie linie)"};
}

sys::Date Tool::dutyDayNow() const {
    const shared::SettingsRead settings = shared::ReadSettings(dataFile(shared::kSettingsFile));
    return shared::dutyDayAt(sys::clock().localTime(), settings.changeHour);
}

std::optional<Failure> Tool::loadRoster(roster::DutyCollection& duties, bool mayBeMissing) const {
    const std::string path = rosterPath();
    const roster::RosterReadResult read = roster::ReadRosterFile(path, duties);
    if (!read.opened) {
        if (mayBeMissing && read.error && read.error->code == ENOENT) return std::nullopt;
        const std::string why = read.error ? utf8(read.error->reason) : std::string("nieznany błąd");
        return Failure{kExitUnreadable,
                       "nie można odczytać pliku z dyżurami " + text::quoted(path) + ": " + why};
    }
    if (read.readFailed())
        return Failure{kExitUnreadable, "nie można odczytać pliku z dyżurami " + text::quoted(path) + ": " +
                                            utf8(read.error->reason)};
    if (read.damagedTail())
        return Failure{kExitDamagedRoster, "plik z dyżurami " + text::quoted(path) +
                                               " jest uszkodzony: " + std::to_string(read.tailBytes) +
                                               " B po ostatnim pełnym wpisie; niczego nie zmieniono"};
    return std::nullopt;
}

std::optional<Failure> Tool::loadPharmacies(pharmacies::PharmacyCollection& names) const {
    const std::string path = dataFile(pharmacies::kPharmacyListFile);
    pharmacies::PharmacyListLoad load = pharmacies::LoadPharmacyList(path);
    if (load.openFailed || load.error) {
        const std::string why = load.error ? utf8(load.error->reason) : std::string("brak pliku");
        return Failure{kExitUnreadable, "nie można odczytać listy aptek " + text::quoted(path) + ": " + why};
    }
    names = std::move(*load.names);
    return std::nullopt;
}

std::optional<Failure> Tool::lockDataDirectory(sys::DirectoryLock& held) const {
    sys::DirectoryLockAttempt attempt =
        sys::lockDirectory(sys::pathInFolder(dataDir, sys::kDirectoryLockFile));
    switch (attempt.outcome) {
        case sys::LockOutcome::Held:
            held = std::move(attempt.lock);
            // With the folder held no save is under way: temporary files there are of saves cut short.
            (void)sys::removeTemporaryFiles(dataDir);
            return std::nullopt;
        case sys::LockOutcome::Busy:
            return Failure{kExitLocked, lockedReason(attempt.holder)};
        case sys::LockOutcome::Unavailable:
        case sys::LockOutcome::NotAFile:
            break;
    }
    const std::string why = attempt.error ? utf8(attempt.error->reason) : std::string("nieznany błąd");
    return Failure{kExitWriteFailed,
                   "nie można założyć blokady katalogu danych (" + why + "); niczego nie zmieniono"};
}

std::optional<Failure> Tool::saveRoster(const roster::DutyCollection& duties) const {
    const std::string path = rosterPath();
    const sys::Status written = roster::WriteRosterFile(path, duties);
    if (!written)
        return Failure{kExitWriteFailed, "nie można zapisać pliku z dyżurami " + text::quoted(path) + ": " +
                                             utf8(written.error().reason) + "; plik pozostał bez zmian"};
    return std::nullopt;
}

std::optional<Failure> Tool::dateOption(std::string_view name, std::optional<sys::Date>& date) const {
    date.reset();
    const auto text = args.value(name);
    if (!text) return std::nullopt;
    date = sys::parseDate(*text);
    if (!date)
        return Failure{kExitUsage, "błędna data w " + std::string(name) + ": " + text::quoted(*text) +
                                       " (oczekiwano D.M.RRRR, DD.MM.RRRR albo RRRR-MM-DD)"};
    if (!sys::inDateRange(*date))
        return Failure{kExitUsage, std::string(name) + ": " + sys::dateOutOfRange(*date)};
    return std::nullopt;
}

}  // namespace grafik
