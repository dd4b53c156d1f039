#include "schedule/change_text.h"

#include "schedule/duty_periods.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"
#include "text/plural.h"

namespace schedule {

using namespace text::literals;

std::string dutiesText(std::size_t count) {
    return text::countText(static_cast<long long>(count), "dyżur"_cp, "dyżury"_cp, "dyżurów"_cp);
}

std::string dutyStartText(const roster::DutyRecord& duty) {
    return sys::formatDate(toDate(duty.date()));
}

std::string dutyLinesText(const roster::DutyRecord& duty) {
    std::string out;
    for (std::size_t i = 0; i < roster::kLineCount; ++i) {
        std::string_view line = duty.line(i).text();
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        // A line blank after trimming is skipped before the separator is added, so no empty gap
        // appears between bars.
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
    const auto n = static_cast<long long>(count);
    std::string out(text::pluralWord(n, "Powstanie "_cp, "Powstaną "_cp, "Powstanie "_cp));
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
        out += text::pluralWord(static_cast<long long>(conflicts), " zastąpi istniejący"_cp,
                                " zastąpią istniejące"_cp, " zastąpi istniejące"_cp);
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

std::string previewLine(const roster::DutyCollection& duties, const RosterChanges& changes,
                        std::size_t cutNames, std::size_t lineLimit) {
    if (duties.empty()) return previewOf(0, nullptr, nullptr, changes, cutNames, lineLimit);
    const roster::DutyRecord first = duties.record(0);
    const roster::DutyRecord last = duties.record(duties.count() - 1);
    return previewOf(duties.count(), &first, &last, changes, cutNames, lineLimit);
}

}  // namespace schedule
