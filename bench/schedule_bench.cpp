#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "roster/duty_collection.h"
#include "schedule/csv_export.h"
#include "schedule/csv_import.h"
#include "schedule/duty_periods.h"
#include "schedule/roster_changes.h"
#include "schedule/rotation.h"
#include "shared/program_state.h"

namespace {

// A year's daily rotation over six pharmacies, put into a roster that already holds a year of duties of
// its own: made, compared for conflicts and merged in one pass, as dyzury-grafik rotacja --zastap does.
void BM_YearOfDailyRotation(benchmark::State& state) {
    schedule::Rotation rotation;
    rotation.pharmacies = {"APTEKA A", "APTEKA B", "APTEKA C", "APTEKA D", "APTEKA E", "APTEKA F"};
    rotation.first = {2027, 1, 1};
    rotation.last = {2027, 12, 31};
    rotation.mode = shared::kModeOneLine;
    for (auto _ : state) {
        roster::DutyCollection duties;
        auto made = schedule::makeRotation(rotation);
        const auto changes = schedule::compareWithRoster(duties, made->duties);
        benchmark::DoNotOptimize(changes.added);
        schedule::putIntoRoster(duties, made->duties, true);
        benchmark::DoNotOptimize(duties.count());
    }
}
BENCHMARK(BM_YearOfDailyRotation)->Unit(benchmark::kMillisecond);

// A spreadsheet of 100,000 duties with Polish letters in UTF-8: detected, converted, every row checked,
// then merged into an empty roster.
void BM_Import100000Rows(benchmark::State& state) {
    std::string csv = "\xEF\xBB\xBFOd;Do;Linia 1;Linia 2;Linia 3;Linia 4\r\n";
    for (int n = 0; n < 100000; ++n) {
        csv += std::to_string(n % 28 + 1) + "." + std::to_string(n / 28 % 12 + 1) + "." +
               std::to_string(1900 + n / 336) + ";;APTEKA POD ŁABĘDZIEM " + std::to_string(n % 50) +
               ";UL. ŻÓŁTA " + std::to_string(n % 200) + ";;\r\n";
    }
    for (auto _ : state) {
        auto read = schedule::readCsvDuties(csv, shared::kModeOneLine);
        if (!read) state.SkipWithError("the spreadsheet was refused");
        roster::DutyCollection duties;
        schedule::putIntoRoster(duties, read->duties, false);
        benchmark::DoNotOptimize(duties.count());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Import100000Rows)->Unit(benchmark::kMillisecond);

// The same 100,000 duties written out as a spreadsheet.
void BM_Export100000Rows(benchmark::State& state) {
    roster::DutyCollection duties;
    std::vector<roster::DutyRecord> records;
    for (int n = 0; n < 100000; ++n) {
        roster::DutyRecord r;
        r.setDate({n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336});
        r.Line1.setText("APTEKA NR " + std::to_string(n % 50));
        records.push_back(r);
    }
    duties.merge(std::move(records), roster::SameDate::KeepExisting);
    for (auto _ : state) benchmark::DoNotOptimize(schedule::exportCsv(duties, {0, duties.count()}).size());
}
BENCHMARK(BM_Export100000Rows)->Unit(benchmark::kMillisecond);

// A daily roster of n duties from 1 January 1900 for the period benchmarks.
roster::DutyCollection dailyRoster(int n) {
    roster::DutyCollection duties;
    std::vector<roster::DutyRecord> records;
    schedule::Day d = schedule::toDay(sys::Date{1900, 1, 1});
    for (int i = 0; i < n; ++i, d += std::chrono::days{1}) {
        const sys::Date date = schedule::toDate(d);
        roster::DutyRecord r;
        r.setDate({date.day, date.month, date.year});
        r.Line1.setText("APTEKA NR " + std::to_string(i % 50));
        records.push_back(r);
    }
    duties.merge(std::move(records), roster::SameDate::KeepExisting);
    return duties;
}

// The roster's period, one pass over every date: what an output pays once for the last duty's end.
void BM_RosterPeriod(benchmark::State& state) {
    const roster::DutyCollection duties = dailyRoster(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(schedule::rosterPeriod(duties));
}
BENCHMARK(BM_RosterPeriod)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The duty in force on a day of the last duty's period (a door notice on the roster's last day), and on
// a day in the middle, which needs no period of the roster.
void BM_DutyInForceOn(benchmark::State& state) {
    const roster::DutyCollection duties = dailyRoster(100000);
    const schedule::Day day =
        schedule::toDay(duties.dateAt(state.range(0) != 0 ? duties.count() - 1 : duties.count() / 2)).value();
    for (auto _ : state) benchmark::DoNotOptimize(schedule::dutyInForceOn(duties, day));
}
BENCHMARK(BM_DutyInForceOn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
