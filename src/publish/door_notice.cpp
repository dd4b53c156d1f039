#include "publish/door_notice.h"

#include <algorithm>

#include "publish/pdf_document.h"
#include "text/cp852.h"

namespace publish {

namespace {

constexpr double kMargin = 18;
constexpr double kTextWidth = kA4Width - 2 * kMargin;
// The duty's lines: as large as the longest of them allows, from 44 pt (about 11 mm capitals) down to
// 20 pt, where 40 characters still fit the width.
constexpr double kLinesLargestPt = 44;
constexpr double kLinesSmallestPt = 20;

// The lines of an own duty that the board would show, or the duty's own.
std::vector<std::string> noticeLines(const PublishedDuty& duty,
                                     const std::vector<std::string>& ownDutyLines) {
    if (!duty.ownDuty) return duty.shownLines();
    std::vector<std::string> shown;
    for (const std::string& line : ownDutyLines)
        if (line.find_first_not_of(' ') != std::string::npos) shown.push_back(line);
    return shown.empty() ? duty.shownLines() : shown;
}

}  // namespace

std::string periodText(Day from, std::optional<Day> to) {
    std::string text = "od " + dateText(from);
    if (to) text += " do " + dateText(*to);
    return text;
}

sys::Result<DoorNotice> doorNoticeFor(const std::vector<PublishedDuty>& duties, Day day,
                                      const std::vector<std::string>& ownDutyLines) {
    if (auto outside = outsideDateRange(day)) return *outside;
    std::optional<std::size_t> index = dutyInForceOn(duties, day);
    if (!index) return sys::Error{0, text::utf8ToCp852("brak dyżuru w mocy w dniu " + dateText(day))};
    const PublishedDuty& duty = duties[*index];
    DoorNotice notice;
    notice.lines = noticeLines(duty, ownDutyLines);
    notice.from = duty.start;
    if (duty.next) notice.to = duty.lastDay();
    for (std::size_t i = *index + 1; i < duties.size() && notice.nextDuties.size() < kNoticeNextDuties; ++i)
        notice.nextDuties.push_back(duties[i]);
    // Every date the notice shows: the period in force and those of the duties after it.
    if (auto outside = outsideDateRange(notice.from, notice.to.value_or(notice.from))) return *outside;
    for (const PublishedDuty& next : notice.nextDuties)
        if (auto outside = outsideDateRange(next.start, next.lastDay())) return *outside;
    for (PublishedDuty& next : notice.nextDuties)
        if (next.ownDuty) {
            std::vector<std::string> lines = noticeLines(next, ownDutyLines);
            next.lines = {};
            for (std::size_t l = 0; l < lines.size() && l < next.lines.size(); ++l) next.lines[l] = lines[l];
        }
    return notice;
}

sys::Result<std::string> renderDoorNoticePdf(const DoorNotice& notice) {
    PdfDocument pdf("Apteka dyżurująca");
    if (pdf.failure()) return *pdf.failure();
    double y = kMargin + 4;

    TextBlock heading(pdf, "APTEKA DYŻURUJĄCA", {30, true, kTextWidth, Align::Centre});
    heading.draw(kMargin, y);
    y += heading.heightMm() + 4;
    pdf.line(kMargin, y, kA4Width - kMargin, y, 1.2);
    y += 14;

    // The largest size at which no line has to wrap; the smallest one wraps what is still too long.
    const std::string lines = joinedLines(notice.lines, "\n");
    double size = kLinesLargestPt;
    while (size > kLinesSmallestPt) {
        TextBlock trial(pdf, lines, {size, true, kTextWidth, Align::Centre});
        if (!trial.wrapped()) break;
        size -= 2;
    }
    TextBlock duty(pdf, lines, {size, true, kTextWidth, Align::Centre});
    duty.draw(kMargin, y);
    y += duty.heightMm() + 12;

    TextBlock period(pdf, periodText(notice.from, notice.to), {24, false, kTextWidth, Align::Centre});
    period.draw(kMargin, y);
    y += period.heightMm() + 16;

    if (!notice.nextDuties.empty()) {
        pdf.line(kMargin, y, kA4Width - kMargin, y, 0.4);
        y += 6;
        TextBlock title(pdf, "Następne dyżury", {16, true, kTextWidth, Align::Left});
        title.draw(kMargin, y);
        y += title.heightMm() + 4;
        constexpr double kIndent = 8;
        for (const PublishedDuty& next : notice.nextDuties) {
            std::optional<Day> to;
            if (next.next) to = next.lastDay();
            TextBlock when(pdf, periodText(next.start, to), {13, true, kTextWidth, Align::Left});
            TextBlock who(pdf, joinedLines(next.shownLines(), "\n"),
                          {13, false, kTextWidth - kIndent, Align::Left});
            when.draw(kMargin, y);
            y += when.heightMm() + 1;
            who.draw(kMargin + kIndent, y);
            y += who.heightMm() + 5;
        }
    }
    return pdf.finish();
}

}  // namespace publish
