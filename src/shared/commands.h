#pragma once

#include <cstdint>

// The program's own commands and broadcasts. Menu commands that concern a window's data are
// re-broadcast to the desktop by the application, and the window that owns the data acts on them.
inline constexpr std::uint16_t cmAddPharmacy = 1002;
inline constexpr std::uint16_t cmDeletePharmacy = 1003;
inline constexpr std::uint16_t cmModifyPharmacy = 1004;
inline constexpr std::uint16_t cmOpenRoster = 1005;
inline constexpr std::uint16_t cmSaveRoster = 1006;
inline constexpr std::uint16_t cmClearEditor = 1007;
inline constexpr std::uint16_t cmDeleteDuty = 1008;
inline constexpr std::uint16_t cmInsertDuty = 1009;
inline constexpr std::uint16_t cmDutyFocused = 1010;  // broadcast: CurrentDuty holds the focused duty
inline constexpr std::uint16_t cmNextWindow = 1011;
inline constexpr std::uint16_t cmPrevWindow = 1012;
inline constexpr std::uint16_t cmPharmacyChosen = 1013;  // broadcast, info: the chosen name (std::string*)
inline constexpr std::uint16_t cmDatePicked = 1014;      // broadcast, info: a roster::DutyDate
inline constexpr std::uint16_t cmStoreDuty = 1016;       // broadcast: store CurrentDuty in the roster
inline constexpr std::uint16_t cmNewRoster = 1017;
inline constexpr std::uint16_t cmExit = 1018;
inline constexpr std::uint16_t cmSendDuty = 1019;
inline constexpr std::uint16_t cmClearLine = 1021;
inline constexpr std::uint16_t cmHelpProgram = 1022;
inline constexpr std::uint16_t cmHelpWindows = 1023;
inline constexpr std::uint16_t cmHelpMenu = 1024;
inline constexpr std::uint16_t cmHelpCreateDuty = 1025;
inline constexpr std::uint16_t cmHelpCreateList = 1026;
inline constexpr std::uint16_t cmAbout = 1027;
inline constexpr std::uint16_t cmSendText = 1029;
inline constexpr std::uint16_t cmLoadDefaultRoster = 1030;
inline constexpr std::uint16_t cmSendOwnDuty = 1031;
inline constexpr std::uint16_t cmSetOwnDuty = 1032;
inline constexpr std::uint16_t cmPharmacyDetails = 1033;  // the focused pharmacy's address, phone and note
// The help pages of the Grafik menu and of the pharmacy details ("Pomoc" menu).
inline constexpr std::uint16_t cmHelpGrafik = 1034;
inline constexpr std::uint16_t cmHelpPharmacyDetails = 1035;

// The "Grafik" menu: rotations and spreadsheets (1051-1053); its printed and published forms follow
// from 1054 on.
inline constexpr std::uint16_t cmRotation = 1051;
inline constexpr std::uint16_t cmImportCsv = 1052;
inline constexpr std::uint16_t cmExportCsv = 1053;
inline constexpr std::uint16_t cmPrintSchedule = 1054;
inline constexpr std::uint16_t cmDoorNotice = 1055;
inline constexpr std::uint16_t cmExportCalendar = 1056;
inline constexpr std::uint16_t cmExportWebPage = 1057;
// The hour the duty changes and the duty hours ("Godziny dyżuru...").
inline constexpr std::uint16_t cmDutyHours = 1058;

// Program-internal broadcasts, kept apart from the menu's numbers above.
// The program is made to end (SIGTERM, SIGHUP, terminal gone) before the user could save: the roster
// window writes a roster with unsaved changes to a new recovery file. No info.
inline constexpr std::uint16_t cmSaveRecovery = 1040;
// The program ends normally: the windows write what they keep until the end (the pharmacy list) while a
// box can still tell the user about it. No info.
inline constexpr std::uint16_t cmSaveAtEnd = 1041;
// F1 was pressed: the application opens the help at the part about the dialog in use (a dialog of the
// Grafik menu, the pharmacy details), elsewhere at its first page. A command, no info.
inline constexpr std::uint16_t cmHelpKey = 1048;
// Asks who keeps the roster: the roster window's list (a roster::RosterViewer) handles it, so tv::message
// returns it, and rotations and imports read and fill the roster in force. No info.
inline constexpr std::uint16_t cmFindRoster = 1060;
// Asks who keeps the pharmacy list: the pharmacy window's list (a pharmacies::PharmacyListViewer)
// handles it, so tv::message returns it. No info.
inline constexpr std::uint16_t cmFindPharmacies = 1061;
