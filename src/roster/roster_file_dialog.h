#pragma once

#include <string>
#include <string_view>

#include "tv/core/geometry.h"
#include "tv/views/dialog.h"
#include "tv/views/file_list.h"
#include "tv/views/input_line.h"

namespace roster {

// Where the roster's save and load dialogs open on the desktop.
inline const tv::Rect kRosterFileDialogBounds(14, 4, 56, 19);
inline constexpr int kFileNameLength = 79;

// The file name of a roster file dialog. It follows the entry focused in the dialog's list: a plain
// file shows its name and makes FileEntryUsable true, anything else shows "nie dostępne" and makes it
// false. A name the user types is usable as typed, so a new file can be named where none is listed.
// The line shows names in code page 852; the file system holds them in the locale's encoding.
class RosterFileNameLine : public tv::InputLine {
  public:
    RosterFileNameLine(const tv::Rect& bounds, int maxLen);

    void handleEvent(tv::Event& event) override;
    // Refuses to confirm a typed name that the file system's encoding cannot hold, and says so.
    bool valid(std::uint16_t command) override;

    // The name as the file system holds it: the chosen entry's own, which its shown text may not spell
    // (a '?' for what the code page lacks), or the typed text converted; empty when it cannot be.
    std::string fileName() const;

  private:
    // Whether the line shows the focused entry's name as it was put there: typing or setText that changed
    // the text makes it a typed name, and typing it back names the entry again.
    bool showsEntry() const;

    std::string entryName_;  // the focused plain file's name; empty when the entry was no plain file
    std::string entryText_;  // that name as the line shows it
};

// Asks for the name of a roster file to save (saving == true) or load, listing the "*.dyz" files of the
// current directory. The caller runs it; after cmOK the name is NameLine's fileName(), to be used only
// while FileEntryUsable is true.
class RosterFileDialog : public tv::Dialog {
  public:
    RosterFileDialog(const tv::Rect& bounds, bool saving);
    // The same dialog for other files: its title and the pattern of the names it lists ("*.csv").
    RosterFileDialog(const tv::Rect& bounds, bool saving, std::string_view dialogTitle,
                     std::string_view pattern);

    tv::FileList* EntryList = nullptr;
    RosterFileNameLine* NameLine = nullptr;
    std::string NamePattern;
};

}  // namespace roster
