#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "roster/duty_record.h"
#include "schedule/roster_changes.h"
#include "schedule/rotation.h"
#include "sys/clock.h"
#include "sys/result.h"
#include "tv/views/dialog.h"
#include "tv/views/list_viewer.h"

namespace tv {
class InputLine;
class RadioButtons;
class StaticText;
}  // namespace tv

namespace schedule {

// The dialog's own commands, from its buttons.
inline constexpr std::uint16_t cmRotationUp = 1062;
inline constexpr std::uint16_t cmRotationDown = 1063;
inline constexpr std::uint16_t cmRotationSkip = 1064;
inline constexpr std::uint16_t cmRotationFirst = 1065;

// Wide enough for a whole pharmacy name in the list beside the period.
inline const tv::Rect kRotationDialogBounds(1, 1, 79, 21);

// The pharmacies of a rotation in their order, whole names: each can be left out (marked "-"), and one
// starts (marked ">").
class RotationList : public tv::ListViewer {
  public:
    struct Entry {
        std::string name;  // code page 852
        bool included = true;
    };

    RotationList(const tv::Rect& bounds, tv::ScrollBar* scrollBar, std::vector<std::string> names);

    std::string getText(int item, int maxLen) override;

    // The focused pharmacy one place up or down (the start goes with it), left out or taken back, or
    // made the one that starts.
    void moveFocused(int by);
    void toggleFocused();
    void startAtFocused();

    // The included pharmacies in order, and the index among them of the one that starts.
    std::vector<std::string> chosen(std::size_t& start) const;

    std::vector<Entry> entries;
    std::size_t first = 0;  // index into entries of the pharmacy that starts
};

// "Rotacja": the pharmacies in order, the period, how many days a duty lasts and how many pharmacies share
// it, which days it runs on, and a preview line of what OK will do to the roster.
class RotationDialog : public tv::Dialog {
  public:
    using Compare = std::function<RosterChanges(const roster::DutyCollection&)>;

    // names: the pharmacy list in its order (code page 852); year: the year the period proposes.
    RotationDialog(std::vector<std::string> names, int year, std::uint8_t mode, Compare compare);

    void handleEvent(tv::Event& event) override;
    bool valid(std::uint16_t command) override;

    // The rotation as the controls stand, or why it cannot be made (code page 852).
    sys::Result<Rotation> rotation();
    // What OK makes, with the changes it brings, kept from the last preview.
    const std::optional<RotationDuties>& duties() const { return duties_; }
    const RosterChanges& changes() const { return changes_; }
    // Recomputes the preview line from the controls.
    void updatePreview();

    RotationList* Pharmacies = nullptr;
    // The period's ends, typed as on the command line (D.M.RRRR, DD.MM.RRRR, RRRR-MM-DD), shown DD.MM.RRRR.
    tv::InputLine* FromInput = nullptr;
    tv::InputLine* ToInput = nullptr;
    tv::InputLine* DaysInput = nullptr;
    tv::InputLine* PerDutyInput = nullptr;
    tv::RadioButtons* DayKinds = nullptr;
    tv::StaticText* Preview = nullptr;

  private:
    std::uint8_t mode_;
    Compare compare_;
    std::optional<RotationDuties> duties_;
    RosterChanges changes_;
    std::string error_;
};

// The year a new rotation proposes: the current one while the roster has no duty in force today, the
// next one otherwise.
int proposedRotationYear(const roster::DutyCollection& duties, const sys::Date& today);

// "Rotacja...": runs the dialog over the program's pharmacy list and puts what it makes into the roster,
// asking first about duties it would replace.
void RunRotation();

}  // namespace schedule
