#include "app/about_box.h"

#include "text/cp852.h"
#include "tv/views/message_box.h"

namespace app {

using namespace text::literals;

std::string aboutText() {
    // The indents place both lines under each other in the box's text area.
    std::string text("       Program DYŻURY"_cp);
    text += '\n';
    text += "         tel. ";
    text += text::utf8ToCp852(DYZURY_MAKER_PHONE);
    return text;
}

void showAboutBox() {
    tv::messageBox(aboutText(), tv::mfInformation | tv::mfOKButton);
}

}  // namespace app
