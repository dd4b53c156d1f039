#pragma once

#include <string>
#include <string_view>

#include "pharmacies/pharmacy_collection.h"
#include "tv/views/list_box.h"

namespace pharmacies {

// The rows of the pharmacy window, one name each, over the list read from the list file. Choosing a row
// broadcasts the name to the desktop; the add, delete and rename commands arrive as broadcasts and act
// on the focused row. A changed list is written back when the viewer is destroyed at shutdown; the details
// file beside it is written as soon as a pharmacy's details change or it is renamed.
class PharmacyListViewer : public tv::ListBox {
  public:
    // Reads the list file, found whatever its letter case.
    PharmacyListViewer(const tv::Rect& bounds, tv::ScrollBar* scrollBar);
    ~PharmacyListViewer() override;

    const tv::Palette& getPalette() const override;
    void handleEvent(tv::Event& event) override;
    std::string getText(int item, int maxLen) override;
    void selectItem(int item) override;

    PharmacyCollection* names() const;
    // The names of the program's pharmacy window, found by asking the desktop; nullptr when there is none.
    static PharmacyCollection* programNames();

    // Set by every confirmed add, rename and delete; the list file is rewritten only then.
    bool NamesChanged = false;

  private:
    void addPharmacy();
    void deletePharmacy();
    void renamePharmacy();
    // "Dane apteki" for the focused name, written to the details file on OK.
    void editDetails();
    // A renamed pharmacy's details go to its new name in the details file.
    void carryDetails(const std::string& from, const std::string& to);
    // The focused entry's name for a delete or rename, or false after telling why there is none to edit.
    bool focusedEditableName(std::string& name, std::string_view refusal);
    void listChanged(int row);
    void saveIfChanged();

    // The list file as the folder holds it (a DOS copy is upper-case), read and written under that name.
    std::string listFile_;
    // The list file exists but could not be read: writing would replace names never seen.
    bool keepFile_ = false;
    std::string readError_;
};

}  // namespace pharmacies
