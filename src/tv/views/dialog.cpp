/*
 * Turns keys and closing commands into the end of a modal loop. Esc is put back as a cmCancel
 * command and Enter as a cmDefault broadcast; a closing command that arrives while the dialog is
 * modal goes to endModal. The base window handles each event first, so a subview that clears Enter
 * or Esc keeps it from the dialog.
 */
#include "tv/views/dialog.h"

#include "tv/core/commands.h"
#include "tv/core/keys.h"

namespace tv {

Dialog::Dialog(const Rect& bounds, std::string_view aTitle) : Window(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

const Palette& Dialog::getPalette() const {
    static const Palette gray = [] {
        std::string bytes;
        // Dialog entry 1 becomes owner entry 32, and entry 32 becomes 63.
        for (int i = 32; i <= 63; ++i) bytes.push_back(static_cast<char>(i));
        return Palette(bytes);
    }();
    return gray;
}

void Dialog::handleEvent(Event& event) {
    Window::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                clearEvent(event);
                putEvent(Event::command(evCommand, cmCancel));
            } else if (event.keyDown.keyCode == kbEnter) {
                clearEvent(event);
                putEvent(Event::command(evBroadcast, cmDefault));
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // A dialog that is not modal leaves the command uncleared.
                    if (state & sfModal) {
                        endModal(event.message.command);
                        clearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool Dialog::valid(std::uint16_t command) {
    // Cancelling asks no subview, so bad input in a field cannot hold the user in the dialog.
    return command == cmCancel || Window::valid(command);
}

}  // namespace tv
