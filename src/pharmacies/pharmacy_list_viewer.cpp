#include "pharmacies/pharmacy_list_viewer.h"

#include <cerrno>
#include <memory>

#include "pharmacies/own_duty_marker.h"
#include "pharmacies/pharmacy_details.h"
#include "pharmacies/pharmacy_dialogs.h"
#include "pharmacies/pharmacy_list_file.h"
#include "pharmacies/upper_case_name.h"
#include "shared/commands.h"
#include "shared/program_state.h"
#include "sys/fixed_file_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/input_line.h"
#include "tv/views/message_box.h"

namespace pharmacies {

using namespace text::literals;

namespace {

constexpr std::string_view kCannotRead = "Nie mogę odczytać listy aptek !"_cp;
constexpr std::string_view kReadFailed = "Błąd odczytu pliku "_cp;
constexpr std::string_view kWriteFailed = "Nie można zapisać listy aptek do pliku "_cp;
constexpr std::string_view kNotWritten = "Nie zapisano zmian listy aptek: pliku "_cp;
constexpr std::string_view kNotWrittenWhy = " nie dało się odczytać ("_cp;
constexpr std::string_view kSideFailed = "), a zapis do pliku "_cp;

// A list file that exists but cannot be read is never replaced; the list built in this run goes beside it.
constexpr std::string_view kSideSuffix = ".nowa";
constexpr std::string_view kKeptHead = "Pliku "_cp;
constexpr std::string_view kKeptWhy = " nie da się odczytać ("_cp;
constexpr std::string_view kKeptTail =
    "), więc nie został zastąpiony. Lista aptek z tej sesji jest w pliku "_cp;

// Each followed by the error's reason, which names the details file.
constexpr std::string_view kDetailsUnreadable = "Nie można odczytać danych aptek: "_cp;
constexpr std::string_view kDetailsNotSaved = "Nie można zapisać danych aptek: "_cp;
constexpr std::string_view kDetailsNotCarried = "Dane apteki nie przeszły na nową nazwę: "_cp;

}  // namespace

PharmacyListViewer::PharmacyListViewer(const tv::Rect& bounds, tv::ScrollBar* scrollBar)
    : tv::ListBox(bounds, 1, scrollBar), listFile_(sys::findFixedFileName(kPharmacyListFile)) {
    PharmacyListLoad load = LoadPharmacyList(listFile_);
    if (load.error) {
        // A missing file is an empty list to start from; any other failure leaves a file whose names
        // we never saw, so it must not be replaced by what this run holds.
        keepFile_ = load.error->code != ENOENT;
        readError_ = load.error->reason;
        // In a new folder the list is yet to be made: nothing to report.
        const bool expected = load.error->code == ENOENT && shared::NewDataFolder;
        if (!expected && load.openFailed)
            tv::errorBox(kCannotRead);
        else if (!expected)
            tv::errorBox(std::string(kReadFailed) + listFile_ + ": " + load.error->reason);
    }
    newList(std::move(load.names));
    NamesChanged = false;
}

PharmacyListViewer::~PharmacyListViewer() {
    saveIfChanged();
}

void PharmacyListViewer::saveIfChanged() {
    PharmacyCollection* list = names();
    if (!list || !NamesChanged) return;
    // Written once: at the end of a normal run, else when the window is destroyed.
    NamesChanged = false;
    if (keepFile_) {
        const std::string side = listFile_ + std::string(kSideSuffix);
        sys::Status kept = SavePharmacyList(*list, side);
        if (kept)
            shared::reportEndNotice(std::string(kKeptHead) + listFile_ + std::string(kKeptWhy) + readError_ +
                                    std::string(kKeptTail) + side + ".");
        else
            shared::reportShutdownError(std::string(kNotWritten) + listFile_ + std::string(kNotWrittenWhy) +
                                        readError_ + std::string(kSideFailed) + side + ": " +
                                        kept.error().reason);
        return;
    }
    sys::Status saved = SavePharmacyList(*list, listFile_);
    if (!saved)
        shared::reportShutdownError(std::string(kWriteFailed) + listFile_ + ": " + saved.error().reason);
}

PharmacyCollection* PharmacyListViewer::names() const {
    // The viewer only ever holds the collection it loaded.
    return static_cast<PharmacyCollection*>(list());
}

const tv::Palette& PharmacyListViewer::getPalette() const {
    // active rows, inactive rows, focused row, selected row, divider: entries of the window's palette
    static const tv::Palette p{2, 1, 7, 7, 6};
    return p;
}

std::string PharmacyListViewer::getText(int item, int) {
    PharmacyCollection* list = names();
    if (!list || item < 0 || static_cast<std::size_t>(item) >= list->count()) return {};
    return std::string(list->textAt(static_cast<std::size_t>(item)));
}

void PharmacyListViewer::selectItem(int item) {
    PharmacyCollection* list = names();
    if (!list || item < 0 || static_cast<std::size_t>(item) >= list->count()) return;
    // The receiver copies the text at once; an entry without a name sends no name.
    const Name entry = list->at(static_cast<std::size_t>(item));
    std::string name(entry.value_or(std::string_view()));
    tv::message(tv::desktop(), tv::evBroadcast, cmPharmacyChosen, entry ? &name : nullptr);
}

PharmacyCollection* PharmacyListViewer::programNames() {
    tv::Desktop* desk = tv::desktop();
    auto* list =
        dynamic_cast<PharmacyListViewer*>(tv::message(desk, tv::evBroadcast, cmFindPharmacies, nullptr));
    return list ? list->names() : nullptr;
}

void PharmacyListViewer::handleEvent(tv::Event& event) {
    tv::ListBox::handleEvent(event);
    switch (event.what) {
        case tv::evKeyDown:
            if (event.keyDown.keyCode == tv::kbEnter) {
                if (range > 0) selectItem(focused);
                clearEvent(event);
            } else if (event.keyDown.keyCode == tv::kbDel) {
                // The same deletion as the menu's; the key goes on unhandled.
                tv::message(tv::desktop(), tv::evBroadcast, cmDeletePharmacy, nullptr);
            }
            break;
        case tv::evBroadcast:
            switch (event.message.command) {
                case cmAddPharmacy:
                    addPharmacy();
                    break;
                case cmDeletePharmacy:
                    deletePharmacy();
                    break;
                case cmModifyPharmacy:
                    renamePharmacy();
                    break;
                case cmPharmacyDetails:
                    editDetails();
                    break;
                case cmSaveAtEnd:
                    saveIfChanged();
                    break;
                case cmFindPharmacies:
                    // Answered by handling it: tv::message returns this list.
                    clearEvent(event);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool PharmacyListViewer::focusedEditableName(std::string& name, std::string_view refusal) {
    PharmacyCollection* list = names();
    if (!list || list->empty()) {
        tv::errorBox(dialog_texts::kEmptyList);
        return false;
    }
    name = list->textAt(static_cast<std::size_t>(focused));
    if (isOwnDutyMarker(name)) {
        tv::errorBox(refusal);
        return false;
    }
    return true;
}

void PharmacyListViewer::addPharmacy() {
    auto dialog = makeAddPharmacyDialog();
    if (tv::execOnDesktop(*dialog) != tv::cmOK) return;
    std::string name = dialog->nameLine->text();
    UpperCaseName(name);
    names()->insertName(name);
    listChanged(focused);
}

void PharmacyListViewer::deletePharmacy() {
    std::string name;
    if (!focusedEditableName(name, dialog_texts::kNoDelete)) return;
    auto dialog = makeDeletePharmacyDialog(name);
    if (tv::execOnDesktop(*dialog) != tv::cmOK) return;
    const int row = focused;
    names()->removeAt(static_cast<std::size_t>(row));
    listChanged(row);
}

void PharmacyListViewer::renamePharmacy() {
    std::string name;
    if (!focusedEditableName(name, dialog_texts::kNoRename)) return;
    auto dialog = makeRenamePharmacyDialog(name);
    if (tv::execOnDesktop(*dialog) != tv::cmOK) return;
    const int row = focused;
    names()->removeAt(static_cast<std::size_t>(row));
    std::string newName = dialog->nameLine->text();
    UpperCaseName(newName);
    names()->insertName(newName);
    listChanged(row);
    carryDetails(name, newName);
}

void PharmacyListViewer::carryDetails(const std::string& from, const std::string& to) {
    // The details file is written at once: it is not the list file, which waits for the end of the run.
    auto table = LoadPharmacyDetails();
    if (!table) {
        tv::errorBox(std::string(kDetailsNotCarried) + table.error().reason);
        return;
    }
    if (!table->rename(from, to)) return;
    if (sys::Status saved = SavePharmacyDetails(*table); !saved)
        tv::errorBox(std::string(kDetailsNotCarried) + saved.error().reason);
}

void PharmacyListViewer::editDetails() {
    PharmacyCollection* list = names();
    if (!list || list->empty()) {
        tv::errorBox(dialog_texts::kEmptyList);
        return;
    }
    const Name name = list->at(static_cast<std::size_t>(focused));
    if (!name) return;  // the entry without a name has nothing to describe
    // Read afresh each time, so an edit never writes back rows the file no longer holds; a file that
    // cannot be read is never replaced.
    auto table = LoadPharmacyDetails();
    if (!table) {
        tv::errorBox(std::string(kDetailsUnreadable) + table.error().reason);
        return;
    }
    const std::string shown(*name);
    const PharmacyDetails* known = table->find(shown);
    auto dialog = std::make_unique<PharmacyDetailsDialog>(shown, known ? *known : PharmacyDetails());
    if (tv::execOnDesktop(*dialog) != tv::cmOK) return;
    if (!table->set(shown, dialog->details())) return;
    if (sys::Status saved = SavePharmacyDetails(*table); !saved)
        tv::errorBox(std::string(kDetailsNotSaved) + saved.error().reason);
}

void PharmacyListViewer::listChanged(int row) {
    // The focus keeps its row number (the new last row when the last one went); the edited name goes
    // to its sorted place.
    setRange(static_cast<int>(names()->count()));
    focusItemNum(row);
    drawView();
    NamesChanged = true;
}

}  // namespace pharmacies
