#include "publish/publish_menu.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/own_duty_text.h"
#include "formats/format_module.h"
#include "pharmacies/pharmacy_collection.h"
#include "pharmacies/pharmacy_details.h"
#include "pharmacies/pharmacy_list_viewer.h"
#include "publish/calendar_export.h"
#include "publish/door_notice.h"
#include "publish/pharmacy_facts.h"
#include "publish/publish_outputs.h"
#include "roster/output_file_question.h"
#include "schedule/change_text.h"
#include "schedule/csv_export.h"
#include "schedule/csv_file_dialogs.h"
#include "schedule/roster_end.h"
#include "schedule/xlsx_export.h"
#include "shared/commands.h"
#include "shared/duty_day.h"
#include "shared/help_contexts.h"
#include "sys/ascii_case.h"
#include "sys/calendar_date.h"
#include "sys/file_name.h"
#include "sys/private_file.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "text/trimmed.h"
#include "tv/core/commands.h"
#include "tv/views/application.h"
#include "tv/views/button.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/input_line.h"
#include "tv/views/list_box.h"
#include "tv/views/message_box.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/static_text.h"

namespace publish {

using namespace text::literals;

namespace {

// The dialog of the typed values (the month, the day, the file): a prompt and a line, a second pair when
// asked for, OK and Anuluj. The calendar's dialog adds a list of the pharmacies below its file line.
constexpr int kAskLeft = 8;
constexpr int kAskWidth = 64;
constexpr int kAskTop = 6;
constexpr int kFieldRows = 3;  // the prompt, the line, a blank row
constexpr int kLineLength = 60;

// The dialogs' titles and prompts.
constexpr std::string_view kPrintTitle = "Drukuj grafik miesiąca"_cp;
constexpr std::string_view kMonthPrompt = "Miesiąc (M.RRRR):"_cp;
constexpr std::string_view kNoticeTitle = "Ogłoszenie na drzwi"_cp;
constexpr std::string_view kDayPrompt = "Dzień dyżuru (D.M.RRRR):"_cp;
constexpr std::string_view kFilePrompt = "Plik:"_cp;
constexpr std::string_view kCalendarTitle = "Eksport do kalendarza (.ics)"_cp;
constexpr std::string_view kCalendarFilePrompt = "Plik (.ics):"_cp;
constexpr std::string_view kPharmacyPrompt = "Dyżury apteki:"_cp;
constexpr std::string_view kAllPharmacies = "(wszystkie apteki)"_cp;
constexpr std::string_view kWebTitle = "Eksport strony WWW"_cp;
constexpr std::string_view kWebMonthPrompt = "Miesiąc (M.RRRR; puste: cały grafik):"_cp;
constexpr std::string_view kWebFilePrompt = "Plik (.html):"_cp;
constexpr std::string_view kCsvTitle = "Eksport do arkusza"_cp;

struct Field {
    std::string_view prompt;  // code page 852
    std::string value;        // code page 852
    bool fileName = false;    // a file's name: a character the screen cannot hold is refused, not dropped
};

// The OK and Anuluj buttons of the menu's dialogs, at row.
void insertOkAndCancel(tv::Dialog& dialog, int row) {
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(18, row, 28, row + 2), "OK", tv::cmOK, tv::bfDefault));
    dialog.insert(
        std::make_unique<tv::Button>(tv::Rect(34, row, 44, row + 2), "Anuluj", tv::cmCancel, tv::bfNormal));
}

// The values typed, or none when the dialog was cancelled.
std::optional<std::pair<std::string, std::string>> ask(std::string_view title, std::uint16_t helpCtx,
                                                       const Field& first,
                                                       std::optional<Field> second = std::nullopt) {
    tv::Application* app = tv::application();
    if (!app) return std::nullopt;
    const int fields = second ? 2 : 1;
    const int buttonsRow = 2 + fields * kFieldRows;
    tv::Dialog dialog(tv::Rect(kAskLeft, kAskTop, kAskLeft + kAskWidth, kAskTop + buttonsRow + 4), title);
    dialog.helpCtx = helpCtx;
    auto field = [&](int index, const Field& f) {
        const int row = 2 + index * kFieldRows;
        dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(3, row, kAskWidth - 3, row + 1), f.prompt));
        tv::InputLine* line = dialog.insert(
            std::make_unique<tv::InputLine>(tv::Rect(3, row + 1, kAskWidth - 3, row + 2), kLineLength));
        line->setText(f.value);
        line->setRefusesUnknownCharacters(f.fileName);
        return line;
    };
    tv::InputLine* firstLine = field(0, first);
    tv::InputLine* secondLine = second ? field(1, *second) : nullptr;
    insertOkAndCancel(dialog, buttonsRow);
    firstLine->select();
    if (app->executeDialog(dialog) != tv::cmOK) return std::nullopt;
    return std::make_pair(firstLine->text(), secondLine ? secondLine->text() : std::string());
}

// What a calendar dialog gave: the file, and the pharmacy chosen from the list (none: every duty).
struct CalendarChoice {
    std::string path;                     // code page 852, as typed
    std::optional<std::string> pharmacy;  // code page 852, as the list holds it
};

// The pharmacy list's names in its order, the own-duty marker included (it chooses the own duties).
std::vector<std::string> listedPharmacies() {
    const pharmacies::PharmacyCollection* names = pharmacies::PharmacyListViewer::programNames();
    std::vector<std::string> out;
    for (std::size_t i = 0; names && i < names->count(); ++i)
        if (const pharmacies::Name name = names->at(i)) out.emplace_back(*name);
    return out;
}

// Rows of texts that a list box shows.
class TextRows final : public tv::ListRows {
  public:
    explicit TextRows(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    std::size_t count() const override { return rows_.size(); }
    std::string_view textAt(std::size_t index) const override { return rows_[index]; }

  private:
    std::vector<std::string> rows_;
};

// The calendar's dialog: the file's name, then the pharmacy chosen from the list, every one first.
constexpr int kCalendarTop = 1;
constexpr int kPharmacyRows = 8;

std::optional<CalendarChoice> askCalendar(const std::vector<std::string>& names) {
    tv::Application* app = tv::application();
    if (!app) return std::nullopt;
    const int listTop = 6;
    const int buttonsRow = listTop + kPharmacyRows + 1;
    tv::Dialog dialog(tv::Rect(kAskLeft, kCalendarTop, kAskLeft + kAskWidth, kCalendarTop + buttonsRow + 4),
                      kCalendarTitle);
    dialog.helpCtx = hcExportCalendar;
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(3, 2, kAskWidth - 3, 3), kCalendarFilePrompt));
    tv::InputLine* file =
        dialog.insert(std::make_unique<tv::InputLine>(tv::Rect(3, 3, kAskWidth - 3, 4), kLineLength));
    file->setText("dyzury.ics");
    file->setRefusesUnknownCharacters(true);
    dialog.insert(std::make_unique<tv::StaticText>(tv::Rect(3, 5, kAskWidth - 3, 6), kPharmacyPrompt));
    auto* bar = dialog.insert(std::make_unique<tv::ScrollBar>(
        tv::Rect(kAskWidth - 4, listTop, kAskWidth - 3, listTop + kPharmacyRows)));
    tv::ListBox* list = dialog.insert(
        std::make_unique<tv::ListBox>(tv::Rect(3, listTop, kAskWidth - 4, listTop + kPharmacyRows), 1, bar));
    std::vector<std::string> rows{std::string(kAllPharmacies)};
    rows.insert(rows.end(), names.begin(), names.end());
    list->newList(std::make_unique<TextRows>(std::move(rows)));
    insertOkAndCancel(dialog, buttonsRow);
    file->select();
    if (app->executeDialog(dialog) != tv::cmOK) return std::nullopt;
    CalendarChoice choice{file->text(), std::nullopt};
    if (list->focused > 0 && static_cast<std::size_t>(list->focused) <= names.size())
        choice.pharmacy = names[static_cast<std::size_t>(list->focused) - 1];
    return choice;
}

// The box an output speaks in. After a dialog with a typed file line it is the wide box, in which a
// long path fits; after the CSV export, whose file dialog is the roster's own, the usual box, as the
// roster's dialogs use.
enum class Box { Wide, Usual };

void show(Box box, std::string_view utf8, std::uint16_t kind) {
    const std::string cp852 = text::utf8ToCp852(utf8);
    if (box == Box::Wide)
        roster::wideMessageBox(cp852, kind | tv::mfOKButton);
    else
        tv::messageBox(cp852, kind | tv::mfOKButton);
}

void tell(std::string_view utf8, Box box = Box::Wide) {
    show(box, utf8, tv::mfInformation);
}

void fail(std::string_view utf8, Box box = Box::Wide) {
    show(box, utf8, tv::mfError);
}

std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

// For March 2027 this gives "3.2027", a form parseMonth accepts, so pressing OK on the unchanged
// line works.
std::string monthText(sys::Date date) {
    return std::to_string(date.month) + "." + std::to_string(date.year);
}

// The month typed, or none (and the user told) when it is no month.
std::optional<DayRange> typedMonth(const std::string& typed) {
    auto month = parseMonth(text::trimmed(typed));
    if (!month) fail("Błędny miesiąc: " + utf8(text::trimmed(typed)) + " (wpisz M.RRRR, np. 3.2027).");
    return month;
}

// A file system name as the messages show it.
std::string shown(std::string_view path) {
    return utf8(sys::shownFileName(path));
}

// The file system's name of a file name typed in a dialog, blanks round it trimmed; none (and the user
// told why) when no name was given or the system's encoding of names cannot hold it.
std::optional<std::string> typedPath(const std::string& typed) {
    auto path = roster::typedFileName(text::trimmed(typed));
    if (path && path->empty()) {
        fail("Nie podano nazwy pliku.");
        return std::nullopt;
    }
    return path;
}

// The one way every output of the menu reaches its file: outputMayBeSaved first (no data file of the
// folder; an existing file only when the user answered Tak), then write; false, and the user told why
// in box, when nothing was saved.
bool saved(const std::string& path, const std::function<sys::Status()>& write, Box box = Box::Wide) {
    if (!roster::outputMayBeSaved(path)) return false;
    const sys::Status status = write();
    if (!status)
        fail("Nie można zapisać pliku " + shown(path) + ": " + utf8(status.error().reason) + ".", box);
    return status.ok();
}

// The same for bytes made beforehand, written by the atomic replace.
bool saved(const std::string& path, std::string_view bytes) {
    return saved(path, [&] { return sys::writeFileAtomic(path, bytes); });
}

// Saves as saved does and says what was written where: "Zapisano <what> do pliku <path>."
void saveAndTell(const std::string& path, const std::string& what, const std::function<sys::Status()>& write,
                 Box box = Box::Wide) {
    if (saved(path, write, box)) tell("Zapisano " + what + " do pliku " + shown(path) + ".", box);
}

void saveAndTell(const std::string& path, const std::string& what, std::string_view bytes) {
    saveAndTell(path, what, [&] { return sys::writeFileAtomic(path, bytes); });
}

// The own-duty text's lines (code page 852); none (and the user told) when that text cannot be read.
std::optional<std::vector<std::string>> ownDutyLines() {
    auto own = display::ReadOwnDutyText();
    if (!own) {
        fail("Nie można odczytać pliku " + std::string(display::kOwnDutyFile) + ": " +
             utf8(own.error().reason) + ".");
        return std::nullopt;
    }
    return std::vector<std::string>(own->lines.begin(), own->lines.end());
}

// The roster's duties a schedule of the days shows (not the whole roster), own duties with the own-duty
// text; none (and the user told) when that text cannot be read.
std::optional<std::vector<PublishedDuty>> published(const roster::DutyCollection& duties, DayRange range) {
    auto own = ownDutyLines();
    if (!own) return std::nullopt;
    return publishedDutiesBetween(duties, *own, range.from, range.to);
}

std::string saidRange(DayRange range) {
    return "od " + dateText(range.from) + " do " + dateText(range.to);
}

}  // namespace

void PrintMonthSchedule(const roster::DutyCollection& duties, sys::Date today,
                        const PrintCommands& commands) {
    auto typed = ask(kPrintTitle, hcPrintSchedule, {kMonthPrompt, monthText(today)});
    if (!typed) return;
    auto month = typedMonth(typed->first);
    if (!month) return;
    const auto all = published(duties, *month);
    if (!all) return;
    auto facts = readPharmacyFacts();
    if (!facts) return fail("Nie można odczytać pliku " + utf8(facts.error().reason) + ".");
    auto pdf = schedulePdf(*all, *month, *facts);
    if (!pdf) return fail(utf8(pdf.error().reason));
    // The program's own session: by the one rule the PDF stays in its data folder, the current one.
    std::string path;
    if (auto here = dataFolderPrintPath(scheduleFileName(*month), "", true)) {
        path = std::move(*here);
        if (!saved(path, *pdf)) return;
    } else {
        auto kept = sys::writePrivateFile(scheduleFileName(*month), *pdf);
        if (!kept) return fail("Nie można zapisać pliku do druku: " + utf8(kept.error().reason) + ".");
        path = std::move(*kept);
    }
    // lp may take its time: the screen shows the closed dialog meanwhile.
    if (tv::Application* app = tv::application()) app->flushScreen();
    tell(printPdf(path, commands).message);
}

void WriteDoorNotice(const roster::DutyCollection& duties, sys::Date today) {
    const std::string proposed = noticeFileName(toDay(today));
    auto typed = ask(kNoticeTitle, hcDoorNotice, {kDayPrompt, sys::formatDate(today)},
                     Field{kFilePrompt, proposed, true});
    if (!typed) return;
    const std::optional<sys::Date> date = sys::parseDate(text::trimmed(typed->first));
    if (!date) return fail("Błędna data: " + utf8(text::trimmed(typed->first)) + " (wpisz D.M.RRRR).");
    // Past the roster's end a notice would name a pharmacy no longer on duty.
    if (const auto end = schedule::rosterEndOn(duties, *date);
        end && end->kind == schedule::RosterEnd::Kind::Ended)
        return fail(schedule::rosterEndText(*end) + ".");
    const auto own = ownDutyLines();
    if (!own) return;
    auto facts = readPharmacyFacts();
    if (!facts) return fail("Nie można odczytać pliku " + utf8(facts.error().reason) + ".");
    auto pdf = doorNoticePdf(duties, *own, toDay(*date), *facts);
    if (!pdf) return fail("Nie ma ogłoszenia: " + utf8(pdf.error().reason) + ".");
    // The name proposed for today follows the day typed; a name the user typed stays as typed.
    const std::string name =
        text::trimmed(typed->second) == proposed ? noticeFileName(toDay(*date)) : typed->second;
    if (const auto path = typedPath(name)) saveAndTell(*path, pdf->said, pdf->pdf);
}

void ExportCalendarFile(const roster::DutyCollection& duties) {
    const std::vector<std::string> names = listedPharmacies();
    auto chosen = askCalendar(names);
    if (!chosen) return;
    const auto path = typedPath(chosen->path);
    if (!path) return;
    const auto own = ownDutyLines();
    if (!own) return;
    const std::vector<std::string>& ownLines = *own;
    const std::string pharmacy = chosen->pharmacy ? utf8(*chosen->pharmacy) : std::string();
    const CalendarFilter choice{std::nullopt, std::nullopt,
                                pharmacy.empty() ? std::nullopt : std::optional<std::string>(pharmacy)};
    // Counted, and every date checked, before anything is asked or written.
    const auto count = calendarDutyCount(duties, ownLines, choice);
    if (!count) return fail(utf8(count.error().reason) + "; niczego nie zapisano.");
    // An empty calendar would replace one that has the duties with nothing.
    if (*count == 0)
        return fail(pharmacy.empty()
                        ? std::string("W grafiku nie ma dyżurów; niczego nie zapisano.")
                        : "Apteka " + pharmacy + " nie ma dyżurów w grafiku; niczego nie zapisano.");
    if (auto library = formats::formatLibrary(); !library) return fail(utf8(library.error().reason) + ".");
    auto facts = readPharmacyFacts();
    if (!facts) return fail("Nie można odczytać pliku " + utf8(facts.error().reason) + ".");
    const CalendarSource source{std::move(*facts), exporterName(ownLines)};
    // Written straight from the roster, a piece at a time.
    saveAndTell(
        *path, utf8(schedule::dutiesText(*count)) + (pharmacy.empty() ? "" : " apteki " + pharmacy),
        [&] { return writeCalendarFile(*path, duties, ownLines, choice, std::time(nullptr), source); });
}

void ExportWebPage(const roster::DutyCollection& duties, sys::Date today) {
    auto typed = ask(kWebTitle, hcExportWebPage, {kWebMonthPrompt, monthText(today)},
                     Field{kWebFilePrompt, "grafik.html", true});
    if (!typed) return;
    const auto own = ownDutyLines();
    if (!own) return;
    DayRange range;
    if (text::trimmed(typed->first).empty()) {
        auto whole = scheduleRange(publishedEnds(duties, *own), std::nullopt, std::nullopt);
        if (!whole) return fail(utf8(whole.error().reason) + ".");
        range = *whole;
    } else {
        auto month = typedMonth(typed->first);
        if (!month) return;
        range = *month;
    }
    const auto path = typedPath(typed->second);
    if (!path) return;
    // A page that starts past the roster's end shows no duty in force.
    if (const auto end = schedule::rosterEndOn(duties, toDate(range.from));
        end && end->kind == schedule::RosterEnd::Kind::Ended)
        return fail(schedule::rosterEndText(*end) + ".");
    auto facts = readPharmacyFacts();
    if (!facts) return fail("Nie można odczytać pliku " + utf8(facts.error().reason) + ".");
    const auto page = scheduleHtml(publishedDutiesBetween(duties, *own, range.from, range.to), range, *facts);
    if (!page) return fail(utf8(page.error().reason) + ".");
    saveAndTell(*path, "grafik " + saidRange(range), *page);
}

void ExportCsvFile(const roster::DutyCollection& duties) {
    if (duties.empty()) return fail("Lista dyżurów jest pusta", Box::Usual);
    const auto path = schedule::chooseSheetFile(kCsvTitle, true);
    if (!path) return;
    const schedule::DutyRange all{0, duties.count()};
    // Checked before the file is asked about or touched, as a refusal is no failed save.
    if (auto refused = schedule::csvExportRefusal(duties, all))
        return fail("Nie można zapisać arkusza: " + utf8(refused->reason), Box::Usual);
    // A name ending in .xlsx asks for a workbook, with the pharmacies' addresses and phones when the
    // folder has them; any other name gets the CSV file.
    if (sys::endsWithIgnoringAsciiCase(*path, ".xlsx")) {
        auto details = pharmacies::LoadPharmacyDetails();
        if (!details)
            return fail("Nie można odczytać danych aptek " + utf8(details.error().reason), Box::Usual);
        auto bytes = schedule::exportXlsx(duties, all, &*details);
        if (!bytes) return fail("Nie można zapisać skoroszytu: " + utf8(bytes.error().reason), Box::Usual);
        saveAndTell(
            *path, utf8(schedule::dutiesText(duties.count())),
            [&] { return sys::writeFileAtomic(*path, *bytes); }, Box::Usual);
        return;
    }
    // Written straight from the roster, a piece at a time.
    saveAndTell(
        *path, utf8(schedule::dutiesText(duties.count())),
        [&] { return schedule::writeCsvFile(*path, duties, all); }, Box::Usual);
}

bool RunPublishCommand(std::uint16_t command, const roster::DutyCollection& duties) {
    // Before the change hour the day of the duty in force is still the previous one.
    const sys::Date today = shared::dutyDayNow();
    switch (command) {
        case cmExportCsv:
            ExportCsvFile(duties);
            return true;
        case cmPrintSchedule:
            PrintMonthSchedule(duties, today);
            return true;
        case cmDoorNotice:
            WriteDoorNotice(duties, today);
            return true;
        case cmExportCalendar:
            ExportCalendarFile(duties);
            return true;
        case cmExportWebPage:
            ExportWebPage(duties, today);
            return true;
        default:
            return false;
    }
}

}  // namespace publish
