#include "schedule/change_text.h"

#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"

namespace schedule {

using namespace text::literals;

PluralForm pluralForm(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    if (count == 1) return PluralForm::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
    return PluralForm::Many;
}

std::string dutiesText(std::size_t count) {
    std::string out = std::to_string(count);
    switch (pluralForm(count)) {
        case PluralForm::One:
            out += " dyżur"_cp;
            break;
        case PluralForm::Few:
            out += " dyżury"_cp;
            break;
        case PluralForm::Many:
            out += " dyżurów"_cp;
            break;
    }
    return out;
}

std::string dutyStartText(const roster::DutyRecord& duty) {
    return sys::formatDate(toDate(duty.date()));
}

std::string dutyLinesText(const roster::DutyRecord& duty) {
    std::string out;
    for (std::size_t i = 0; i < roster::kLineCount; ++i) {
        std::string_view line = duty.line(i).text();
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (line.empty()) continue;
        if (!out.empty()) out += " | ";
        out += line;
    }
    return out;
}

namespace {

// The preview of count duties, the first and the last of them given when there are any.
std::string previewOf(std::size_t count, const roster::DutyRecord* first, const roster::DutyRecord* last,
                      const RosterChanges& changes, std::size_t cutNames, std::size_t lineLimit) {
    std::string out;
    switch (pluralForm(count)) {
        case PluralForm::Few:
            out = "Powstaną "_cp;
            break;
        default:
            out = "Powstanie "_cp;
            break;
    }
    out += dutiesText(count);
    if (first && last) {
        out += " od "_cp;
        out += dutyStartText(*first);
        out += " do "_cp;
        out += dutyStartText(*last);
    }
    const std::size_t conflicts = changes.conflicts.size();
    if (conflicts > 0) {
        out += "; " + std::to_string(conflicts);
        switch (pluralForm(conflicts)) {
            case PluralForm::One:
                out += " zastąpi istniejący"_cp;
                break;
            case PluralForm::Few:
                out += " zastąpią istniejące"_cp;
                break;
            case PluralForm::Many:
                out += " zastąpi istniejące"_cp;
                break;
        }
    }
    if (changes.same > 0) {
        out += "; " + std::to_string(changes.same);
        out += " bez zmian"_cp;
    }
    if (cutNames > 0) {
        out += "; nazwy dłuższe niż "_cp;
        out += std::to_string(lineLimit);
        out += " znaków skrócone: "_cp;
        out += std::to_string(cutNames);
    }
    return out;
}

}  // namespace

std::string previewLine(const std::vector<roster::DutyRecord>& duties, const RosterChanges& changes,
                        std::size_t cutNames, std::size_t lineLimit) {
    if (duties.empty()) return previewOf(0, nullptr, nullptr, changes, cutNames, lineLimit);
    return previewOf(duties.size(), &duties.front(), &duties.back(), changes, cutNames, lineLimit);
}

std::string previewLine(const roster::DutyCollection& duties, const RosterChanges& changes,
                        std::size_t cutNames, std::size_t lineLimit) {
    if (duties.empty()) return previewOf(0, nullptr, nullptr, changes, cutNames, lineLimit);
    const roster::DutyRecord first = duties.record(0);
    const roster::DutyRecord last = duties.record(duties.count() - 1);
    return previewOf(duties.count(), &first, &last, changes, cutNames, lineLimit);
}

}  // namespace schedule
