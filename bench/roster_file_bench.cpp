#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "roster/roster_file.h"
#include "sys/text_file.h"

namespace {

// Distinct dates in ascending order for n = 0, 1, 2, ...
roster::DutyDate dateOf(int n) {
    return {n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336};
}

// What the lines of a fixture's duties are.
enum class Lines {
    EveryFirstLineDifferent,  // the worst case for the line pool: a new line in every duty
    TenThousandPharmacies,    // four lines a duty, drawn from 10,000 pharmacies and 290 streets
};

// A roster file of the given number of duties, in date order or shuffled, in a fresh temporary directory.
class RosterFixtureFile {
  public:
    RosterFixtureFile(int duties, bool shuffled, Lines lines = Lines::EveryFirstLineDifferent) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        path_ = dir_ + "/dyzury.dyz";
        std::vector<int> order(static_cast<std::size_t>(duties));
        std::iota(order.begin(), order.end(), 0);
        if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(1234));
        // Written record by record in that order: a shuffled file is not sorted on the way.
        std::string bytes;
        for (int n : order) {
            roster::DutyRecord r;
            r.setDate(dateOf(n));
            if (lines == Lines::EveryFirstLineDifferent) {
                r.Line1.setText("APTEKA NR " + std::to_string(n));
                r.Line3.setText("UL. DLUGA " + std::to_string(n % 200));
            } else {
                r.Line1.setText("APTEKA NR " + std::to_string(n % 10'000));
                r.Line2.setText("UL. DLUGA " + std::to_string(n % 200));
                r.Line3.setText("APTEKA NR " + std::to_string(n * 7 % 10'000));
                r.Line4.setText("UL. KROTKA " + std::to_string(n % 90));
            }
            const roster::RecordBytes record = roster::encodeRecord(r);
            bytes.append(record.data(), record.size());
        }
        if (!sys::writeFileAtomic(path_, bytes)) std::abort();
    }
    ~RosterFixtureFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RosterFixtureFile(const RosterFixtureFile&) = delete;
    RosterFixtureFile& operator=(const RosterFixtureFile&) = delete;
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::string path_;
};

void load(benchmark::State& state, bool shuffled, Lines lines = Lines::EveryFirstLineDifferent) {
    const int duties = static_cast<int>(state.range(0));
    RosterFixtureFile file(duties, shuffled, lines);
    for (auto _ : state) {
        roster::DutyCollection loaded;
        auto result = roster::ReadRosterFile(file.path(), loaded);
        if (!result.ok() || loaded.count() != static_cast<std::size_t>(duties))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.count());
    }
    state.SetComplexityN(duties);
}

void LoadSortedRoster(benchmark::State& state) {
    load(state, false);
}
void LoadShuffledRoster(benchmark::State& state) {
    load(state, true);
}
// A big county's roster as the start-up benchmark has it: the same pharmacies over and over.
void LoadRosterOfManyPharmacies(benchmark::State& state) {
    load(state, false, Lines::TenThousandPharmacies);
}

void SaveRoster(benchmark::State& state) {
    const int duties = static_cast<int>(state.range(0));
    RosterFixtureFile file(duties, false);
    roster::DutyCollection loaded;
    if (!roster::ReadRosterFile(file.path(), loaded).ok()) std::abort();
    const std::string target = file.dir() + "/zapis.dyz";
    for (auto _ : state) {
        if (!roster::WriteRosterFile(target, loaded)) state.SkipWithError("save failed");
    }
    state.SetComplexityN(duties);
}

BENCHMARK(LoadSortedRoster)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(LoadShuffledRoster)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(LoadRosterOfManyPharmacies)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveRoster)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
