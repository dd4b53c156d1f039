#include "roster/roster_viewer.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "roster/date_input_line.h"
#include "roster/date_text.h"
#include "roster/recovery_file.h"
#include "roster/roster_file.h"
#include "roster/roster_file_dialog.h"
#include "shared/commands.h"
#include "shared/duty_day.h"
#include "shared/program_state.h"
#include "sys/clock.h"
#include "sys/file_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace roster {

using namespace text::literals;

namespace {

constexpr std::string_view kDefaultUnreadable = "Nie mogę odczytać pliku z dyżurami"_cp;
constexpr std::string_view kEmptySave = "Nie mogę zapisać pustej listy"_cp;
constexpr std::string_view kSaveQuestion = "Czy zapisać listę"_cp;
constexpr std::string_view kCannotOpen = "Nie można otworzyć pliku "_cp;
constexpr std::string_view kReadError = "Błąd odczytu pliku "_cp;
constexpr std::string_view kCannotWrite = "Nie można zapisać pliku "_cp;
constexpr std::string_view kDamagedHead = "Koniec pliku "_cp;
constexpr std::string_view kDamagedTail = " jest uszkodzony: wczytano tylko pełne dyżury."_cp;
constexpr std::string_view kRecoveryFailed = "Nie można zapisać pliku odzysku z niezapisanymi dyżurami: "_cp;

// The question before a duty is replaced or deleted.
constexpr std::string_view kConfirmTitle = "Potwierdzenie"_cp;
constexpr std::string_view kReplacePrompt = "Czy chcesz zamienić dyżur:"_cp;
constexpr std::string_view kDeletePrompt = "Czy chcesz usunąć dyżur:"_cp;
const tv::Rect kConfirmBounds(19, 7, 51, 16);
const tv::Rect kConfirmPromptBounds(4, 2, 30, 3);
const tv::Rect kConfirmDateBounds(10, 4, 22, 5);
constexpr int kConfirmDateLength = 10;
const tv::Rect kConfirmNoBounds(16, 6, 24, 8);
const tv::Rect kConfirmYesBounds(6, 6, 14, 8);

// Only "Tak" confirms; "Nie", Esc and the close mark decline.
bool confirmDuty(std::string_view prompt, const DutyDate& date) {
    tv::Dialog dialog(kConfirmBounds, kConfirmTitle);
    dialog.insert(std::make_unique<tv::StaticText>(kConfirmPromptBounds, prompt));
    // Shown only: the user may edit it, but it is never read back.
    auto* line = dialog.insert(std::make_unique<DateInputLine>(kConfirmDateBounds, kConfirmDateLength));
    line->setData(&date);
    dialog.insert(std::make_unique<tv::Button>(kConfirmNoBounds, "Nie", tv::cmCancel, tv::bfNormal));
    dialog.insert(std::make_unique<tv::Button>(kConfirmYesBounds, "Tak", tv::cmOK, tv::bfDefault));
    return tv::execOnDesktop(dialog) == tv::cmOK;
}

struct ChosenFile {
    bool confirmed = false;
    std::string name;  // empty when the dialog named no usable file
};

ChosenFile chooseFile(bool saving) {
    RosterFileDialog dialog(kRosterFileDialogBounds, saving);
    ChosenFile chosen;
    chosen.confirmed = tv::execOnDesktop(dialog) == tv::cmOK;
    if (chosen.confirmed && FileEntryUsable) chosen.name = dialog.NameLine->fileName();
    return chosen;
}

}  // namespace

RosterViewer::RosterViewer(const tv::Rect& bounds, int aNumCols, tv::ScrollBar* aVScrollBar)
    : tv::ListViewer(bounds, aNumCols, nullptr, aVScrollBar) {
    setRange(0);
}

const tv::Palette& RosterViewer::getPalette() const {
    // active rows, inactive rows, focused row, selected row, divider: entries of the window's palette
    static const tv::Palette p{2, 1, 7, 7, 6};
    return p;
}

std::string RosterViewer::getText(int item, int) {
    if (item < 0 || static_cast<std::size_t>(item) >= Duties.count()) return {};
    return FormatDutyDate(Duties.dateAt(static_cast<std::size_t>(item)));
}

void RosterViewer::focusItem(int item) {
    tv::ListViewer::focusItem(item);
    if (item < 0 || static_cast<std::size_t>(item) >= Duties.count()) return;
    CurrentDuty = Duties.at(static_cast<std::size_t>(item))->withLinesCut();
    tv::message(tv::desktop(), tv::evBroadcast, cmDutyFocused, nullptr);
}

void RosterViewer::handleEvent(tv::Event& event) {
    tv::ListViewer::handleEvent(event);
    if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbDel) {
        // The same deletion as the menu's; the key goes on unhandled.
        tv::message(tv::desktop(), tv::evBroadcast, cmDeleteDuty, nullptr);
        return;
    }
    if (event.what != tv::evBroadcast) return;
    if (event.message.command == cmFindRoster) {
        // Answered by handling it: tv::message returns this list.
        clearEvent(event);
        return;
    }
    // The roster commands stay unmarked when carried out, so other views hear them too.
    switch (event.message.command) {
        case cmStoreDuty:
            StoreDuty();
            break;
        case cmOpenRoster:
            LoadChosenRoster();
            break;
        case cmLoadDefaultRoster:
            LoadDefaultRoster();
            break;
        case cmSaveRoster:
            (void)SaveRoster();
            break;
        case cmDeleteDuty:
            DeleteFocusedDuty();
            break;
        case cmNewRoster:
            ClearRoster();
            break;
        case cmExit:
            ConfirmExit();
            break;
        case cmSaveRecovery:
            SaveRecovery();
            break;
        default:
            break;
    }
}

void RosterViewer::rosterChanged() {
    setRange(static_cast<int>(Duties.count()));
    drawView();
}

void RosterViewer::StoreDuty() {
    auto record = std::make_unique<DutyRecord>(CurrentDuty.withLinesCut());
    std::size_t index = 0;
    if (Duties.searchDate(record->date(), index)) {
        if (!confirmDuty(kReplacePrompt, record->date())) return;
        // The list's own move: the duty stored is already the current one.
        tv::ListViewer::focusItem(static_cast<int>(index));
        Duties.removeAt(index);
        (void)Duties.insert(std::move(record));
        rosterChanged();
    } else {
        (void)Duties.insert(std::move(record));
        // The range first, so the scroll bar can take the new row before the focus goes there.
        rosterChanged();
        tv::ListViewer::focusItem(static_cast<int>(index));
    }
    Modified = true;
}

MergeResult RosterViewer::StoreDuties(DutyCollection::Batch&& duties, SameDate rule) {
    const MergeResult result = Duties.merge(std::move(duties), rule);
    if (result.changed()) {
        rosterChanged();
        Modified = true;
    }
    return result;
}

void RosterViewer::DeleteFocusedDuty() {
    if (Duties.empty()) return;
    const auto row = static_cast<std::size_t>(focused);
    if (row >= Duties.count()) return;
    if (!confirmDuty(kDeletePrompt, Duties.dateAt(row))) return;
    Duties.removeAt(row);
    rosterChanged();
    Modified = true;
}

bool RosterViewer::reportRead(const RosterReadResult& read, const std::string& name, bool defaultFile,
                              bool wasEmpty) {
    if (!read.opened) {
        // A new folder has no roster yet: nothing to report.
        if (defaultFile && shared::NewDataFolder && read.error && read.error->code == ENOENT) return false;
        if (defaultFile)
            tv::errorBox(kDefaultUnreadable);
        else
            tv::errorBox(std::string(kCannotOpen) + sys::shownFileName(name) + ": " +
                         (read.error ? read.error->reason : std::string()));
        return false;
    }
    if (read.readFailed()) {
        // Nothing of the file was merged: the roster and its mark stay as they were.
        tv::errorBox(std::string(kReadError) + sys::shownFileName(name) + ": " + read.error->reason);
        return true;
    }
    rosterChanged();
    // Only a roster loaded into an empty one is what a file holds; merged into duties already there,
    // the result is in no file.
    if (wasEmpty)
        Modified = false;
    else if (read.recordsInserted > 0)
        Modified = true;
    if (read.damagedTail())
        tv::errorBox(std::string(kDamagedHead) + sys::shownFileName(name) + std::string(kDamagedTail));
    return true;
}

void RosterViewer::LoadDefaultRoster() {
    const bool wasEmpty = Duties.empty();
    std::string name;
    const RosterReadResult read = ReadDefaultRosterFile(Duties, name);
    if (!reportRead(read, name, true, wasEmpty)) return;
    SelectDutyInForce();
}

void RosterViewer::LoadChosenRoster() {
    const ChosenFile chosen = chooseFile(false);
    if (!chosen.name.empty()) {
        const bool wasEmpty = Duties.empty();
        (void)reportRead(ReadRosterFile(chosen.name, Duties), chosen.name, false, wasEmpty);
    }
    SelectDutyInForce();
}

SaveOutcome RosterViewer::SaveRoster() {
    if (Duties.empty()) {
        tv::errorBox(kEmptySave);
        DutyApp.QuitConfirmed = false;
        return SaveOutcome::Refused;
    }
    const ChosenFile chosen = chooseFile(true);
    SaveOutcome outcome = SaveOutcome::Cancelled;
    if (chosen.confirmed) outcome = SaveOutcome::NoFile;
    if (!chosen.name.empty()) {
        sys::Status written = WriteRosterFile(chosen.name, Duties);
        if (written) {
            rosterChanged();
            Modified = false;
            outcome = SaveOutcome::Written;
        } else {
            tv::errorBox(std::string(kCannotWrite) + sys::shownFileName(chosen.name) + ": " +
                         written.error().reason);
            outcome = SaveOutcome::Failed;
        }
    }
    // The program may end after a save only once the roster is in a file.
    DutyApp.QuitConfirmed = outcome == SaveOutcome::Written;
    return outcome;
}

void RosterViewer::ClearRoster() {
    if (Duties.empty()) return;
    if (Modified) {
        const SaveOutcome saved = SaveRoster();
        // A cancelled dialog means the changes are not wanted; a save the user asked for that did not
        // happen keeps the roster, so nothing is lost.
        if (saved == SaveOutcome::Failed || saved == SaveOutcome::NoFile) return;
    }
    Duties.clear();
    rosterChanged();
}

void RosterViewer::ConfirmExit() {
    DutyApp.QuitConfirmed = true;
    if (Modified && !Duties.empty()) {
        switch (tv::messageBox(kSaveQuestion, tv::mfConfirmation | tv::mfYesNoCancel)) {
            case tv::cmYes:
                DutyApp.QuitConfirmed = SaveRoster() == SaveOutcome::Written;
                break;
            case tv::cmNo:
                break;
            default:
                DutyApp.QuitConfirmed = false;
                break;
        }
    }
    if (DutyApp.QuitConfirmed) tv::message(tv::application(), tv::evCommand, tv::cmQuit, nullptr);
}

void RosterViewer::SelectDutyInForce() {
    // Before the change hour the previous day's duty is still in force.
    const std::optional<std::size_t> inForce = DutyInForce(Duties, shared::dutyDayNow());
    if (inForce) focusItem(static_cast<int>(*inForce));
}

void RosterViewer::SaveRecovery() {
    if (!Modified || Duties.empty()) return;
    sys::Result<std::string> written = WriteRecoveryFile(Duties);
    if (!written) shared::reportShutdownError(std::string(kRecoveryFailed) + written.error().reason);
}

}  // namespace roster
