/*
 * Shows the help pages one at a time as modal dialogs. ShowHelp holds the current page number and
 * loops: it builds a HelpWindow, runs it, and lets the closing command pick the next page or end
 * the loop. The window knows only its own page, whose file name helpPageName works out.
 */
#include "app/help_window.h"

#include <algorithm>
#include <memory>

#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/static_text.h"

namespace app {

using namespace text::literals;

namespace {

constexpr char kDoubleLine = '\xCD';
constexpr int kRuleLength = 48;
constexpr std::size_t kPageLetterIndex = 4;

}  // namespace

std::string helpPageName(std::uint8_t page) {
    std::string name = "dyz00.hlp";
    // Index 4 is the second zero: page 3 gives dyz0D.hlp, and a number above 10 gives the K page.
    name[kPageLetterIndex] = static_cast<char>('A' + std::min(page, kLastHelpPage));
    return name;
}

HelpWindow::HelpWindow(std::uint8_t page) : tv::Dialog(kBounds, "Pomoc") {
    insert(std::make_unique<tv::Button>(tv::Rect(2, 17, 16, 19), "Poprzedni", tv::cmNo, tv::bfNormal));
    insert(std::make_unique<tv::Button>(tv::Rect(18, 17, 32, 19), "Następny"_cp, tv::cmYes, tv::bfNormal));
    insert(std::make_unique<tv::Button>(tv::Rect(34, 17, 46, 19), "Koniec", tv::cmCancel, tv::bfNormal));
    insert(std::make_unique<tv::StaticText>(tv::Rect(1, 15, 50, 16), std::string(kRuleLength, kDoubleLine)));
    // Without keyboard handling: only the mouse moves the page.
    tv::ScrollBar* bar = standardScrollBar(tv::sbVertical);
    text = insert(std::make_unique<HelpTextView>(tv::Rect(2, 1, 48, 15), nullptr, bar, helpPageName(page)));
}

void ShowHelp(std::uint8_t page) {
    tv::Desktop* desk = tv::desktop();
    if (!desk) return;
    // Clamped here too because the loop counts from it: 200 becomes 10, so Previous leads to 9,
    // not 199.
    page = std::min(page, kLastHelpPage);
    for (;;) {
        std::uint16_t command = 0;
        {
            HelpWindow dialog(page);
            command = desk->execView(&dialog);
        }
        // At either end the number stays put and the same page opens again, as it does after an
        // unlisted command.
        if (command == tv::cmNo) {
            if (page > kFirstHelpPage) --page;
        } else if (command == tv::cmYes) {
            if (page < kLastHelpPage) ++page;
        } else if (command == tv::cmCancel) {
            return;
        }
    }
}

}  // namespace app
