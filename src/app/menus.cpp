#include "app/menus.h"

#include <string>
#include <vector>

#include "shared/commands.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/core/keys.h"
#include "tv/views/menu.h"

namespace app {

using namespace text::literals;

namespace {

// Every item gets hcNoContext, so no entry carries a help context of its own.
tv::MenuItem item(std::string_view name, std::uint16_t command, std::uint16_t keyCode,
                  std::string_view keyText) {
    return tv::MenuItem(name, command, keyCode, tv::hcNoContext, keyText);
}

// For entries reached through the menu alone: no key code and no key text.
tv::MenuItem item(std::string_view name, std::uint16_t command) {
    return item(name, command, tv::kbNoKey, {});
}

}  // namespace

std::unique_ptr<tv::MenuBar> buildMenuBar(tv::Rect r) {
    r.b.y = r.a.y + 1;
    tv::Menu menu =
        tv::SubMenu("~D~yżur "_cp, tv::kbAltD) + item("Nowa Lista"_cp, cmNewRoster) +
        item("Odczytaj Listę"_cp, cmOpenRoster, tv::kbF3, "F3") +
        item("Zapisz Listę"_cp, cmSaveRoster, tv::kbF2, "F2") + tv::newLine() +
        item("Kasuj Linię"_cp, cmClearLine, tv::kbAltK, "Alt-K") +
        item("Czyść Cały"_cp, cmClearEditor, tv::kbAltC, "Alt-C") +
        item("Wstaw Dyżur"_cp, cmInsertDuty, tv::kbAltW, "Alt-W") +
        item("Usuń Dyżur"_cp, cmDeleteDuty, tv::kbAltR, "Alt-R") + tv::newLine() +
        item("Wyjście"_cp, cmExit, tv::kbAltX, "Alt-X") + tv::SubMenu("W~y~syłanie "_cp, tv::kbAltY) +
        item("Wyślij Dyżur "_cp, cmSendDuty, tv::kbAltQ, "Alt-Q") +
        // Alt-T belongs to the status line; the item only shows it.
        item("Wyślij Tekst "_cp, cmSendText, tv::kbNoKey, "Alt-T") +
        item("Wyślij Własny Dyżur "_cp, cmSendOwnDuty, tv::kbAltL, "Alt-L") +
        tv::SubMenu("~A~pteki "_cp, tv::kbAltA) +
        item("Dodaj Nową Aptekę"_cp, cmAddPharmacy, tv::kbAltN, "Alt-N") +
        item("Usuń Aptekę"_cp, cmDeletePharmacy, tv::kbAltU, "Alt-U") +
        item("Modyfikuj Aptekę"_cp, cmModifyPharmacy, tv::kbAltM, "Alt-M") +
        item("Adres i telefon..."_cp, cmPharmacyDetails) + tv::newLine() +
        item("Ustaw Własny Dyżur"_cp, cmSetOwnDuty) + tv::SubMenu("~O~kna "_cp, tv::kbAltO) +
        item("Następne"_cp, cmNextWindow, tv::kbF6, "F6") +
        item("Poprzednie"_cp, cmPrevWindow, tv::kbShiftF6, "Shift-F6") +
        tv::SubMenu("~P~omoc"_cp, tv::kbAltP) + item("Działanie programu"_cp, cmHelpProgram) +
        item("Opis okienek"_cp, cmHelpWindows) + item("Opis menu"_cp, cmHelpMenu) +
        item("Jak utworzyć dyżur"_cp, cmHelpCreateDuty) + item("Jak utworzyć listę"_cp, cmHelpCreateList) +
        item("Menu Grafik"_cp, cmHelpGrafik) + item("Dane apteki"_cp, cmHelpPharmacyDetails) + tv::newLine() +
        item("Kontakt telefoniczny"_cp, cmAbout) + tv::SubMenu("~G~rafik"_cp, tv::kbAltG) +
        item("Rotacja..."_cp, cmRotation) + item("Import z arkusza..."_cp, cmImportCsv) +
        item("Eksport do arkusza..."_cp, cmExportCsv) + tv::newLine() +
        item("Drukuj grafik miesiąca..."_cp, cmPrintSchedule) +
        item("Ogłoszenie na drzwi..."_cp, cmDoorNotice) +
        item("Eksport do kalendarza (.ics)..."_cp, cmExportCalendar) +
        item("Eksport strony WWW..."_cp, cmExportWebPage) + tv::newLine() +
        item("Godziny dyżuru..."_cp, cmDutyHours);
    return std::make_unique<tv::MenuBar>(r, std::move(menu));
}

std::unique_ptr<tv::StatusLine> buildStatusLine(tv::Rect r) {
    // The bottom edge is exclusive: rows 0 to 25 become 24 to 25.
    r.a.y = r.b.y - 1;
    std::vector<tv::StatusDef> defs;
    // One definition spans the whole 16-bit range of contexts, so no second one is needed. F10
    // sends the framework's own cmMenu, the other two the program's commands.
    defs.push_back(
        tv::StatusDef{0,
                      0xFFFF,
                      {tv::StatusItem{std::string("~Alt-X~ Wyjście"_cp), tv::kbAltX, cmExit},
                       tv::StatusItem{std::string("~Alt-T~ Wysłanie tekstu"_cp), tv::kbAltT, cmSendText},
                       tv::StatusItem{std::string("~F10~ Menu"_cp), tv::kbF10, tv::cmMenu}}});
    return std::make_unique<tv::StatusLine>(r, std::move(defs));
}

}  // namespace app
