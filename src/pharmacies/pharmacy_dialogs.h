#pragma once

#include <memory>
#include <string_view>

#include "pharmacies/pharmacy_details.h"
#include "text/cp852.h"
#include "tv/views/dialog.h"

namespace tv {
class InputLine;
}

namespace pharmacies {

namespace dialog_texts {
using namespace text::literals;
inline constexpr std::string_view kAddTitle = "Nowa apteka"_cp;
inline constexpr std::string_view kAddPrompt = " Wpisz nazwę nowej apteki"_cp;
inline constexpr std::string_view kRenameTitle = "Zmiana nazwy"_cp;
inline constexpr std::string_view kRenamePrompt = " Wprowadź zmiany w nazwie"_cp;
inline constexpr std::string_view kDeleteTitle = "Potwierdzenie"_cp;
inline constexpr std::string_view kDeletePrompt = "Czy chcesz usunąć aptekę:"_cp;
inline constexpr std::string_view kEmptyList = "Lista jest pusta !"_cp;
inline constexpr std::string_view kNoDelete = "Nie wolno usuwać !!!"_cp;
inline constexpr std::string_view kNoRename = "Nie wolno modyfikować !!!"_cp;
inline constexpr std::string_view kDetailsTitle = "Dane apteki"_cp;
inline constexpr std::string_view kAddressLabel = "Adres:";
inline constexpr std::string_view kPhoneLabel = "Telefon:";
inline constexpr std::string_view kNoteLabel = "Uwagi:";
}  // namespace dialog_texts

// Shown under the name line: the two 20-character halves a name is split into on the two-line board.
inline constexpr std::string_view NameGuide = " [     1 linia      ][      2 linia     ]";

// Typed names are as long as one board line.
inline constexpr int kMaxTypedName = 40;
// The part of a name the delete question shows.
inline constexpr int kMaxShownName = 28;

// A dialog around one line holding a pharmacy name.
class PharmacyNameDialog : public tv::Dialog {
  public:
    using tv::Dialog::Dialog;
    tv::InputLine* nameLine = nullptr;
};

// "Dane apteki": the pharmacy's name above three lines, "Adres", "Telefon" and "Uwagi", then "OK" (the
// default) and "Anuluj". The address line has the focus.
class PharmacyDetailsDialog : public tv::Dialog {
  public:
    PharmacyDetailsDialog(std::string_view name, const PharmacyDetails& details);
    // What the lines hold, blanks at their ends dropped.
    PharmacyDetails details() const;

    tv::InputLine* addressLine = nullptr;
    tv::InputLine* phoneLine = nullptr;
    tv::InputLine* noteLine = nullptr;
};

// "Nowa apteka": an empty name line with the focus, "Dodaj" as the default.
std::unique_ptr<PharmacyNameDialog> makeAddPharmacyDialog();
// "Zmiana nazwy": the name (cut to the line's length) in the focused line, "OK" as the default.
std::unique_ptr<PharmacyNameDialog> makeRenamePharmacyDialog(std::string_view name);
// "Potwierdzenie": the name, cut, in a line that cannot be edited; "Tak" has the focus.
std::unique_ptr<PharmacyNameDialog> makeDeletePharmacyDialog(std::string_view name);

}  // namespace pharmacies
