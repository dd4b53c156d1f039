#include "app/help_window.h"

#include <algorithm>
#include <memory>

#include "shared/help_contexts.h"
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
constexpr std::uint8_t kLastPage = kPharmacyDetailsHelpPage;

// The parts of the Grafik page that F1 in each of its dialogs opens at: the lines that name the menu's
// items.
struct HelpPart {
    std::uint16_t helpCtx;
    std::uint8_t page;
    std::string_view line;  // code page 852; empty: the page's start
};
constexpr HelpPart kHelpParts[] = {
    {hcRotation, kGrafikHelpPage, "Rotacja..."_cp},
    {hcImportSheet, kGrafikHelpPage, "Import z arkusza..."_cp},
    {hcExportCsv, kGrafikHelpPage, "Eksport do arkusza..."_cp},
    {hcPrintSchedule, kGrafikHelpPage, "Drukuj grafik miesiąca..."_cp},
    {hcDoorNotice, kGrafikHelpPage, "Ogłoszenie na drzwi..."_cp},
    {hcExportCalendar, kGrafikHelpPage, "Eksport do kalendarza (.ics)..."_cp},
    {hcExportWebPage, kGrafikHelpPage, "Eksport strony WWW..."_cp},
    {hcDutyHours, kGrafikHelpPage, "Godziny dyżuru..."_cp},
    {hcPharmacyDetails, kPharmacyDetailsHelpPage, {}},
};

}  // namespace

std::string helpPageName(std::uint8_t page) {
    std::string name = "dyz00.hlp";
    name[kPageLetterIndex] = static_cast<char>('A' + std::min(page, kLastPage));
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

void ShowHelp(std::uint8_t page, std::string_view part) {
    tv::Desktop* desk = tv::desktop();
    if (!desk) return;
    page = std::min(page, kLastPage);
    const std::uint8_t first = page > kLastHelpPage ? kGrafikHelpPage : kFirstHelpPage;
    const std::uint8_t last = page > kLastHelpPage ? kLastPage : kLastHelpPage;
    for (;;) {
        std::uint16_t command = 0;
        {
            HelpWindow dialog(page);
            if (!part.empty()) dialog.text->scrollToLine(part);
            part = {};
            command = desk->execView(&dialog);
        }
        if (command == tv::cmNo) {
            if (page > first) --page;
        } else if (command == tv::cmYes) {
            if (page < last) ++page;
        } else if (command == tv::cmCancel) {
            return;
        }
    }
}

void ShowHelpFor(std::uint16_t helpCtx) {
    for (const HelpPart& part : kHelpParts)
        if (part.helpCtx == helpCtx) return ShowHelp(part.page, part.line);
    ShowHelp(kFirstHelpPage);
}

}  // namespace app
