// The roster out of the program from the command line: the schedule as PDF, web page and calendar, the
// door notice, and printing.
#include <cerrno>
#include <ctime>
#include <string>

#include "display/own_duty_text.h"
#include "formats/format_module.h"
#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "grafik/export_formats.h"
#include "grafik/texts.h"
#include "pharmacies/pharmacy_details.h"
#include "publish/calendar_export.h"
#include "publish/printing.h"
#include "publish/publish_outputs.h"
#include "schedule/duty_periods.h"
#include "schedule/roster_end.h"
#include "sys/calendar_date.h"
#include "sys/private_file.h"
#include "text/cp852.h"
#include "text/plural.h"
#include "text/quoted.h"

namespace grafik {

namespace {

// A missing date stays missing, so an open end of a range is passed on as open.
std::optional<publish::Day> day(const std::optional<sys::Date>& date) {
    if (!date) return std::nullopt;
    return publish::toDay(*date);
}

std::string dayText(publish::Day d) {
    return publish::dateText(d);
}

// Error reasons are in code page 852, while the messages built here are UTF-8.
std::string utf8(const sys::Error& error) {
    return text::cp852ToUtf8(error.reason);
}

// Turns the optional ends of the request into a definite range. range is written only on success,
// and a failure counts as a usage error because the dates came from the options.
std::optional<Failure> scheduleRange(const std::vector<publish::PublishedDuty>& duties,
                                     const ExportRequest& request, publish::DayRange& range) {
    auto found = publish::scheduleRange(duties, day(request.from), day(request.to));
    if (!found) return Failure{kExitUsage, utf8(found.error())};
    range = *found;
    return std::nullopt;
}

std::string rangeSaid(publish::DayRange range, const std::string& path) {
    const auto days = (range.to - range.from).count() + 1;
    return "Zapisano grafik od " + dayText(range.from) + " do " + dayText(range.to) + " (" +
           text::countText(days, "dzień", "dni", "dni") + ") do pliku " + text::quoted(path) + ".";
}

// The own-duty text of the data directory, code page 852 lines.
std::optional<Failure> ownDutyLines(const Tool& tool, std::vector<std::string>& lines) {
    const std::string path = tool.dataFile(display::kOwnDutyFile);
    auto own = display::ReadOwnDutyText(path);
    if (!own)
        return Failure{kExitUnreadable,
                       "nie można odczytać pliku " + text::quoted(path) + ": " + utf8(own.error())};
    lines.assign(own->lines.begin(), own->lines.end());
    return std::nullopt;
}

// The day of the notice: --dzien, or the day whose duty is in force now.
std::optional<Failure> noticeDay(const Tool& tool, publish::Day& d) {
    std::optional<sys::Date> given;
    if (auto failure = tool.dateOption("--dzien", given)) return failure;
    d = publish::toDay(given ? *given : tool.dutyDayNow());
    return std::nullopt;
}

// A day past the roster's last duty's period: what a notice or page of it would show is no duty in force.
std::optional<Failure> pastTheRostersEnd(const roster::DutyCollection& duties, publish::Day d) {
    const auto end = schedule::rosterEndOn(duties, publish::toDate(d));
    if (!end || end->kind != schedule::RosterEnd::Kind::Ended) return std::nullopt;
    return Failure{kExitNoDuty, schedule::rosterEndText(*end)};
}

// The notice's PDF, what it is, and which of its pharmacies lack an address or a phone.
std::optional<Failure> noticeBytes(const Tool& tool, publish::Day d, std::string& bytes, std::string& said,
                                   std::vector<std::string>& missing) {
    roster::DutyCollection duties;
    if (auto failure = tool.loadRoster(duties, false)) return failure;
    std::vector<std::string> own;
    if (auto failure = ownDutyLines(tool, own)) return failure;
    if (auto failure = pastTheRostersEnd(duties, d)) return failure;
    if (!schedule::dutyInForceOn(duties, d))
        return Failure{kExitNoDuty, "brak dyżuru w mocy w dniu " + dayText(d)};
    auto facts = publish::readPharmacyFacts(tool.dataDir);
    if (!facts) return Failure{kExitUnreadable, "nie można odczytać pliku " + utf8(facts.error())};
    // What is left is the making of the PDF (the format module), as for the other printed forms.
    auto pdf = publish::doorNoticePdf(duties, own, d, *facts);
    if (!pdf) return formatFailure(pdf.error(), kExitWriteFailed);
    bytes = std::move(pdf->pdf);
    said = std::move(pdf->said);
    missing = std::move(pdf->missing);
    return std::nullopt;
}

// The notice is made all the same: a pharmacy without details shows its name alone, and the user is told
// once the notice is saved.
void warnOfMissingDetails(const Tool& tool, const std::vector<std::string>& missing) {
    for (const std::string& what : missing)
        tool.err << kProgramName << ": uwaga: " << what << " w pliku " << pharmacies::kPharmacyDetailsFile
                 << "\n";
}

// Saves the PDF to print where dataFolderPrintPath says and gives where it went.
std::optional<Failure> savePrintFile(const Tool& tool, const std::string& name, const std::string& bytes,
                                     std::string& path) {
    if (auto here = publish::dataFolderPrintPath(name, tool.dataDir, false)) {
        path = std::move(*here);
        if (auto failure = outputFileFits(tool, path)) return failure;
        return writeOutputFile(path, bytes);
    }
    sys::Result<std::string> saved = sys::writePrivateFile(name, bytes);
    if (!saved)
        return Failure{kExitWriteFailed,
                       "nie można zapisać pliku do druku " + text::quoted(name) + ": " + utf8(saved.error())};
    path = *saved;
    return std::nullopt;
}

// The roster's duties with real dates that a schedule of the days shows, own duties with the own-duty
// text, for printing and publishing.
std::optional<Failure> published(const Tool& tool, const roster::DutyCollection& duties,
                                 publish::DayRange range, std::vector<publish::PublishedDuty>& out) {
    std::vector<std::string> own;
    if (auto failure = ownDutyLines(tool, own)) return failure;
    out = publish::publishedDutiesBetween(duties, own, range.from, range.to);
    return std::nullopt;
}

}  // namespace

std::optional<Failure> monthOption(const Tool& tool, std::optional<sys::Date>& from,
                                   std::optional<sys::Date>& to) {
    const auto text = tool.args.value("--miesiac");
    if (!text) return std::nullopt;
    if (from || to) return Failure{kExitUsage, "--miesiac nie łączy się z --od ani --do"};
    const auto month = publish::parseMonth(*text);
    if (!month)
        return Failure{kExitUsage, "błędny miesiąc w --miesiac: " + text::quoted(*text) +
                                       " (np. 3.2027, 03.2027 albo 2027-03)"};
    if (auto outside = publish::outsideDateRange(month->from, month->to))
        return Failure{kExitUsage, "--miesiac: " + utf8(*outside)};
    from = publish::toDate(month->from);
    to = publish::toDate(month->to);
    return std::nullopt;
}

std::optional<Failure> pharmacyOptionFits(const Tool& tool, const ExportFormat& format) {
    // The writer is compared rather than the extension, so another extension added to the table
    // with the calendar writer would be accepted without a change here.
    if (tool.args.value("--apteka") && format.write != writeCalendarExport)
        return Failure{kExitUsage, "--apteka dotyczy tylko eksportu do kalendarza (PLIK.ics)"};
    return std::nullopt;
}

// A schedule of the chosen days written by render: the PDF for printing or the web page.
template <class Render>
std::optional<Failure> writeScheduleExport(const Tool& tool, const ExportRequest& request, std::string& said,
                                           Render render, bool refusedPastTheEnd = false) {
    std::vector<std::string> own;
    if (auto failure = ownDutyLines(tool, own)) return failure;
    // The days first, from the roster's first and last duty where they are open; then only the duties
    // those days show, so a big roster is never published whole.
    publish::DayRange range;
    if (auto failure = scheduleRange(publish::publishedEnds(request.duties, own), request, range))
        return failure;
    if (refusedPastTheEnd)
        if (auto failure = pastTheRostersEnd(request.duties, range.from)) return failure;
    auto facts = publish::readPharmacyFacts(tool.dataDir);
    if (!facts) return Failure{kExitUnreadable, "nie można odczytać pliku " + utf8(facts.error())};
    const auto duties = publish::publishedDutiesBetween(request.duties, own, range.from, range.to);
    sys::Result<std::string> bytes = render(duties, range, *facts);
    if (!bytes) return formatFailure(bytes.error(), kExitWriteFailed);
    if (auto failure = writeOutputFile(request.path, *bytes)) return failure;
    said = rangeSaid(range, request.path);
    return std::nullopt;
}

std::optional<Failure> writePdfExport(const Tool& tool, const ExportRequest& request, std::string& said) {
    return writeScheduleExport(tool, request, said, publish::schedulePdf);
}

std::optional<Failure> writeHtmlExport(const Tool& tool, const ExportRequest& request, std::string& said) {
    // A web page is read as what is on duty now: one that starts past the roster's end shows none.
    return writeScheduleExport(tool, request, said, publish::scheduleHtml, true);
}

std::optional<Failure> writeCalendarExport(const Tool& tool, const ExportRequest& request,
                                           std::string& said) {
    const auto pharmacy = tool.args.value("--apteka");
    if (pharmacy && pharmacy->find_first_not_of(' ') == std::string::npos)
        return Failure{kExitUsage, "--apteka wymaga nazwy apteki"};
    std::vector<std::string> own;
    if (auto failure = ownDutyLines(tool, own)) return failure;
    const publish::CalendarFilter choice{day(request.from), day(request.to), pharmacy};
    // Told back as the list compares names, upper-cased: "cefarm 12" matched CEFARM 12.
    std::string named;
    if (pharmacy) {
        const std::optional<std::string> listed = typedName(*pharmacy);
        named = text::quoted(listed ? text::cp852ToUtf8(*listed) : *pharmacy);
    }
    // Counted (and every date checked) before the file is touched; then written straight from the roster.
    const auto count = publish::calendarDutyCount(request.duties, own, choice);
    if (!count) return Failure{kExitUsage, utf8(count.error()) + "; niczego nie zapisano"};
    // An empty calendar would replace one that has the duties with nothing.
    if (*count == 0) {
        const std::string where = request.from || request.to ? "w wybranych dniach" : "w grafiku";
        return Failure{kExitUsage, (pharmacy ? "apteka " + named + " nie ma dyżurów " + where
                                             : where + " nie ma dyżurów") +
                                       "; niczego nie zapisano"};
    }
    if (auto library = formats::formatLibrary(); !library)
        return formatFailure(library.error(), kExitWriteFailed);
    auto facts = publish::readPharmacyFacts(tool.dataDir);
    if (!facts) return Failure{kExitUnreadable, "nie można odczytać pliku " + utf8(facts.error())};
    const publish::CalendarSource source{std::move(*facts), publish::exporterName(own)};
    const sys::Status written =
        publish::writeCalendarFile(request.path, request.duties, own, choice, std::time(nullptr), source);
    // Memory running out is no fault of the file.
    if (!written)
        return written.error().code == ENOMEM ? formatFailure(written.error(), kExitWriteFailed)
                                              : saveFailure(request.path, written.error());
    said = "Zapisano " + dutiesText(*count) + (pharmacy ? " apteki " + named : std::string()) + " do pliku " +
           text::quoted(request.path) + ".";
    return std::nullopt;
}

int runNotice(Tool& tool) {
    const std::string path = tool.args.positional.at(0);
    if (exportFormatFor(path) == nullptr || exportFormatFor(path)->write != writePdfExport)
        return tool.fail({kExitUsage, "ogłoszenie zapisuję tylko do pliku PDF, nie " + text::quoted(path)});
    if (auto failure = outputFileFits(tool, path)) return tool.fail(*failure);
    publish::Day d;
    if (auto failure = noticeDay(tool, d)) return tool.fail(*failure);
    std::string bytes, said;
    std::vector<std::string> missing;
    if (auto failure = noticeBytes(tool, d, bytes, said, missing)) return tool.fail(*failure);
    if (auto failure = writeOutputFile(path, bytes)) return tool.fail(*failure);
    tool.out << "Zapisano " << said << " do pliku " << text::quoted(path) << ".\n";
    warnOfMissingDetails(tool, missing);
    return kExitOk;
}

int runPrint(Tool& tool) {
    const bool notice = tool.args.has("--ogloszenie");
    if (notice && tool.args.value("--miesiac"))
        return tool.fail({kExitUsage, "--ogloszenie nie łączy się z --miesiac"});
    if (!notice && tool.args.value("--dzien"))
        return tool.fail({kExitUsage, "--dzien dotyczy tylko --ogloszenie"});
    std::string bytes, said, name;
    std::vector<std::string> missing;
    if (notice) {
        publish::Day d;
        if (auto failure = noticeDay(tool, d)) return tool.fail(*failure);
        if (auto failure = noticeBytes(tool, d, bytes, said, missing)) return tool.fail(*failure);
        name = publish::noticeFileName(d);
    } else {
        std::optional<sys::Date> from, to;
        if (auto failure = monthOption(tool, from, to)) return tool.fail(*failure);
        // The month of the duty in force: at 3:00 on the 1st still the month before.
        const sys::Date today = tool.dutyDayNow();
        const publish::DayRange range = from ? publish::DayRange{publish::toDay(*from), publish::toDay(*to)}
                                             : publish::monthRange(today.month, today.year);
        roster::DutyCollection duties;
        if (auto failure = tool.loadRoster(duties, false)) return tool.fail(*failure);
        std::vector<publish::PublishedDuty> all;
        if (auto failure = published(tool, duties, range, all)) return tool.fail(*failure);
        auto facts = publish::readPharmacyFacts(tool.dataDir);
        if (!facts) return tool.fail({kExitUnreadable, "nie można odczytać pliku " + utf8(facts.error())});
        auto pdf = publish::schedulePdf(all, range, *facts);
        if (!pdf) return tool.fail(formatFailure(pdf.error(), kExitWriteFailed));
        bytes = std::move(*pdf);
        name = publish::scheduleFileName(range);
    }
    std::string path;
    if (auto failure = savePrintFile(tool, name, bytes, path)) return tool.fail(*failure);
    const publish::PrintOutcome printed = publish::printPdf(path);
    tool.out << printed.message << "\n";
    warnOfMissingDetails(tool, missing);
    return kExitOk;
}

}  // namespace grafik
