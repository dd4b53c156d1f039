#include "schedule/rotation_dialog.h"

#include <algorithm>
#include <charconv>

#include "pharmacies/own_duty_marker.h"
#include "pharmacies/pharmacy_collection.h"
#include "pharmacies/pharmacy_list_viewer.h"
#include "schedule/change_text.h"
#include "schedule/duty_periods.h"
#include "schedule/program_roster.h"
#include "shared/commands.h"
#include "shared/help_contexts.h"
#include "shared/program_state.h"
#include "sys/calendar_date.h"
#include "text/cp852.h"
#include "text/trimmed.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/input_line.h"
#include "tv/views/message_box.h"
#include "tv/views/radio_buttons.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/static_text.h"

namespace schedule {

using namespace text::literals;

namespace {

constexpr std::string_view kTitle = "Rotacja"_cp;
constexpr std::string_view kListLabel = "Apteki w kolejności rotacji (> zaczyna, - pominięta):"_cp;
constexpr int kDateLength = 10;
constexpr std::string_view kBadFirstDate = "Błędna data początku (wpisz D.M.RRRR albo RRRR-MM-DD)"_cp;
constexpr std::string_view kBadLastDate = "Błędna data końca (wpisz D.M.RRRR albo RRRR-MM-DD)"_cp;
constexpr int kNumberLength = 3;

// The number typed in a line, or -1 for anything else.
long long typedNumber(const std::string& text) {
    // from_chars takes neither leading blanks nor trailing text, so blanks are trimmed first and
    // the whole rest has to be used up: " 7 " gives 7, while "7x", "1 2" and an empty line give
    // -1. A minus sign is accepted, so callers still have to check the lower bound.
    long long value = -1;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    const auto [at, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || at != end) return -1;
    return value;
}

sys::Error refused(std::string_view reason) {
    return sys::Error{EINVAL, std::string(reason)};
}

}  // namespace

// The pharmacies start out included, in the order given, with the first one starting. The range
// has to match the number of entries, because the viewer asks for its texts by item number.
RotationList::RotationList(const tv::Rect& bounds, tv::ScrollBar* scrollBar, std::vector<std::string> names)
    : tv::ListViewer(bounds, 1, nullptr, scrollBar) {
    for (std::string& name : names) entries.push_back({std::move(name), true});
    setRange(static_cast<int>(entries.size()));
}

std::string RotationList::getText(int item, int maxLen) {
    if (item < 0 || static_cast<std::size_t>(item) >= entries.size()) return {};
    const Entry& entry = entries[static_cast<std::size_t>(item)];
    std::string text = !entry.included ? "- " : static_cast<std::size_t>(item) == first ? "> " : "  ";
    text += entry.name;
    if (maxLen >= 0 && text.size() > static_cast<std::size_t>(maxLen))
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

// Swaps the focused entry with its neighbour; a move past either end does nothing. Focus follows
// the moved pharmacy, so repeated commands carry the same one along.
void RotationList::moveFocused(int by) {
    if (entries.empty()) return;
    const int to = focused + by;
    if (to < 0 || to >= static_cast<int>(entries.size())) return;
    const auto a = static_cast<std::size_t>(focused);
    const auto b = static_cast<std::size_t>(to);
    std::swap(entries[a], entries[b]);
    // The start mark belongs to the pharmacy, not to the position. If entry 2 starts and moves up,
    // first becomes 1; if entry 1 moves down past it, first also becomes 1.
    if (first == a) {
        first = b;
    } else if (first == b) {
        first = a;
    }
    focusItemNum(to);
    drawView();
}

// Leaving out the pharmacy that starts does not move the mark: first still points at it, and
// chosen deals with that case.
void RotationList::toggleFocused() {
    if (entries.empty()) return;
    Entry& entry = entries[static_cast<std::size_t>(focused)];
    entry.included = !entry.included;
    drawView();
}

void RotationList::startAtFocused() {
    if (entries.empty()) return;
    first = static_cast<std::size_t>(focused);
    // A pharmacy that was left out is taken back, as one outside the rotation could not begin it.
    entries[first].included = true;
    drawView();
}

// Turns first, an index into entries, into an index into the shorter list returned. With A, B, C,
// D, B left out and C starting, the result is A, C, D with start 1. If the starting pharmacy is
// itself left out, start stays 0 and the first included one begins.
std::vector<std::string> RotationList::chosen(std::size_t& start) const {
    std::vector<std::string> out;
    start = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].included) continue;
        if (i == first) start = out.size();
        out.push_back(entries[i].name);
    }
    return out;
}

RotationDialog::RotationDialog(std::vector<std::string> names, int year, std::uint8_t mode, Compare compare)
    : tv::Dialog(kRotationDialogBounds, kTitle), mode_(mode), compare_(std::move(compare)) {
    helpCtx = hcRotation;
    // The list holds "> " and a name of up to 40 characters; the period and the numbers stand right of it.
    insert(std::make_unique<tv::StaticText>(tv::Rect(2, 1, 60, 2), kListLabel));
    auto* bar = insert(std::make_unique<tv::ScrollBar>(tv::Rect(45, 2, 46, 11)));
    Pharmacies = insert(std::make_unique<RotationList>(tv::Rect(2, 2, 45, 11), bar, std::move(names)));
    insert(std::make_unique<tv::Button>(tv::Rect(2, 11, 12, 13), "W ~g~órę"_cp, cmRotationUp, tv::bfNormal));
    insert(
        std::make_unique<tv::Button>(tv::Rect(12, 11, 22, 13), "W ~d~ół"_cp, cmRotationDown, tv::bfNormal));
    insert(
        std::make_unique<tv::Button>(tv::Rect(22, 11, 34, 13), "~P~omiń"_cp, cmRotationSkip, tv::bfNormal));
    insert(std::make_unique<tv::Button>(tv::Rect(34, 11, 46, 13), "~Z~aczyna"_cp, cmRotationFirst,
                                        tv::bfNormal));

    insert(std::make_unique<tv::StaticText>(tv::Rect(48, 2, 62, 3), "Od dnia:"_cp));
    FromInput = insert(std::make_unique<tv::InputLine>(tv::Rect(63, 2, 75, 3), kDateLength));
    insert(std::make_unique<tv::StaticText>(tv::Rect(48, 4, 62, 5), "Do dnia:"_cp));
    ToInput = insert(std::make_unique<tv::InputLine>(tv::Rect(63, 4, 75, 5), kDateLength));
    insert(std::make_unique<tv::StaticText>(tv::Rect(48, 6, 68, 7), "Dni jednego dyżuru:"_cp));
    DaysInput = insert(std::make_unique<tv::InputLine>(tv::Rect(70, 6, 75, 7), kNumberLength));
    insert(std::make_unique<tv::StaticText>(tv::Rect(48, 8, 68, 9), "Aptek na dyżur:"_cp));
    PerDutyInput = insert(std::make_unique<tv::InputLine>(tv::Rect(70, 8, 75, 9), kNumberLength));
    insert(std::make_unique<tv::StaticText>(tv::Rect(48, 10, 53, 11), "Dni:"_cp));
    DayKinds = insert(std::make_unique<tv::RadioButtons>(
        tv::Rect(53, 10, 76, 13),
        std::vector<std::string>{std::string("wszystkie"_cp), std::string("robocze"_cp),
                                 std::string("wolne (+ święta)"_cp)}));

    Preview = insert(std::make_unique<tv::StaticText>(tv::Rect(2, 14, 76, 16), ""));
    insert(std::make_unique<tv::Button>(tv::Rect(50, 17, 62, 19), "OK"_cp, tv::cmOK, tv::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(63, 17, 75, 19), "Anuluj"_cp, tv::cmCancel, tv::bfNormal));

    FromInput->setText(sys::formatDate({year, 1, 1}));
    ToInput->setText(sys::formatDate({year, 12, 31}));
    DaysInput->setText("1");
    PerDutyInput->setText("1");
    Pharmacies->select();
    updatePreview();
}

sys::Result<Rotation> RotationDialog::rotation() {
    Rotation r;
    r.mode = mode_;
    r.pharmacies = Pharmacies->chosen(r.start);
    const std::optional<sys::Date> from = sys::parseDate(text::trimmed(FromInput->text()));
    const std::optional<sys::Date> to = sys::parseDate(text::trimmed(ToInput->text()));
    if (!from) return refused(kBadFirstDate);
    if (!to) return refused(kBadLastDate);
    r.first = *from;
    r.last = *to;
    for (const sys::Date& end : {r.first, r.last})
        if (!sys::inDateRange(end)) return refused(text::utf8ToCp852(sys::dateOutOfRangeSentence(end)));
    const long long days = typedNumber(DaysInput->text());
    const long long per = typedNumber(PerDutyInput->text());
    if (days < 1) return refused("Dyżur musi trwać co najmniej 1 dzień"_cp);
    if (per < 1) return refused("Na dyżur przypada co najmniej 1 apteka"_cp);
    r.daysPerDuty = static_cast<int>(days);
    r.perDuty = static_cast<std::size_t>(per);
    switch (DayKinds->value) {
        case 1:
            r.days = RotationDays::WorkingDays;
            break;
        case 2:
            r.days = RotationDays::DaysOff;
            break;
        default:
            r.days = RotationDays::All;
            break;
    }
    return r;
}

void RotationDialog::updatePreview() {
    // Clears the old result first, so after a refusal duties_ is empty and valid() can rely on
    // that to hold back OK.
    duties_.reset();
    changes_ = {};
    std::string line;
    auto r = rotation();
    if (!r) {
        line = r.error().reason;
    } else if (auto made = makeRotation(*r); !made) {
        line = made.error().reason;
    } else {
        // Without a compare function, the preview assumes that the roster would not change.
        changes_ = compare_ ? compare_(made->duties) : RosterChanges{};
        // The same limit makeRotation uses to decide that a name is too long, passed on for the
        // wording of the preview.
        const std::size_t limit =
            mode_ == shared::kModeTwoLines ? 2 * roster::kLineLength : roster::kLineLength;
        // The line has to be built before made is moved into duties_, as it reads the duties and
        // the cut names from it.
        line = previewLine(made->duties, changes_, made->cutNames.size(), limit);
        duties_ = std::move(*made);
    }
    // This runs after events of whatever kind, so the text is redrawn just when it differs.
    if (line != Preview->text) {
        Preview->text = line;
        Preview->drawView();
    }
}

void RotationDialog::handleEvent(tv::Event& event) {
    // The controls get the event first, so the preview below is computed from what they hold after
    // a key or a click.
    tv::Dialog::handleEvent(event);
    if (event.what == tv::evCommand) {
        switch (event.message.command) {
            case cmRotationUp:
                Pharmacies->moveFocused(-1);
                break;
            case cmRotationDown:
                Pharmacies->moveFocused(1);
                break;
            case cmRotationSkip:
                Pharmacies->toggleFocused();
                break;
            case cmRotationFirst:
                Pharmacies->startAtFocused();
                break;
            default:
                // A command that is not one of the four stays uncleared, so whoever handles events
                // after this dialog can still see it.
                updatePreview();
                return;
        }
        clearEvent(event);
    }
    updatePreview();
}

// Holds the dialog open on OK while the settings make no rotation. The preview is recomputed
// first, and its text is then the reason shown in the box. Other commands, such as Anuluj, go
// straight to the base class.
bool RotationDialog::valid(std::uint16_t command) {
    if (command == tv::cmOK) {
        updatePreview();
        if (!duties_) {
            tv::errorBox(Preview->text);
            return false;
        }
    }
    return tv::Dialog::valid(command);
}

int proposedRotationYear(const roster::DutyCollection& duties, const sys::Date& today) {
    return dutyInForceOn(duties, toDay(today)) ? today.year + 1 : today.year;
}

void RunRotation() {
    tv::Application* app = tv::application();
    roster::RosterViewer* list = programRoster();
    if (!app || !list) return;
    const pharmacies::PharmacyCollection* names = pharmacies::PharmacyListViewer::programNames();
    std::vector<std::string> chosen;
    if (names) {
        for (std::size_t i = 0; i < names->count(); ++i) {
            const pharmacies::Name name = names->at(i);
            if (name && !pharmacies::isOwnDutyMarker(*name)) chosen.emplace_back(*name);
        }
    }
    if (chosen.empty()) {
        tv::errorBox("Lista aptek jest pusta: dodaj apteki, zanim ułożysz rotację"_cp);
        return;
    }
    RotationDialog dialog(
        std::move(chosen), proposedRotationYear(list->Duties, sys::clock().today()), OperatingMode,
        [list](const roster::DutyCollection& duties) { return compareWithRoster(list->Duties, duties); });
    if (app->executeDialog(dialog) != tv::cmOK || !dialog.duties()) return;
    const ConflictChoice choice = askAboutConflicts(dialog.changes());
    if (choice == ConflictChoice::Cancel) return;
    const roster::MergeResult result =
        storeInProgramRoster(*list, dialog.duties()->duties, choice == ConflictChoice::Replace);
    tv::messageBox(storedText(result), tv::mfInformation | tv::mfOKButton);
}

}  // namespace schedule
