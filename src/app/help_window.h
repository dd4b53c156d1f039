#pragma once

#include <cstdint>
#include <string>

#include "app/help_text_view.h"
#include "tv/views/dialog.h"

namespace app {

inline constexpr std::uint8_t kFirstHelpPage = 0;
inline constexpr std::uint8_t kLastHelpPage = 10;

// The file of a help page: "dyz0A.hlp" for page 0 up to "dyz0K.hlp" for page 10.
std::string helpPageName(std::uint8_t page);

// One help page with buttons to the previous and the next page and to leave; the buttons end the
// dialog with No, Yes and Cancel.
class HelpWindow : public tv::Dialog {
  public:
    explicit HelpWindow(std::uint8_t page);

    HelpTextView* text = nullptr;

    static inline const tv::Rect kBounds{15, 1, 65, 21};
};

// Shows the help from a page until the user leaves it; each page is a new dialog.
void ShowHelp(std::uint8_t page);

}  // namespace app
