#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "grafik/arguments.h"
#include "pharmacies/pharmacy_collection.h"
#include "roster/duty_collection.h"
#include "sys/clock.h"
#include "sys/directory_lock.h"

namespace grafik {

inline constexpr std::string_view kProgramName = "dyzury-grafik";

// Why a subcommand stops: its exit code and a one-line reason in UTF-8.
struct Failure {
    int exitCode = 0;
    std::string reason;
};

// What a subcommand works with: the data directory and the options common to all subcommands, its own
// arguments, and where it prints.
class Tool {
  public:
    Tool(std::ostream& output, std::ostream& errors) : out(output), err(errors) {}

    std::string dataDir;                     // -C; empty: the current directory
    std::optional<std::string> rosterName;   // --plik; none: dyzury.dyz found whatever its letter case
    std::optional<std::uint8_t> modeOption;  // --tryb
    Arguments args;
    std::ostream& out;
    std::ostream& err;

    // A file the program knows by a fixed name, found in the data directory whatever its letter case.
    std::string dataFile(std::string_view fixedName) const;
    std::string rosterPath() const;

    // Prints the reason and gives the exit code back.
    int fail(const Failure& failure) const;

    // The operating mode: from apteka.ini, or from --tryb when there is no settings file (or it sets no
    // mode). A --tryb that contradicts the file is refused.
    std::optional<Failure> operatingMode(std::uint8_t& mode) const;
    // The day whose duty is in force now: before the change hour of apteka.ini (8:00 without one) the
    // previous day's.
    sys::Date dutyDayNow() const;

    // Reads the roster. A missing file is an empty roster only when mayBeMissing (a roster being made);
    // a file that exists but cannot be read, or is damaged, is a failure and is never overwritten.
    std::optional<Failure> loadRoster(roster::DutyCollection& duties, bool mayBeMissing) const;

    std::optional<Failure> loadPharmacies(pharmacies::PharmacyCollection& names) const;

    // Holds the data directory's lock, as the program does for its whole run, so the roster is never
    // written while the program works in that directory, nor the program started in the middle of a write.
    std::optional<Failure> lockDataDirectory(sys::DirectoryLock& held) const;

    // Replaces the roster atomically: the old file stays as it was when anything fails.
    std::optional<Failure> saveRoster(const roster::DutyCollection& duties) const;

    // A date option (D.M.RRRR, DD.MM.RRRR or RRRR-MM-DD); none when it was not given.
    std::optional<Failure> dateOption(std::string_view name, std::optional<sys::Date>& date) const;
};

using RunFunction = int (*)(Tool&);

// One subcommand: its name, its line of the usage text, its options, how many other arguments it takes.
struct Subcommand {
    std::string_view name;
    std::string_view usage;  // UTF-8, one or more lines, each starting with the program's name
    std::span<const AcceptedOption> options;
    std::size_t minPositional = 0;
    std::size_t maxPositional = 0;
    RunFunction run = nullptr;
};

// Every subcommand of the tool, in the order the usage text lists them.
std::span<const Subcommand> subcommands();

}  // namespace grafik
