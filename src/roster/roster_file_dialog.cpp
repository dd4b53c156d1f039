#include "roster/roster_file_dialog.h"

#include <memory>
#include <string_view>

#include "roster/output_file_question.h"
#include "roster/roster_file.h"
#include "shared/program_state.h"
#include "sys/directory.h"
#include "sys/file_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/button.h"
#include "tv/views/static_text.h"

namespace roster {

using namespace text::literals;

namespace {

constexpr std::string_view kSaveTitle = "ZAPISANIE LISTY DYŻURÓW"_cp;
constexpr std::string_view kLoadTitle = "WCZYTANIE LISTY DYŻURÓW"_cp;
constexpr std::string_view kSaveButton = "Zapisz"_cp;
constexpr std::string_view kLoadButton = "Wczytaj"_cp;
constexpr std::string_view kNameLabel = "Nazwa pliku"_cp;
constexpr std::string_view kCancelButton = "Anuluj"_cp;
constexpr std::string_view kNotAvailable = "nie dostępne"_cp;

const tv::Rect kLabelBounds(3, 2, 29, 3);
const tv::Rect kNameLineBounds(4, 3, 34, 4);
const tv::Rect kEntryListBounds(4, 5, 34, 10);
constexpr int kEntryListColumns = 2;
const tv::Rect kCancelBounds(13, 12, 25, 14);
const tv::Rect kConfirmBounds(2, 12, 13, 14);

}  // namespace

RosterFileNameLine::RosterFileNameLine(const tv::Rect& bounds, int maxLen) : tv::InputLine(bounds, maxLen) {
    // The list announces its focused entry to the whole dialog, focused or not.
    eventMask |= tv::evBroadcast;
    setRefusesUnknownCharacters(true);
}

void RosterFileNameLine::handleEvent(tv::Event& event) {
    const bool key = event.what == tv::evKeyDown;
    const std::string before = key ? text() : std::string();
    tv::InputLine::handleEvent(event);
    if (key) {
        // What the user typed is the name to use, whatever entry was focused before; an emptied line
        // names nothing.
        if (text() != before) FileEntryUsable = !text().empty();
        return;
    }
    if (event.what != tv::evBroadcast) return;
    // An entry chosen by a double click or the space bar names the file even when it was focused
    // already and a name was typed since: its choice arrives without a new focus announcement.
    if (event.message.command != tv::cmFileFocused && event.message.command != tv::cmFileDoubleClicked)
        return;
    const auto* entry = static_cast<const tv::SearchRec*>(event.message.infoPtr);
    // Only a plain file can be read or replaced. A name longer than the line would be cut to the name
    // of another file, so it is not offered either.
    const std::string shown = entry ? sys::shownFileName(entry->name) : std::string();
    if (entry && entry->attr == sys::kAttrArchive && shown.size() <= static_cast<std::size_t>(maxLen())) {
        setText(shown);
        entryName_ = entry->name;
        entryText_ = text();
        FileEntryUsable = true;
    } else {
        setText(std::string(kNotAvailable));
        entryName_.clear();
        entryText_.clear();
        FileEntryUsable = false;
    }
}

bool RosterFileNameLine::showsEntry() const {
    return !entryName_.empty() && text() == entryText_;
}

std::string RosterFileNameLine::fileName() const {
    if (showsEntry()) return entryName_;
    auto name = sys::fileSystemName(text());
    return name ? *name : std::string();
}

bool RosterFileNameLine::valid(std::uint16_t command) {
    if (command != tv::cmOK || !FileEntryUsable || showsEntry()) return tv::InputLine::valid(command);
    return typedFileName(text()) && tv::InputLine::valid(command);
}

RosterFileDialog::RosterFileDialog(const tv::Rect& bounds, bool saving)
    : RosterFileDialog(bounds, saving, saving ? kSaveTitle : kLoadTitle, kRosterFilePattern) {}

RosterFileDialog::RosterFileDialog(const tv::Rect& bounds, bool saving, std::string_view dialogTitle,
                                   std::string_view pattern)
    : tv::Dialog(bounds, dialogTitle) {
    NamePattern = std::string(pattern);
    insert(std::make_unique<tv::StaticText>(kLabelBounds, kNameLabel));
    NameLine = insert(std::make_unique<RosterFileNameLine>(kNameLineBounds, kFileNameLength));
    EntryList = insert(std::make_unique<tv::FileList>(kEntryListBounds, kEntryListColumns, nullptr));
    // The first entry is announced at once, so the line starts out showing it.
    EntryList->readDirectory(NamePattern);
    insert(std::make_unique<tv::Button>(kCancelBounds, kCancelButton, tv::cmCancel, tv::bfNormal));
    // Inserted last, the confirm button has the focus when the dialog opens.
    insert(std::make_unique<tv::Button>(kConfirmBounds, saving ? kSaveButton : kLoadButton, tv::cmOK,
                                        tv::bfDefault));
}

}  // namespace roster
