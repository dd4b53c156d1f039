/*
 * Loads and saves the own-duty lines as a plain text file, treating a file that cannot be opened
 * as empty and passing other read errors to the caller.
 */
#include "display/own_duty_text.h"

#include <cerrno>
#include <vector>

#include "sys/text_file.h"

namespace display {

sys::Result<OwnDutyText> ReadOwnDutyText(const std::string& path) {
    OwnDutyText text;
    bool opened = false;
    auto lines = sys::readTextLines(path, &opened);
    // A directory may open and fail only on reading, so opened alone does not cover it.
    if (!lines) {
        // Missing, no access, or a directory: no own-duty text yet.
        if (!opened || lines.error().code == EISDIR) return text;
        return lines.error();
    }
    for (std::size_t i = 0; i < kOwnDutyLines && i < lines->size(); ++i)
        text.lines[i] = std::move((*lines)[i]);
    return text;
}

sys::Status WriteOwnDutyText(const OwnDutyText& text, const std::string& path) {
    return sys::writeTextLinesAtomic(path, std::vector<std::string>(text.lines.begin(), text.lines.end()));
}

}  // namespace display
