#include "app/help_text_view.h"

#include <algorithm>

#include "sys/directory.h"
#include "sys/fixed_file_name.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "tv/views/message_box.h"

namespace app {

using namespace text::literals;

// Handed out by reference, so a change to the list holds for later lookups.
std::vector<std::string>& helpPageFolders() {
    static std::vector<std::string> folders{DYZURY_DATA_DIR, DYZURY_BUILD_HELP_DIR};
    return folders;
}

std::string locateHelpPage(std::string_view fileName) {
    // Pages copied from a DOS disk are upper-case.
    std::string name = sys::findFixedFileName(fileName);
    if (sys::isRegularFile(name)) return name;
    for (const std::string& folder : helpPageFolders()) {
        std::string path = sys::fixedFilePath(fileName, folder);
        if (sys::isRegularFile(path)) return path;
    }
    return name;
}

HelpTextView::HelpTextView(const tv::Rect& bounds, tv::ScrollBar* hBar, tv::ScrollBar* vBar,
                           std::string_view fileName)
    : tv::Scroller(bounds, hBar, vBar) {
    auto lines = sys::readTextLines(locateHelpPage(fileName));
    if (!lines) {
        tv::errorBox("Nie mogę odczytać pliku pomocy"_cp);
        return;
    }
    // A longer page keeps its first 256 lines; the rest is not shown.
    const std::size_t kept = std::min(lines->size(), static_cast<std::size_t>(kLineSlots));
    // Empty lines leave no text but still count in the height set below: a 300-line page gives
    // 256.
    for (std::size_t i = 0; i < kept; ++i)
        if (!(*lines)[i].empty()) HelpPageLines[i] = std::move((*lines)[i]);
    setLimit(kContentWidth, static_cast<int>(kept));
}

void HelpTextView::scrollToLine(std::string_view line) {
    for (int i = 0; i < kLineSlots; ++i) {
        const auto& slot = HelpPageLines[static_cast<std::size_t>(i)];
        if (slot && *slot == line) {
            // A part near the page's end still comes to the top: the blank rows below it are shown.
            setLimit(limit.x, std::max(limit.y, i + size.y));
            scrollTo(delta.x, i);
            return;
        }
    }
}

void HelpTextView::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(1));
    tv::DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, U' ', color, size.x);
        const int i = delta.y + y;
        // The buffer is already blank, so an empty slot or a row past the last line wipes what
        // stood there.
        if (i >= 0 && i < kLineSlots && HelpPageLines[static_cast<std::size_t>(i)]) {
            std::string_view line = *HelpPageLines[static_cast<std::size_t>(i)];
            const auto skip = static_cast<std::size_t>(std::max(delta.x, 0));
            // substr throws when the start lies past the end, hence the test; a shorter line stays
            // blank.
            if (skip < line.size()) b.moveStr(0, line.substr(skip), color, size.x);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

}  // namespace app
