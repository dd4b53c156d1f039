#include "publish/door_notice.h"

#include <algorithm>
#include <memory>

#include "publish/pdf_document.h"
#include "publish/schedule_rows.h"
#include "publish/spoken_date.h"
#include "text/cp852.h"

namespace publish {

namespace {

constexpr double kMargin = 14;
constexpr double kTextWidth = kA4Width - 2 * kMargin;
constexpr double kPageBottom = kA4Height - kMargin;

// The heading as large as one line of it allows, within these sizes.
constexpr double kHeadingLargestPt = 40;
constexpr double kHeadingSmallestPt = 28;
// A name's sizes: as large as lets it take two lines at most (or one, when it is short), down to its
// smallest size, where it may take as many as it needs.
constexpr double kNameLargestPt = 72;
constexpr double kNameStepPt = 4;
constexpr int kNameLinesAboveSmallest = 2;
// Below the smallest sizes only when the duty's pharmacies do not fit the page otherwise.
constexpr double kNameLeastPt = 16;
constexpr double kDetailsLargestPt = 36;
constexpr double kNextLargestPt = 24;
// The part of the page the duty in force may take when duties after it are to be shown too.
constexpr double kInForceShare = 0.62;
// The most a gap grows by when the page has room to spare.
constexpr double kLargestGrowth = 30;
constexpr double kIndent = 6;

// One piece of a column: a text, or a rule across the page, after a gap.
struct Piece {
    std::unique_ptr<TextBlock> text;
    double ruleMm = 0;  // the rule's thickness when there is no text
    double indent = 0;
    double gap = 0;
    bool grows = false;  // the gap before it takes a share of the room to spare
    bool name = false;   // a name of the duty in force
};

// The pieces of part of the page, top down.
class Column {
  public:
    explicit Column(PdfDocument& pdf) : pdf_(pdf) {}

    TextBlock& text(std::string_view utf8, const TextStyle& style, double gap, bool grows = false,
                    double indent = 0) {
        Piece piece;
        piece.text = std::make_unique<TextBlock>(pdf_, utf8, style);
        piece.indent = indent;
        piece.gap = gap;
        piece.grows = grows;
        pieces_.push_back(std::move(piece));
        return *pieces_.back().text;
    }
    void rule(double thickness, double gap, bool grows = false) {
        Piece piece;
        piece.ruleMm = thickness;
        piece.gap = gap;
        piece.grows = grows;
        pieces_.push_back(std::move(piece));
    }
    void markName() { pieces_.back().name = true; }

    double height() const {
        double h = 0;
        for (const Piece& piece : pieces_)
            h += piece.gap + (piece.text ? piece.text->heightMm() : piece.ruleMm);
        return h;
    }
    // The most lines a name of the duty in force takes.
    int nameLines() const {
        int most = 0;
        for (const Piece& piece : pieces_)
            if (piece.name) most = std::max(most, piece.text->lines());
        return most;
    }
    int growing() const {
        return static_cast<int>(
            std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.grows; }));
    }
    // Draws from y down, each growing gap larger by growth; gives the y below the last piece.
    double draw(double y, double growth) const {
        for (const Piece& piece : pieces_) {
            y += piece.gap + (piece.grows ? growth : 0);
            if (piece.text) {
                piece.text->draw(kMargin + piece.indent, y);
                y += piece.text->heightMm();
            } else {
                pdf_.line(kMargin, y + piece.ruleMm / 2, kA4Width - kMargin, y + piece.ruleMm / 2,
                          piece.ruleMm);
                y += piece.ruleMm;
            }
        }
        return y;
    }

  private:
    PdfDocument& pdf_;
    std::vector<Piece> pieces_;
};

double detailsSize(double namePt) {
    // Details at about half the name's size, within their own limits; below them only with the name.
    return std::clamp(namePt / 2, std::min(kNoticeDetailsPt, namePt * 0.6), kDetailsLargestPt);
}

std::string headingText(const NoticeDuty& duty) {
    return duty.pharmacies.size() > 1 ? "APTEKI DYŻURUJĄCE" : "APTEKA DYŻURUJĄCA";
}

// The heading, the day and the pharmacies of the duty in force, its hours.
std::unique_ptr<Column> inForceColumn(PdfDocument& pdf, const DoorNotice& notice, double namePt) {
    auto column = std::make_unique<Column>(pdf);
    const std::string heading = headingText(notice.inForce);
    double headingPt = kHeadingLargestPt;
    while (headingPt > kHeadingSmallestPt && TextBlock(pdf, heading, {headingPt, true, kTextWidth}).wrapped())
        headingPt -= 2;
    column->text(heading, {headingPt, true, kTextWidth, Align::Centre}, 0);
    column->rule(1.2, 2);
    const double detailsPt = detailsSize(namePt);
    // The day or period takes two lines at most, whatever the names' size.
    column->text(spokenPeriod(notice.inForce.from, notice.inForce.to),
                 {kNoticeDetailsPt, true, kTextWidth, Align::Centre}, 5, true);
    for (const NamedPharmacy& pharmacy : notice.inForce.pharmacies) {
        column->text(pharmacy.name, {namePt, true, kTextWidth, Align::Centre}, 8, true);
        column->markName();
        for (const std::string& line : pharmacy.moreLines)
            column->text(line, {detailsPt, false, kTextWidth, Align::Centre}, 1);
        if (!pharmacy.address.empty())
            column->text(pharmacy.address, {detailsPt, false, kTextWidth, Align::Centre}, 2);
        if (!pharmacy.phone.empty())
            column->text(phoneText(pharmacy.phone), {detailsPt, true, kTextWidth, Align::Centre}, 1);
    }
    if (!notice.dutyHours.empty())
        column->text("Godziny dyżuru: " + notice.dutyHours, {detailsPt, false, kTextWidth, Align::Centre}, 8,
                     true);
    return column;
}

std::string nextPharmacyText(const NamedPharmacy& pharmacy) {
    std::string said = pharmacy.name;
    for (const std::string& line : pharmacy.moreLines) said += ", " + line;
    if (const std::string details = pharmacyDetailsLine(pharmacy); !details.empty()) said += ", " + details;
    return said;
}

// The first count duties after it, at a size.
std::unique_ptr<Column> nextColumn(PdfDocument& pdf, const std::vector<NoticeDuty>& next, std::size_t count,
                                   double sizePt) {
    auto column = std::make_unique<Column>(pdf);
    if (count == 0) return column;
    column->rule(0.4, 8, true);
    column->text("Następne dyżury", {sizePt + 4, true, kTextWidth}, 3);
    for (std::size_t i = 0; i < count; ++i) {
        column->text(spokenPeriod(next[i].from, next[i].to), {sizePt, true, kTextWidth}, 4, i > 0);
        for (const NamedPharmacy& pharmacy : next[i].pharmacies)
            column->text(nextPharmacyText(pharmacy), {sizePt, false, kTextWidth - kIndent}, 0.5, false,
                         kIndent);
    }
    return column;
}

NoticeDuty noticeDuty(const PublishedDuty& duty, const PharmacyFacts& facts) {
    return {duty.start, duty.last, namedPharmacies(duty, facts)};
}

}  // namespace

std::string periodText(Day from, Day to) {
    // A one-day duty is said as its day, not as "od 04.01.2027 do 04.01.2027".
    if (from == to) return "w dniu " + dateText(from);
    return "od " + dateText(from) + " do " + dateText(to);
}

sys::Result<DoorNotice> doorNoticeFor(const roster::DutyCollection& duties,
                                      const std::vector<std::string>& ownDutyCp852, Day day,
                                      const PharmacyFacts& facts) {
    if (auto outside = outsideDateRange(day)) return *outside;
    const std::optional<std::size_t> index = schedule::dutyInForceOn(duties, day);
    if (!index) return sys::Error{0, text::utf8ToCp852("brak dyżuru w mocy w dniu " + dateText(day))};
    // The cursor gives an own duty the own-duty text, as the board shows it.
    PublishedDutyCursor cursor(duties, ownDutyCp852, *index);
    PublishedDuty duty;
    cursor.next(duty);
    DoorNotice notice;
    notice.inForce = noticeDuty(duty, facts);
    notice.dutyHours = facts.dutyHours;
    for (PublishedDuty next; notice.nextDuties.size() < kNoticeNextDuties && cursor.next(next);)
        notice.nextDuties.push_back(noticeDuty(next, facts));
    // Every date the notice shows: the period in force and those of the duties after it.
    if (auto outside = outsideDateRange(notice.inForce.from, notice.inForce.to)) return *outside;
    for (const NoticeDuty& next : notice.nextDuties)
        if (auto outside = outsideDateRange(next.from, next.to)) return *outside;
    return notice;
}

sys::Result<DrawnNotice> drawDoorNotice(const DoorNotice& notice) {
    PdfDocument pdf("Apteka dyżurująca");
    if (pdf.failure()) return *pdf.failure();
    const double room = kPageBottom - kMargin;
    const double shareForInForce = notice.nextDuties.empty() ? 1.0 : kInForceShare;

    // The largest name that takes few lines and leaves room for the duties after it; else the smallest
    // size, and below it only as far as the page needs.
    std::unique_ptr<Column> inForce;
    double namePt = kNameLargestPt;
    for (; namePt > kNoticeNamePt; namePt -= kNameStepPt) {
        inForce = inForceColumn(pdf, notice, namePt);
        if (inForce->nameLines() <= kNameLinesAboveSmallest && inForce->height() <= room * shareForInForce)
            break;
    }
    if (namePt <= kNoticeNamePt) {
        namePt = kNoticeNamePt;
        inForce = inForceColumn(pdf, notice, namePt);
        while (inForce->height() > room && namePt > kNameLeastPt) {
            namePt -= 2;
            inForce = inForceColumn(pdf, notice, namePt);
        }
    }

    // As many duties after it as fit, as large as they fit.
    const double left = room - inForce->height();
    std::unique_ptr<Column> next = nextColumn(pdf, notice.nextDuties, 0, kNoticeNextPt);
    std::size_t shown = 0;
    for (std::size_t count = notice.nextDuties.size(); count > 0 && shown == 0; --count) {
        for (double size = kNextLargestPt; size >= kNoticeNextPt; size -= 2) {
            auto trial = nextColumn(pdf, notice.nextDuties, count, size);
            if (trial->height() <= left) {
                next = std::move(trial);
                shown = count;
                break;
            }
        }
    }

    // The room to spare goes between the parts, so the page is filled from top to bottom.
    const int growing = inForce->growing() + next->growing();
    const double spare = std::max(0.0, left - next->height());
    const double growth = growing > 0 ? std::min(kLargestGrowth, spare / growing) : 0;
    const double below = inForce->draw(kMargin, growth);
    next->draw(below, growth);
    auto bytes = pdf.finish();
    if (!bytes) return bytes.error();
    return DrawnNotice{std::move(*bytes), namePt, shown};
}

sys::Result<std::string> renderDoorNoticePdf(const DoorNotice& notice) {
    auto drawn = drawDoorNotice(notice);
    if (!drawn) return drawn.error();
    return std::move(drawn->pdf);
}

std::vector<std::string> missingDetails(const DoorNotice& notice, std::size_t nextShown) {
    std::vector<std::string> said;
    std::vector<std::string> named;
    auto note = [&](const NoticeDuty& duty) {
        for (const NamedPharmacy& pharmacy : duty.pharmacies) {
            if (!pharmacy.address.empty() && !pharmacy.phone.empty()) continue;
            if (std::find(named.begin(), named.end(), pharmacy.name) != named.end()) continue;
            named.push_back(pharmacy.name);
            const char* what = pharmacy.address.empty() && pharmacy.phone.empty() ? "adresu i telefonu"
                               : pharmacy.address.empty()                         ? "adresu"
                                                                                  : "telefonu";
            said.push_back(std::string("brak ") + what + " apteki " + pharmacy.name);
        }
    };
    note(notice.inForce);
    for (std::size_t i = 0; i < nextShown && i < notice.nextDuties.size(); ++i) note(notice.nextDuties[i]);
    return said;
}

}  // namespace publish
