#include "display/duty_editor_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/editor_button.h"
#include "display/pharmacy_placement.h"
#include "display/send_operations.h"
#include "roster/date_input_line.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"
#include "tv/core/keys.h"
#include "tv/views/application.h"
#include "tv/views/frame.h"
#include "tv/views/input_line.h"
#include "tv/views/message_box.h"
#include "tv/views/radio_buttons.h"
#include "tv/views/static_text.h"

namespace display {

namespace {

using namespace text::literals;

constexpr int kLineMaxLength = static_cast<int>(roster::kLineLength);
constexpr int kDateMaxLength = 10;
constexpr int kFirstDialogColour = 32;
constexpr int kDialogColours = 32;

}  // namespace

DutyEditorWindow::DutyEditorWindow(const tv::Rect& bounds, short aNumber)
    : tv::Window(bounds, "DYŻUR"_cp, aNumber) {
    // In one-line mode each row has its own number, 1 to 4. In other modes the rows are numbered
    // in pairs: 1 stands at the first row and 2 at the third, with the second and fourth left
    // blank.
    const bool onePerLine = OperatingMode == shared::kModeOneLine;
    auto makeLine = [this](int y) {
        auto line = std::make_unique<tv::InputLine>(
            tv::Rect(kEditLineX, y, kEditLineX + kEditLineWidth, y + 1), kLineMaxLength);
        // Shown, but neither selectable nor editable: the lines are filled by the editor alone.
        line->setState(tv::sfDisabled, true);
        line->show();
        return insert(std::move(line));
    };
    auto lineNumber = [this](int y, std::string_view text) {
        insert(std::make_unique<tv::StaticText>(tv::Rect(kLineNumberX, y, kLineNumberX + 1, y + 1), text));
    };

    lineNumber(kEditLineTop, "1");
    EditLine1 = makeLine(kEditLineTop);
    if (onePerLine) lineNumber(kEditLineTop + 1, "2");
    EditLine2 = makeLine(kEditLineTop + 1);
    lineNumber(kEditLineTop + 2, onePerLine ? "3" : "2");
    EditLine3 = makeLine(kEditLineTop + 2);
    if (onePerLine) lineNumber(kEditLineTop + 3, "4");
    EditLine4 = makeLine(kEditLineTop + 3);

    // The buttons have empty labels and stand on the same rows as the edit lines, so button i
    // marks line i.
    LineSelector = insert(std::make_unique<tv::RadioButtons>(
        tv::Rect(kSelectorX, kEditLineTop, kSelectorX + 5, kEditLineTop + 4),
        std::vector<std::string>(roster::kLineCount)));
    DateInput = insert(std::make_unique<roster::DateInputLine>(tv::Rect(22, 2, 34, 3), kDateMaxLength));

    InsertButton = insert(std::make_unique<EditorButton>(tv::Rect(59, 2, 75, 4), "WSTAW DYŻUR "_cp,
                                                         cmInsertDuty, tv::bfNormal));
    insert(std::make_unique<EditorButton>(tv::Rect(59, 4, 75, 6), "USUŃ DYŻUR"_cp, cmDeleteDuty,
                                          tv::bfLeftJust));
    insert(std::make_unique<EditorButton>(tv::Rect(59, 6, 75, 8), "ZAPISZ LISTĘ"_cp, cmSaveRoster,
                                          tv::bfNormal));
    insert(std::make_unique<EditorButton>(tv::Rect(59, 8, 75, 10), "CZYŚĆ CAŁY"_cp, cmClearEditor,
                                          tv::bfLeftJust));
    insert(std::make_unique<EditorButton>(tv::Rect(59, 10, 75, 12), "KASUJ LINIĘ"_cp, cmClearLine,
                                          tv::bfNormal));
    insert(std::make_unique<EditorButton>(tv::Rect(18, 10, 34, 12), "WYŚLIJ TEKST"_cp, cmSendText,
                                          tv::bfNormal));
    insert(std::make_unique<EditorButton>(tv::Rect(6, 10, 16, 12), "WYŚLIJ "_cp, cmSendDuty, tv::bfNormal));
    insert(std::make_unique<tv::StaticText>(tv::Rect(5, 2, 22, 3), "Początek dyżuru"_cp));
    // Comes last because it moves only views already inserted: a window built below full height
    // needs its controls raised at once.
    fitRows();
}

void DutyEditorWindow::changeBounds(const tv::Rect& bounds) {
    tv::Window::changeBounds(bounds);
    fitRows();
}

void DutyEditorWindow::fitRows() {
    const int shift = size.y < kEditorFullHeight ? -1 : 0;
    // The moves are relative, so repeating one for the same height would push the controls further
    // each time.
    if (shift == rowShift_) return;
    // Shrinking from 13 rows to 12 gives -1 - 0 = -1; growing back gives 0 - (-1) = 1, which
    // restores the old places.
    const int by = shift - rowShift_;
    rowShift_ = shift;
    // The frame covers the whole window and must stay at its origin.
    forEach([&](tv::View* v) {
        if (v != frame) v->origin.y += by;
    });
    drawView();
}

const tv::Palette& DutyEditorWindow::getPalette() const {
    // Drawn in dialog colours rather than window colours: entries 1..32 map to the dialog's 32..63.
    static const tv::Palette dialogColours = [] {
        std::string entries;
        for (int i = kFirstDialogColour; i < kFirstDialogColour + kDialogColours; ++i)
            entries.push_back(static_cast<char>(i));
        return tv::Palette(entries);
    }();
    // The palette is static because a reference to it is returned. EditorButton's entry 10 is
    // looked up here and becomes 41.
    return dialogColours;
}

void DutyEditorWindow::handleEvent(tv::Event& event) {
    // The base class goes first so that the focused control can use the event; a used event is
    // marked as nothing and matches no case below.
    tv::Window::handleEvent(event);
    switch (event.what) {
        case tv::evKeyDown:
            // Only a Del that no control used, so Del still edits the date line.
            if (event.keyDown.keyCode == tv::kbDel) {
                ClearSelectedLine();
                clearEvent(event);
            }
            break;
        case tv::evCommand:
            // Left unhandled: the application also re-broadcasts cmClearLine, and clearing twice is harmless.
            if (event.message.command == cmClearLine)
                ClearSelectedLine();
            else if (event.message.command == cmSendDuty)
                SendDuty(*this);
            break;
        case tv::evBroadcast:
            // infoPtr carries no type: a sender of cmDatePicked must point it at a
            // roster::DutyDate, and a sender of cmPharmacyChosen at a std::string, to match the
            // casts. Null means no change for the date, but an empty name for the pharmacy.
            switch (event.message.command) {
                case cmDatePicked:
                    if (event.message.infoPtr)
                        takeDate(*static_cast<const roster::DutyDate*>(event.message.infoPtr));
                    break;
                case cmClearLine:
                    ClearSelectedLine();
                    break;
                case cmClearEditor:
                    ClearEditorLines();
                    break;
                case cmInsertDuty:
                    StoreEditorDuty();
                    break;
                case cmSendText:
                    SendText(*this);
                    break;
                case cmDutyFocused:
                    ShowCurrentDuty();
                    break;
                case cmPharmacyChosen:
                    PlacePharmacyName(static_cast<const std::string*>(event.message.infoPtr));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

tv::InputLine* DutyEditorWindow::editLine(std::size_t index) const {
    switch (index) {
        case 0:
            return EditLine1;
        case 1:
            return EditLine2;
        case 2:
            return EditLine3;
        // Index 3, and anything above it, ends here, so no index goes without a line.
        default:
            return EditLine4;
    }
}

std::size_t DutyEditorWindow::selectedLine() const {
    // The clamp keeps the index within the arrays: a selector value of 7 would give 3.
    return std::min<std::size_t>(LineSelector->value, roster::kLineCount - 1);
}

void DutyEditorWindow::selectLine(std::size_t index) {
    LineSelector->setValue(static_cast<std::uint16_t>(index));
}

roster::DutyDate DutyEditorWindow::date() {
    roster::DutyDate d;
    DateInput->getData(&d);
    return d;
}

std::array<std::string, roster::kLineCount> DutyEditorWindow::lines() const {
    std::array<std::string, roster::kLineCount> out;
    for (std::size_t i = 0; i < roster::kLineCount; ++i) out[i] = editLine(i)->text();
    return out;
}

void DutyEditorWindow::takeDate(const roster::DutyDate& picked) {
    if (picked.Day == 0) return;
    // setData gets a local copy, so the sender's const record is not handed out for writing.
    roster::DutyDate copy = picked;
    DateInput->setData(&copy);
    DateInput->drawView();
}

// Replaces whatever stands in the editor, date included, but leaves the selector where it was.
void DutyEditorWindow::ShowCurrentDuty() {
    for (std::size_t i = 0; i < roster::kLineCount; ++i)
        editLine(i)->setText(std::string(CurrentDuty.line(i).text()));
    roster::DutyDate d = CurrentDuty.date();
    DateInput->setData(&d);
    DateInput->drawView();
}

// The date stays, and the selector returns to the first line for the next pharmacy.
void DutyEditorWindow::ClearEditorLines() {
    for (std::size_t i = 0; i < roster::kLineCount; ++i) editLine(i)->setText({});
    selectLine(0);
}

void DutyEditorWindow::ClearSelectedLine() {
    editLine(selectedLine())->setText({});
}

void DutyEditorWindow::copyToCurrentDuty() {
    CurrentDuty.setDate(date());
    for (std::size_t i = 0; i < roster::kLineCount; ++i) CurrentDuty.line(i).setText(editLine(i)->text());
}

void DutyEditorWindow::StoreEditorDuty() {
    copyToCurrentDuty();
    const bool dated = CurrentDuty.date().complete();
    // A duty is worth storing when one of the first two lines says who is on duty.
    const bool named = !CurrentDuty.Line1.text().empty() || !CurrentDuty.Line2.text().empty();
    if (dated && named) {
        // A year the roster's outputs cannot hold (a calendar ends at 3000) is refused where it is typed;
        // the lines stay for the corrected date.
        const roster::DutyDate date = CurrentDuty.date();
        if (date.Year < sys::kFirstYear || date.Year > sys::kLastYear) {
            tv::errorBox(text::utf8ToCp852(sys::dateOutOfRangeSentence({date.Year, date.Month, date.Day})));
            DateInput->focus();
            return;
        }
        tv::message(tv::application(), tv::evBroadcast, cmStoreDuty, nullptr);
    }
    ClearEditorLines();
    DateInput->focus();
}

void DutyEditorWindow::PlacePharmacyName(const std::string* name) {
    // The placement is worked out on a copy, so a NotPlaced result leaves the controls as they
    // were.
    LinePlacement placement;
    for (std::size_t i = 0; i < roster::kLineCount; ++i) placement.lines[i] = editLine(i)->text();
    placement.selected = selectedLine();
    const PlacementEnd end =
        placePharmacyName(placement, name ? std::string_view(*name) : std::string_view(), OperatingMode);
    if (end == PlacementEnd::NotPlaced) return;
    for (std::size_t i = 0; i < roster::kLineCount; ++i) editLine(i)->setText(placement.lines[i]);
    selectLine(placement.selected);
    // An end other than plain Placed moves the focus to the insert button, from where the duty can
    // be stored.
    if (end != PlacementEnd::Placed) InsertButton->focus();
}

}  // namespace display
