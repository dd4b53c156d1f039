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

}  // namespace

std::string periodText(Day from, Day to) {
    return "od " + dateText(from) + " do " + dateText(to);
}

sys::Result<DoorNotice> doorNoticeFor(const roster::DutyCollection& duties,
                                      const std::vector<std::string>& ownDutyCp852, Day day) {
    if (auto outside = outsideDateRange(day)) return *outside;
    const std::optional<std::size_t> index = schedule::dutyInForceOn(duties, day);
    if (!index) return sys::Error{0, text::utf8ToCp852("brak dyżuru w mocy w dniu " + dateText(day))};
    // The cursor gives an own duty the own-duty text, as the board shows it.
    PublishedDutyCursor cursor(duties, ownDutyCp852, *index);
    PublishedDuty duty;
    cursor.next(duty);
    DoorNotice notice;
    notice.lines = duty.shownLines();
    notice.from = duty.start;
    notice.to = duty.last;
    for (PublishedDuty next; notice.nextDuties.size() < kNoticeNextDuties && cursor.next(next);)
        notice.nextDuties.push_back(next);
    // Every date the notice shows: the period in force and those of the duties after it.
    if (auto outside = outsideDateRange(notice.from, notice.to)) return *outside;
    for (const PublishedDuty& next : notice.nextDuties)
        if (auto outside = outsideDateRange(next.start, next.last)) return *outside;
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
            TextBlock when(pdf, periodText(next.start, next.last), {13, true, kTextWidth, Align::Left});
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
