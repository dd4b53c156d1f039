#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/help_text_view.h"
#include "tv/views/dialog.h"

namespace app {

// The help is two runs of pages that "Poprzedni" and "Następny" turn within: the program's pages 0-10
// (dyz0A.hlp to dyz0K.hlp), then the pages of the Grafik menu and of the pharmacy details, 11 and 12.
inline constexpr std::uint8_t kFirstHelpPage = 0;
inline constexpr std::uint8_t kLastHelpPage = 10;
inline constexpr std::uint8_t kGrafikHelpPage = 11;
inline constexpr std::uint8_t kPharmacyDetailsHelpPage = 12;

// The file of a help page: "dyz0A.hlp" for page 0 up to "dyz0M.hlp" for page 12.
std::string helpPageName(std::uint8_t page);

// One help page with buttons to the previous and the next page and to leave; the buttons end the
// dialog with No, Yes and Cancel.
class HelpWindow : public tv::Dialog {
  public:
    explicit HelpWindow(std::uint8_t page);

    HelpTextView* text = nullptr;

    static inline const tv::Rect kBounds{15, 1, 65, 21};
};

// Shows the help from a page until the user leaves it; each page is a new dialog. The first page shown
// opens at its line that reads `part` (code page 852), if it has one.
void ShowHelp(std::uint8_t page, std::string_view part = {});

// Shows the help about a dialog of the given help context at its part of the page; any other context
// opens the first page.
void ShowHelpFor(std::uint16_t helpCtx);

}  // namespace app
