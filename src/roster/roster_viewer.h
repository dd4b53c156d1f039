#pragma once

#include <string>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/roster_file.h"
#include "tv/views/list_viewer.h"

namespace roster {

// What became of a request to save the roster.
enum class SaveOutcome {
    Refused,    // the roster is empty: there is nothing to save
    Cancelled,  // the user closed the dialog without confirming
    NoFile,     // confirmed with no usable name: nothing was written
    Failed,     // the file could not be written; the user was told why
    Written,
};

// The rows of the roster window, one start date each, over the roster it owns. Moving the focus makes
// the focused duty the current one (CurrentDuty, announced with cmDutyFocused). The roster commands
// arrive as broadcasts and are carried out here, whatever window is selected.
class RosterViewer : public tv::ListViewer {
  public:
    RosterViewer(const tv::Rect& bounds, int numCols, tv::ScrollBar* vScrollBar);

    const tv::Palette& getPalette() const override;
    void handleEvent(tv::Event& event) override;
    void focusItem(int item) override;
    std::string getText(int item, int maxLen) override;

    // The roster has changes that are in no file.
    bool Modified = false;
    DutyCollection Duties;

    // The roster operations, run by the broadcasts of the same names.
    void StoreDuty();
    void LoadDefaultRoster();
    void LoadChosenRoster();
    SaveOutcome SaveRoster();
    void DeleteFocusedDuty();
    void ClearRoster();
    void ConfirmExit();
    void SelectDutyInForce();
    // Stores many duties at once (a generated or imported roster), gathered for this roster with their
    // lines cut to 40 characters as a single store does, in one merge. The roster is marked modified when
    // it changed; the list shows the new rows, and the caller moves the focus where it wants it.
    MergeResult StoreDuties(DutyCollection::Batch&& duties, SameDate rule);
    // The program is being made to end: unsaved duties go to a new recovery file. No box can be shown
    // any more, so a failure is kept for the report after the terminal is restored.
    void SaveRecovery();

  private:
    // Tells the user what went wrong in reading name into the roster (which was empty before when
    // wasEmpty) and sets the modified mark. False when the file could not be opened at all.
    bool reportRead(const RosterReadResult& read, const std::string& name, bool defaultFile, bool wasEmpty);
    void rosterChanged();
};

}  // namespace roster
