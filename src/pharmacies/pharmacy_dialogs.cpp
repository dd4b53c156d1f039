#include "pharmacies/pharmacy_dialogs.h"

#include <string>

#include "shared/help_contexts.h"
#include "text/trimmed.h"
#include "tv/core/commands.h"
#include "tv/views/button.h"
#include "tv/views/input_line.h"
#include "tv/views/static_text.h"

namespace pharmacies {

using namespace dialog_texts;

namespace {

// Both name dialogs share their frame and the place of the prompt, the name line and its guide.
const tv::Rect kNameDialogBounds(9, 7, 61, 18);
const tv::Rect kPromptBounds(13, 2, 39, 3);
const tv::Rect kGuideBounds(5, 5, 47, 6);
// 42 cells wide, two more than the 40 characters of kMaxTypedName; the guide shares its columns so
// that its brackets stay under the text.
const tv::Rect kNameLineBounds(5, 4, 47, 5);

const tv::Rect kAddCancelBounds(26, 8, 36, 10);
const tv::Rect kAddOkBounds(14, 8, 24, 10);
const tv::Rect kRenameCancelBounds(27, 8, 37, 10);
const tv::Rect kRenameOkBounds(14, 8, 24, 10);

const tv::Rect kDeleteDialogBounds(19, 7, 51, 16);
const tv::Rect kDeletePromptBounds(3, 2, 29, 3);
const tv::Rect kDeleteNameBounds(2, 4, 30, 5);
const tv::Rect kDeleteNoBounds(15, 6, 23, 8);
const tv::Rect kDeleteYesBounds(5, 6, 13, 8);

// The details dialog: wide enough for a whole phone and most of an address, one line per detail.
const tv::Rect kDetailsDialogBounds(4, 5, 76, 18);
const tv::Rect kDetailsNameBounds(3, 2, 69, 3);
constexpr int kDetailsLabelX = 3;
constexpr int kDetailsLineX = 12;
constexpr int kDetailsLineEnd = 69;
constexpr int kDetailsPhoneEnd = kDetailsLineX + static_cast<int>(kMaxPhone) + 2;
constexpr int kAddressRow = 4;
constexpr int kPhoneRow = 6;
constexpr int kNoteRow = 8;
const tv::Rect kDetailsOkBounds(23, 10, 33, 12);
const tv::Rect kDetailsCancelBounds(37, 10, 47, 12);

}  // namespace

PharmacyDetailsDialog::PharmacyDetailsDialog(std::string_view name, const PharmacyDetails& details)
    : tv::Dialog(kDetailsDialogBounds, kDetailsTitle) {
    helpCtx = hcPharmacyDetails;
    insert(std::make_unique<tv::StaticText>(kDetailsNameBounds, name));
    auto line = [this](int row, std::string_view label, int end, std::size_t maxLen,
                       const std::string& text) {
        insert(
            std::make_unique<tv::StaticText>(tv::Rect(kDetailsLabelX, row, kDetailsLineX, row + 1), label));
        tv::InputLine* input = insert(std::make_unique<tv::InputLine>(
            tv::Rect(kDetailsLineX, row, end, row + 1), static_cast<int>(maxLen)));
        input->setText(text);
        return input;
    };
    addressLine = line(kAddressRow, kAddressLabel, kDetailsLineEnd, kMaxAddress, details.address);
    phoneLine = line(kPhoneRow, kPhoneLabel, kDetailsPhoneEnd, kMaxPhone, details.phone);
    noteLine = line(kNoteRow, kNoteLabel, kDetailsLineEnd, kMaxNote, details.note);
    insert(std::make_unique<tv::Button>(kDetailsOkBounds, "OK", tv::cmOK, tv::bfDefault));
    insert(std::make_unique<tv::Button>(kDetailsCancelBounds, "Anuluj", tv::cmCancel, tv::bfNormal));
    addressLine->select();
}

PharmacyDetails PharmacyDetailsDialog::details() const {
    return {std::string(text::trimmed(addressLine->text())), std::string(text::trimmed(phoneLine->text())),
            std::string(text::trimmed(noteLine->text()))};
}

std::unique_ptr<PharmacyNameDialog> makeAddPharmacyDialog() {
    auto d = std::make_unique<PharmacyNameDialog>(kNameDialogBounds, kAddTitle);
    d->insert(std::make_unique<tv::StaticText>(kPromptBounds, kAddPrompt));
    d->insert(std::make_unique<tv::StaticText>(kGuideBounds, NameGuide));
    d->nameLine = d->insert(std::make_unique<tv::InputLine>(kNameLineBounds, kMaxTypedName));
    d->insert(std::make_unique<tv::Button>(kAddCancelBounds, "Anuluj", tv::cmCancel, tv::bfNormal));
    d->insert(std::make_unique<tv::Button>(kAddOkBounds, "Dodaj", tv::cmOK, tv::bfDefault));
    // Selected after every view is in, so the focus rests on the name line whatever the order of
    // insertion.
    d->nameLine->select();
    return d;
}

std::unique_ptr<PharmacyNameDialog> makeRenamePharmacyDialog(std::string_view name) {
    auto d = std::make_unique<PharmacyNameDialog>(kNameDialogBounds, kRenameTitle);
    d->insert(std::make_unique<tv::Button>(kRenameCancelBounds, "Anuluj", tv::cmCancel, tv::bfNormal));
    d->insert(std::make_unique<tv::Button>(kRenameOkBounds, "OK", tv::cmOK, tv::bfDefault));
    d->insert(std::make_unique<tv::StaticText>(kPromptBounds, kRenamePrompt));
    d->insert(std::make_unique<tv::StaticText>(kGuideBounds, NameGuide));
    d->nameLine = d->insert(std::make_unique<tv::InputLine>(kNameLineBounds, kMaxTypedName));
    // One byte is one character in code page 852, so the cut cannot split a letter; a shorter or
    // empty name passes whole.
    d->nameLine->setText(std::string(name.substr(0, kMaxTypedName)));
    d->nameLine->select();
    return d;
}

std::unique_ptr<PharmacyNameDialog> makeDeletePharmacyDialog(std::string_view name) {
    auto d = std::make_unique<PharmacyNameDialog>(kDeleteDialogBounds, kDeleteTitle);
    d->insert(std::make_unique<tv::StaticText>(kDeletePromptBounds, kDeletePrompt));
    auto line = std::make_unique<tv::InputLine>(kDeleteNameBounds, kMaxShownName);
    // Only shown: the line never takes the focus, and a long name shows from its start.
    line->setState(tv::sfDisabled, true);
    // Cutting to 28 characters loses nothing but display: the viewer deletes by row number and
    // does not read this line back.
    line->setText(std::string(name.substr(0, kMaxShownName)));
    line->selectAll(false);
    d->nameLine = d->insert(std::move(line));
    d->insert(std::make_unique<tv::Button>(kDeleteNoBounds, "Nie", tv::cmCancel, tv::bfNormal));
    tv::Button* yes =
        d->insert(std::make_unique<tv::Button>(kDeleteYesBounds, "Tak", tv::cmOK, tv::bfDefault));
    yes->select();
    return d;
}

}  // namespace pharmacies
