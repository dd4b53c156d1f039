/*
 * Builds the three modal boxes for adding, renaming and deleting a pharmacy, each returned ready
 * to run with its title, texts, buttons and one name line. The add and rename boxes take up to
 * kMaxTypedName characters, while the delete box only displays a name. Views are handed over by
 * unique_ptr, and nameLine keeps a plain pointer into the dialog, so the typed text must be read
 * while the dialog still exists.
 */
#include "pharmacies/pharmacy_dialogs.h"

#include <string>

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

}  // namespace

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
