#include "roster/output_file_question.h"

#include <utility>

#include "sys/file_name.h"
#include "sys/output_file.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/geometry.h"
#include "tv/views/message_box.h"

namespace roster {

using namespace text::literals;

namespace {

const tv::Rect kWideBoxBounds(10, 7, 70, 16);

constexpr std::string_view kExistsBefore = "Plik "_cp;
constexpr std::string_view kExistsAfter = " już istnieje. Zastąpić?"_cp;
constexpr std::string_view kNotSavedBefore = "Nie można zapisać do pliku "_cp;
constexpr std::string_view kChooseAnother = " (wybierz inną nazwę)."_cp;
constexpr std::string_view kCannotUseName = "Nie można użyć nazwy "_cp;

}  // namespace

std::uint16_t wideMessageBox(std::string_view cp852Text, std::uint16_t options) {
    return tv::messageBoxRect(kWideBoxBounds, cp852Text, options);
}

bool outputMayBeSaved(const std::string& path) {
    const sys::OutputCheck check = sys::checkOutputFile(path);
    const std::string shown = sys::shownFileName(path);
    switch (check.kind) {
        case sys::OutputKind::New:
            return true;
        case sys::OutputKind::Existing:
            return wideMessageBox(std::string(kExistsBefore) + shown + std::string(kExistsAfter),
                                  tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) == tv::cmYes;
        case sys::OutputKind::DataFile:
            wideMessageBox(
                std::string(kNotSavedBefore) + shown + ": " + check.reason + std::string(kChooseAnother),
                tv::mfError | tv::mfOKButton);
            return false;
        case sys::OutputKind::Unwritable:
            wideMessageBox(std::string(kNotSavedBefore) + shown + ": " + check.reason + ".",
                           tv::mfError | tv::mfOKButton);
            return false;
    }
    return false;
}

std::optional<std::string> typedFileName(std::string_view typed) {
    auto held = sys::fileSystemName(typed);
    if (held) return std::move(*held);
    wideMessageBox(std::string(kCannotUseName) + std::string(typed) + ": " + held.error().reason + ".",
                   tv::mfError | tv::mfOKButton);
    return std::nullopt;
}

}  // namespace roster
