#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "grafik/texts.h"
#include "pharmacies/own_duty_marker.h"
#include "schedule/change_text.h"
#include "schedule/roster_changes.h"
#include "schedule/rotation.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"
#include "text/plural.h"
#include "text/quoted.h"

namespace grafik {

namespace {

// 7320 days: twenty years counted as if each were a leap year, so no duty of up to 20 years is
// refused.
constexpr long long kMaxDaysOption = 20 * 366;

std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

std::optional<Failure> numberOption(const Tool& tool, std::string_view name, long long& value) {
    const auto given = tool.args.value(name);
    if (!given) return std::nullopt;
    const char* begin = given->data();
    const char* end = begin + given->size();
    long long parsed = 0;
    const auto [at, ec] = std::from_chars(begin, end, parsed);
    if (given->empty() || ec != std::errc() || at != end)
        return Failure{kExitUsage, std::string(name) + " wymaga liczby, nie " + text::quoted(*given)};
    value = parsed;
    return std::nullopt;
}

// search wants somewhere to put the position; only whether the name was found matters here.
bool onList(const pharmacies::PharmacyCollection& list, const std::string& name) {
    std::size_t index = 0;
    return list.search(name, index);
}

// A name of --apteki or --start as the list holds it, or why it cannot be one.
std::optional<Failure> listedName(const pharmacies::PharmacyCollection& list, std::string_view typed,
                                  std::string_view option, std::string& name) {
    auto converted = typedName(typed);
    if (!converted)
        return Failure{kExitUsage, std::string(option) + ": nazwa " + text::quoted(typed) +
                                       " ma znak spoza strony kodowej 852"};
    name = std::move(*converted);
    if (!pharmacies::isOwnDutyMarker(name) && !onList(list, name))
        return Failure{kExitUsage, "apteki " + text::quoted(utf8(name)) + " nie ma na liście aptek"};
    return std::nullopt;
}

// The pharmacies of the rotation: those of --apteki in their order, or else the list in its order
// without the own-duty marker and nameless entries.
std::optional<Failure> chosenPharmacies(const Tool& tool, const pharmacies::PharmacyCollection& list,
                                        std::vector<std::string>& chosen) {
    const auto typed = tool.args.value("--apteki");
    if (!typed) {
        for (std::size_t i = 0; i < list.count(); ++i) {
            const pharmacies::Name name = list.at(i);
            if (name && !pharmacies::isOwnDutyMarker(*name)) chosen.emplace_back(*name);
        }
        return std::nullopt;
    }
    std::string_view rest = *typed;
    while (true) {
        const std::size_t cut = rest.find(';');
        std::string_view item = rest.substr(0, cut);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (item.empty())
            return Failure{kExitUsage, "pusta nazwa apteki w --apteki: " + text::quoted(*typed)};
        std::string name;
        if (auto failure = listedName(list, item, "--apteki", name)) return failure;
        if (std::find(chosen.begin(), chosen.end(), name) != chosen.end())
            return Failure{kExitUsage, "--apteki: apteka " + text::quoted(utf8(name)) + " podana dwa razy"};
        chosen.push_back(std::move(name));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return std::nullopt;
}

std::optional<Failure> buildRotation(const Tool& tool, std::uint8_t mode, schedule::Rotation& rotation) {
    rotation.mode = mode;
    std::optional<sys::Date> from, to;
    if (auto failure = rangeOptions(tool, from, to)) return failure;
    if (!from || !to) return Failure{kExitUsage, "rotacja wymaga --od i --do"};
    rotation.first = *from;
    rotation.last = *to;
    long long every = 1, per = 1;
    if (auto failure = numberOption(tool, "--co", every)) return failure;
    if (auto failure = numberOption(tool, "--po", per)) return failure;
    if (every < 1) return Failure{kExitUsage, "--co: dyżur musi trwać co najmniej 1 dzień"};
    // Longer than any period a rotation may cover; the number stays far from int's limits.
    if (every > kMaxDaysOption) return Failure{kExitUsage, "--co: dyżur nie może trwać dłużej niż 20 lat"};
    if (per < 1 || per > 4) return Failure{kExitUsage, "--po: na dyżur przypada od 1 do 4 aptek"};
    rotation.daysPerDuty = static_cast<int>(every);
    rotation.perDuty = static_cast<std::size_t>(per);
    if (const auto days = tool.args.value("--dni");
        days && !schedule::rotationDaysFromWord(*days, rotation.days))
        return Failure{kExitUsage,
                       "--dni przyjmuje wszystkie, robocze albo wolne, nie " + text::quoted(*days)};

    pharmacies::PharmacyCollection list;
    if (auto failure = tool.loadPharmacies(list)) return failure;
    if (auto failure = chosenPharmacies(tool, list, rotation.pharmacies)) return failure;
    if (const auto start = tool.args.value("--start")) {
        std::string name;
        if (auto failure = listedName(list, *start, "--start", name)) return failure;
        const auto it = std::find(rotation.pharmacies.begin(), rotation.pharmacies.end(), name);
        if (it == rotation.pharmacies.end())
            return Failure{kExitUsage,
                           "--start: apteki " + text::quoted(utf8(name)) + " nie ma wśród aptek rotacji"};
        rotation.start = static_cast<std::size_t>(it - rotation.pharmacies.begin());
    }
    return std::nullopt;
}

std::string conflictsReason(std::size_t count) {
    const std::string_view verb =
        text::pluralWord(static_cast<long long>(count), " różni się", " różnią się", " różni się");
    return utf8(schedule::dutiesText(count)) + " tych samych dni" + std::string(verb) +
           " od listy; podaj --zastap, by zastąpić (niczego nie zmieniono)";
}

}  // namespace

// What putting duties into the roster will do, printed; then, unless it is a trial, done and saved.
int putDuties(Tool& tool, const roster::DutyCollection& duties, std::size_t cutNames, std::size_t lineLimit,
              const AlsoSave& alsoSave) {
    const bool trial = tool.args.has("--proba");
    const bool replace = tool.args.has("--zastap");
    sys::DirectoryLock lock;
    if (!trial)
        if (auto failure = tool.lockDataDirectory(lock)) return tool.fail(*failure);
    roster::DutyCollection roster;
    if (auto failure = tool.loadRoster(roster, true)) return tool.fail(*failure);

    const schedule::RosterChanges changes = schedule::compareWithRoster(roster, duties);
    for (const schedule::Conflict& c : changes.conflicts) {
        const roster::DutyRecord existing = roster.record(c.existing);
        tool.out << (replace ? "zastąpi " : "różni się ") << utf8(schedule::dutyStartText(existing)) << ": "
                 << utf8(schedule::dutyLinesText(existing)) << " -> "
                 << utf8(schedule::dutyLinesText(duties.record(c.arriving))) << "\n";
    }
    if (trial) {
        for (std::size_t i = 0; i < duties.count(); ++i) {
            const roster::DutyRecord d = duties.record(i);
            std::size_t index = 0;
            if (!roster.searchDate(d.date(), index))
                tool.out << "nowy " << utf8(schedule::dutyStartText(d)) << ": "
                         << utf8(schedule::dutyLinesText(d)) << "\n";
        }
    }
    tool.out << utf8(schedule::previewLine(duties, changes, cutNames, lineLimit)) << ".\n";
    if (!changes.conflicts.empty() && !replace)
        return tool.fail({kExitConflicts, conflictsReason(changes.conflicts.size())});
    const auto saveTheRest = [&](bool asTrial) {
        if (!alsoSave) return kExitOk;
        const std::optional<Failure> failure = alsoSave(asTrial);
        return failure ? tool.fail(*failure) : kExitOk;
    };
    if (trial) {
        if (const int code = saveTheRest(true); code != kExitOk) return code;
        tool.out << "Próba: niczego nie zapisano.\n";
        return kExitOk;
    }
    if (!changes.anyChange(replace)) {
        tool.out << "Lista dyżurów bez zmian.\n";
        return saveTheRest(false);
    }
    const roster::MergeResult merged = schedule::putIntoRoster(roster, duties, replace);
    if (auto failure = tool.saveRoster(roster)) return tool.fail(*failure);
    tool.out << "Zapisano " << text::quoted(tool.rosterPath()) << ": dodano " << merged.inserted
             << ", zastąpiono " << merged.replaced << ".\n";
    return saveTheRest(false);
}

int runRotation(Tool& tool) {
    std::uint8_t mode = 0;
    if (auto failure = tool.operatingMode(mode)) return tool.fail(*failure);
    schedule::Rotation rotation;
    if (auto failure = buildRotation(tool, mode, rotation)) return tool.fail(*failure);
    auto made = schedule::makeRotation(rotation);
    // A period without a day of the kind asked for is a wrong request, as a date that cannot be is.
    if (!made && made.error().code == schedule::kNoRotationDay)
        return tool.fail({kExitUsage, utf8(made.error().reason) + "; niczego nie zmieniono"});
    if (!made) return tool.fail({kExitBadInput, utf8(made.error().reason)});
    const std::size_t limit = mode == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;
    return putDuties(tool, made->duties, made->cutNames.size(), limit);
}

}  // namespace grafik
