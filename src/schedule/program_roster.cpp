#include "schedule/program_roster.h"

#include <algorithm>

#include "schedule/change_text.h"
#include "shared/commands.h"
#include "text/cp852.h"
#include "text/plural.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/message_box.h"

namespace schedule {

using namespace text::literals;

namespace {

constexpr std::size_t kConflictDatesShown = 2;

}  // namespace

roster::RosterViewer* programRoster() {
    return dynamic_cast<roster::RosterViewer*>(
        tv::message(tv::desktop(), tv::evBroadcast, cmFindRoster, nullptr));
}

ConflictChoice askAboutConflicts(const RosterChanges& changes) {
    const std::size_t count = changes.conflicts.size();
    if (count == 0) return ConflictChoice::KeepExisting;
    std::string question = dutiesText(count);
    question +=
        text::pluralWord(static_cast<long long>(count), " tych samych dni ma inne linie: "_cp,
                         " tych samych dni mają inne linie: "_cp, " tych samych dni ma inne linie: "_cp);
    // The box has room for the first few dates; the preview and the roster list show the rest.
    for (std::size_t i = 0; i < count && i < kConflictDatesShown; ++i) {
        if (i) question += ", ";
        roster::DutyRecord duty;
        duty.setDate(changes.conflicts[i].date);
        question += dutyStartText(duty);
    }
    if (count > kConflictDatesShown) question += " i inne";
    question += ". Zastąpić? (Nie: dodaj tylko nowe)"_cp;
    switch (tv::messageBox(question, tv::mfConfirmation | tv::mfYesNoCancel)) {
        case tv::cmYes:
            return ConflictChoice::Replace;
        case tv::cmNo:
            return ConflictChoice::KeepExisting;
        default:
            return ConflictChoice::Cancel;
    }
}

roster::MergeResult storeInProgramRoster(roster::RosterViewer& list, const roster::DutyCollection& duties,
                                         bool replace) {
    roster::DutyCollection::Batch batch(list.Duties);
    addArriving(batch, list.Duties, duties);
    const roster::MergeResult result = list.StoreDuties(
        std::move(batch), replace ? roster::SameDate::Replace : roster::SameDate::KeepExisting);
    list.SelectDutyInForce();
    return result;
}

std::string storedText(const roster::MergeResult& result) {
    std::string text(std::string_view("Dodano "_cp));
    text += dutiesText(result.inserted);
    text += ", zastąpiono "_cp;
    text += std::to_string(result.replaced);
    text += ".";
    return text;
}

}  // namespace schedule
