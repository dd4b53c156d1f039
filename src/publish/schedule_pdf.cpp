#include "publish/schedule_pdf.h"

#include <algorithm>
#include <memory>

#include "publish/pdf_document.h"

namespace publish {

namespace {

constexpr double kMargin = 15;
constexpr double kTableWidth = kA4Width - 2 * kMargin;
constexpr double kDateWidth = 26;
constexpr double kDayWidth = 50;
// The duty column takes what the other two leave: on A4, 210 - 30 = 180 for the table, and 180 -
// 26 - 50 = 104 here.
constexpr double kDutyWidth = kTableWidth - kDateWidth - kDayWidth;
constexpr double kPad = 1.4;
constexpr double kRowMinimum = 6.5;
constexpr double kBodyPt = 10;
constexpr double kFooterSpace = 12;
// Shades that stay apart on a black-and-white printer: weekends light, holidays darker.
constexpr double kWeekendGrey = 0.90;
constexpr double kHolidayGrey = 0.80;
constexpr double kHeadGrey = 0.75;

constexpr double kHolidayPt = 8;
// A pharmacy's address and phone under its name.
constexpr double kDetailsPt = 8;

struct RowText {
    std::unique_ptr<TextBlock> date, day, holiday;
    // Each pharmacy's name (with the lines that go with it), then its address and phone, top down.
    std::vector<std::unique_ptr<TextBlock>> duty;
    double height = 0;
};

double heightOf(const std::vector<std::unique_ptr<TextBlock>>& blocks) {
    double h = 0;
    for (const auto& block : blocks) h += block->heightMm();
    return h;
}

std::vector<const TextBlock*> pointers(const std::vector<std::unique_ptr<TextBlock>>& blocks) {
    std::vector<const TextBlock*> out;
    for (const auto& block : blocks) out.push_back(block.get());
    return out;
}

}  // namespace

sys::Result<std::string> renderSchedulePdf(const Schedule& schedule) {
    PdfDocument pdf(schedule.title);
    if (pdf.failure()) return *pdf.failure();

    std::vector<RowText> rows;
    rows.reserve(schedule.rows.size());
    for (const ScheduleRow& row : schedule.rows) {
        bool marked = row.weekend || row.holiday;
        RowText text;
        text.date = std::make_unique<TextBlock>(
            pdf, dateText(row.day), TextStyle{kBodyPt, marked, kDateWidth - 2 * kPad, Align::Left});
        text.day = std::make_unique<TextBlock>(pdf, weekdayName(row.day),
                                               TextStyle{kBodyPt, marked, kDayWidth - 2 * kPad, Align::Left});
        double dayHeight = text.day->heightMm();
        if (row.holiday) {
            text.holiday = std::make_unique<TextBlock>(
                pdf, *row.holiday, TextStyle{kHolidayPt, false, kDayWidth - 2 * kPad, Align::Left});
            dayHeight += text.holiday->heightMm();
        }
        const TextStyle nameStyle{kBodyPt, false, kDutyWidth - 2 * kPad, Align::Left};
        if (!row.duty) text.duty.push_back(std::make_unique<TextBlock>(pdf, "—", nameStyle));
        for (std::size_t p = 0; row.pharmacies && p < row.pharmacies->size(); ++p) {
            const NamedPharmacy& pharmacy = (*row.pharmacies)[p];
            std::vector<std::string> lines{pharmacy.name};
            lines.insert(lines.end(), pharmacy.moreLines.begin(), pharmacy.moreLines.end());
            text.duty.push_back(std::make_unique<TextBlock>(pdf, joinedLines(lines, "\n"), nameStyle));
            if (const std::string details = pharmacyDetailsLine(pharmacy); !details.empty())
                text.duty.push_back(std::make_unique<TextBlock>(
                    pdf, details, TextStyle{kDetailsPt, false, kDutyWidth - 2 * kPad, Align::Left}));
        }
        text.height = std::max({kRowMinimum, text.date->heightMm() + 2 * kPad, dayHeight + 2 * kPad,
                                heightOf(text.duty) + 2 * kPad});
        rows.push_back(std::move(text));
    }

    TextBlock title(pdf, schedule.title, {16, true, kTableWidth, Align::Centre});
    TextBlock headDate(pdf, "Data", {kBodyPt, true, kDateWidth - 2 * kPad, Align::Left});
    TextBlock headDay(pdf, "Dzień", {kBodyPt, true, kDayWidth - 2 * kPad, Align::Left});
    TextBlock headDuty(pdf, "Apteka dyżurująca", {kBodyPt, true, kDutyWidth - 2 * kPad, Align::Left});
    const double headHeight = std::max(kRowMinimum, headDuty.heightMm() + 2 * kPad);
    const std::string hoursText = schedule.dutyHours.empty() ? "" : "Godziny dyżuru: " + schedule.dutyHours;
    TextBlock hours(pdf, hoursText, {kBodyPt, false, kTableWidth, Align::Centre});
    const double hoursHeight = hoursText.empty() ? 0 : hours.heightMm() + 1;
    const double tableTop = kMargin + title.heightMm() + hoursHeight + 5;
    const double pageBottom = kA4Height - kMargin - kFooterSpace;

    // Rows onto pages first, so every page can say how many there are.
    std::vector<std::size_t> pageStarts{0};
    double y = tableTop + headHeight;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (y + rows[i].height > pageBottom && i != pageStarts.back()) {
            pageStarts.push_back(i);
            y = tableTop + headHeight;
        }
        y += rows[i].height;
    }

    auto drawRow = [&](double top, double height, const TextBlock& a, const TextBlock& b,
                       const std::vector<const TextBlock*>& c, double grey) {
        if (grey < 1) pdf.fillRect(kMargin, top, kTableWidth, height, grey);
        a.draw(kMargin + kPad, top + kPad);
        b.draw(kMargin + kDateWidth + kPad, top + kPad);
        double below = top + kPad;
        for (const TextBlock* block : c) {
            block->draw(kMargin + kDateWidth + kDayWidth + kPad, below);
            below += block->heightMm();
        }
        pdf.strokeRect(kMargin, top, kTableWidth, height, 0.2);
        pdf.line(kMargin + kDateWidth, top, kMargin + kDateWidth, top + height, 0.2);
        pdf.line(kMargin + kDateWidth + kDayWidth, top, kMargin + kDateWidth + kDayWidth, top + height, 0.2);
    };

    for (std::size_t page = 0; page < pageStarts.size(); ++page) {
        if (page > 0) pdf.nextPage();
        title.draw(kMargin, kMargin);
        if (!hoursText.empty()) hours.draw(kMargin, kMargin + title.heightMm() + 1);
        drawRow(tableTop, headHeight, headDate, headDay, {&headDuty}, kHeadGrey);
        y = tableTop + headHeight;
        std::size_t end = page + 1 < pageStarts.size() ? pageStarts[page + 1] : rows.size();
        for (std::size_t i = pageStarts[page]; i < end; ++i) {
            const ScheduleRow& row = schedule.rows[i];
            double grey = row.holiday ? kHolidayGrey : row.weekend ? kWeekendGrey : 1.0;
            drawRow(y, rows[i].height, *rows[i].date, *rows[i].day, pointers(rows[i].duty), grey);
            if (rows[i].holiday)
                rows[i].holiday->draw(kMargin + kDateWidth + kPad, y + kPad + rows[i].day->heightMm());
            y += rows[i].height;
        }
        TextBlock footer(pdf,
                         "Strona " + std::to_string(page + 1) + " z " + std::to_string(pageStarts.size()),
                         {8, false, kTableWidth, Align::Right});
        footer.draw(kMargin, kA4Height - kMargin - footer.heightMm());
    }
    return pdf.finish();
}

}  // namespace publish
