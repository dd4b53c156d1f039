#pragma once

#include <cstdint>

// Help contexts of the dialogs that F1 explains at their own part of a help page; every other view has
// none (0), and F1 there opens the first page. They start at 101, clear of the framework's own.
inline constexpr std::uint16_t hcRotation = 101;
inline constexpr std::uint16_t hcImportSheet = 102;
inline constexpr std::uint16_t hcExportCsv = 103;
inline constexpr std::uint16_t hcPrintSchedule = 104;
inline constexpr std::uint16_t hcDoorNotice = 105;
inline constexpr std::uint16_t hcExportCalendar = 106;
inline constexpr std::uint16_t hcExportWebPage = 107;
inline constexpr std::uint16_t hcDutyHours = 108;
inline constexpr std::uint16_t hcPharmacyDetails = 109;
