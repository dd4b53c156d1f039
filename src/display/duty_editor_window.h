#pragma once

#include <array>
#include <string>
#include <string_view>

#include "roster/duty_record.h"
#include "tv/views/window.h"

namespace tv {
class InputLine;
class RadioButtons;
}  // namespace tv

namespace roster {
class DateInputLine;
}  // namespace roster

namespace display {

class EditorButton;

// Where the editor's controls sit inside the window.
inline constexpr int kEditLineX = 7;
inline constexpr int kEditLineTop = 5;
inline constexpr int kEditLineWidth = 42;
inline constexpr int kSelectorX = 49;
inline constexpr int kLineNumberX = 5;
// The window's height on the 80x25 screen. A row shorter (on 80x24) it drops its blank first inner row,
// so every control stands a row higher.
inline constexpr int kEditorFullHeight = 13;

// The window "DYŻUR", in which one duty is composed: its start date and four display lines. The lines
// are filled from the pharmacy list, from the roster's focused duty, or emptied, never typed; the user
// only picks the line that the next pharmacy goes to. The window meets the others through broadcasts
// and CurrentDuty.
class DutyEditorWindow : public tv::Window {
  public:
    // The title is always "DYŻUR". The line numbers shown depend on the operating mode in force when the
    // window is built.
    DutyEditorWindow(const tv::Rect& bounds, short number);

    tv::InputLine* EditLine1 = nullptr;
    tv::InputLine* EditLine2 = nullptr;
    tv::InputLine* EditLine3 = nullptr;
    tv::InputLine* EditLine4 = nullptr;
    tv::RadioButtons* LineSelector = nullptr;
    roster::DateInputLine* DateInput = nullptr;
    EditorButton* InsertButton = nullptr;

    const tv::Palette& getPalette() const override;
    void handleEvent(tv::Event& event) override;
    void changeBounds(const tv::Rect& bounds) override;

    // The date typed in the date line, and the four lines as they stand (code page 852).
    roster::DutyDate date();
    std::array<std::string, roster::kLineCount> lines() const;
    // EditLine1..EditLine4 by index 0..3.
    tv::InputLine* editLine(std::size_t index) const;
    // The selected line, 0..3.
    std::size_t selectedLine() const;

    void ClearEditorLines();
    void ClearSelectedLine();
    void StoreEditorDuty();
    void ShowCurrentDuty();
    // name is nullptr for a pharmacy entry without a name, which places an empty name.
    void PlacePharmacyName(const std::string* name);
    // A day of 0 means no date was picked.
    void takeDate(const roster::DutyDate& picked);
    // Copies the date and the lines into CurrentDuty, as storing and sending take the duty over.
    void copyToCurrentDuty();

  private:
    // Moves the controls up a row when the window is short of its full height, back when it is not.
    void fitRows();
    void selectLine(std::size_t index);

    int rowShift_ = 0;  // 0, or -1 while the first inner row is dropped
};

}  // namespace display
