// The roster out of the program: a year's schedule as PDF and as a web page, and a 100,000-duty roster
// as an iCalendar file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "publish/calendar_export.h"
#include "publish/publish_outputs.h"
#include "roster/duty_collection.h"

namespace {

// A daily rotation over six pharmacies from 1 January 2027, n duties long.
std::vector<publish::PublishedDuty> rotation(int n) {
    roster::DutyCollection duties;
    const char* names[] = {"APTEKA POD ORLEM", "APTEKA ZOLTA", "APTEKA SW. LUKASZA",
                           "APTEKA GES",       "APTEKA NR 5",  "APTEKA CENTRALNA"};
    std::vector<roster::DutyRecord> records;
    records.reserve(static_cast<std::size_t>(n));
    publish::Day d = publish::toDay(sys::Date{2027, 1, 1});
    // Stepping a day count and converting it back to a date on each pass leaves month ends and
    // leap years to the calendar conversion.
    for (int i = 0; i < n; ++i, d += std::chrono::days{1}) {
        const sys::Date date = publish::toDate(d);
        roster::DutyRecord r;
        r.setDate({date.day, date.month, date.year});
        // Names repeat every 6 duties and streets every 40, so i = 40 gives APTEKA NR 5 with UL.
        // DLUGA 0, and the same pair returns only after 120 duties.
        r.Line1.setText(names[i % 6]);
        r.Line2.setText("UL. DLUGA " + std::to_string(i % 40));
        records.push_back(r);
    }
    // Every record has a day of its own, so KeepExisting never has to choose between two duties
    // here.
    duties.merge(std::move(records), roster::SameDate::KeepExisting);
    return publish::publishedDuties(duties);
}

// 2027 has 365 days, so the duties of rotation(365) begin and end on exactly these two days.
const publish::DayRange kYear{publish::toDay(sys::Date{2027, 1, 1}), publish::toDay(sys::Date{2027, 12, 31})};

void BM_YearScheduleToPdf(benchmark::State& state) {
    // Built before the loop, so the timing covers the rendering and not the making of the roster.
    const auto duties = rotation(365);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto pdf = publish::schedulePdf(duties, kYear);
        bytes = pdf->size();
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_YearScheduleToPdf)->Unit(benchmark::kMillisecond);

void BM_YearScheduleToHtml(benchmark::State& state) {
    const auto duties = rotation(365);
    for (auto _ : state) benchmark::DoNotOptimize(publish::scheduleHtml(duties, kYear));
}
BENCHMARK(BM_YearScheduleToHtml)->Unit(benchmark::kMillisecond);

void BM_RosterToCalendar(benchmark::State& state) {
    const auto duties = rotation(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(publish::renderCalendar(duties, 0).value());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// At one duty a day, 100,000 duties starting in 2027 run on into the year 2300.
BENCHMARK(BM_RosterToCalendar)->Arg(365)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
