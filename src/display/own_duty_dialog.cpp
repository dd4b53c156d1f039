#include "display/own_duty_dialog.h"

#include <optional>
#include <string>
#include <utility>

#include "display/board_lines_input.h"
#include "sys/fixed_file_name.h"
#include "text/cp852.h"
#include "tv/views/application.h"
#include "tv/views/message_box.h"

namespace display {

namespace {

using namespace text::literals;

// The own-duty file as the folder holds it (a DOS copy is upper-case).
std::string ownDutyFile() {
    return sys::findFixedFileName(kOwnDutyFile);
}

void showError(std::string_view what, const std::string& file, const sys::Error& error) {
    tv::errorBox(std::string(what) + file + ": " + error.reason);
}

// Reads file, or says why it could not.
std::optional<OwnDutyText> readOrTell(const std::string& file) {
    auto text = ReadOwnDutyText(file);
    if (!text) {
        showError("Nie można odczytać pliku "_cp, file, text.error());
        return std::nullopt;
    }
    return std::move(*text);
}

}  // namespace

std::optional<OwnDutyText> readOwnDutyOrTell() {
    return readOrTell(ownDutyFile());
}

void EditOwnDuty() {
    if (!tv::application()) return;
    // The text is written back to the file it was read from. Saving over a file whose text could not be
    // shown would lose it.
    const std::string file = ownDutyFile();
    const std::optional<OwnDutyText> text = readOrTell(file);
    if (!text) return;

    static const BoardLinesForm form{.bounds = kOwnDutyDialogBounds,
                                     .title = "Ustalenie własnego dyżuru"_cp,
                                     .prompt = tv::Rect(14, 2, 42, 3),
                                     .promptText = "Wpisz tekst własnego dyżuru"_cp,
                                     .tabHint = tv::Rect(17, 3, 41, 4),
                                     .cancelButton = tv::Rect(28, 10, 38, 12),
                                     .confirmButton = tv::Rect(15, 10, 25, 12),
                                     .confirmTitle = "Zapisz"_cp,
                                     .numberX = 4};
    const std::optional<SendLinesText> typed = askBoardLines(form, text->lines);
    if (!typed) return;

    OwnDutyText edited;
    edited.lines = *typed;
    if (auto written = WriteOwnDutyText(edited, file); !written)
        showError("Nie można zapisać pliku "_cp, file, written.error());
}

}  // namespace display
