/*
 * Builds a modal dialog from option bits and returns the command that ends it. messageBox centres
 * a fixed-size rectangle and passes it to messageBoxRect, which adds the text and a centred row of
 * buttons and runs the dialog on the desktop.
 */
#include "tv/views/message_box.h"

#include <memory>
#include <vector>

#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/static_text.h"

namespace tv {

using namespace text::literals;

namespace {

// Indexed by the low two option bits, so the order must follow mfWarning to mfConfirmation.
constexpr std::string_view kTitles[] = {"Ostrzeżenie"_cp, "Błąd"_cp, "Informacja"_cp, "Potwierdzenie"_cp};

struct ButtonKind {
    std::uint16_t flag;
    std::string_view title;
    std::uint16_t command;
};
// Table order is the order on screen, and the first button chosen becomes the default.
constexpr ButtonKind kButtons[] = {{mfYesButton, "~T~ak"_cp, cmYes},
                                   {mfNoButton, "~N~ie"_cp, cmNo},
                                   {mfOKButton, "OK"_cp, cmOK},
                                   {mfCancelButton, "Anuluj"_cp, cmCancel}};

constexpr Point kButtonSize{10, 2};
constexpr int kButtonGap = 2;

}  // namespace

std::uint16_t messageBoxRect(const Rect& bounds, std::string_view text, std::uint16_t options) {
    Desktop* desk = desktop();
    // Without a desktop nothing is shown and the caller sees a cancel.
    if (!desk) return cmCancel;
    Dialog dialog(bounds, kTitles[options & 0x3]);
    const Point size = dialog.size;
    dialog.insert(std::make_unique<StaticText>(Rect(3, 2, size.x - 3, size.y - 3), text));

    std::vector<const ButtonKind*> chosen;
    for (const ButtonKind& kind : kButtons)
        if (options & kind.flag) chosen.push_back(&kind);
    const int count = static_cast<int>(chosen.size());
    // Three buttons take 3 * 10 + 2 * 2 = 34 columns; in a dialog 40 wide they start at 3, 15 and
    // 27.
    const int total = count * kButtonSize.x + (count > 0 ? (count - 1) * kButtonGap : 0);
    int x = (size.x - total) / 2;
    bool first = true;
    for (const ButtonKind* kind : chosen) {
        Rect r(x, size.y - 3, x + kButtonSize.x, size.y - 3 + kButtonSize.y);
        dialog.insert(std::make_unique<Button>(r, kind->title, kind->command, first ? bfDefault : bfNormal));
        first = false;
        x += kButtonSize.x + kButtonGap;
    }
    dialog.selectNext();
    return desk->execView(&dialog);
}

std::uint16_t messageBox(std::string_view text, std::uint16_t options) {
    Rect r({0, 0}, kMessageBoxSize);
    if (Desktop* desk = desktop())
        r.move((desk->size.x - kMessageBoxSize.x) / 2, (desk->size.y - kMessageBoxSize.y) / 2);
    return messageBoxRect(r, text, options);
}

}  // namespace tv
