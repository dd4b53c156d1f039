/*
 * Times the reading of a second roster file into a collection that already holds duties. Each
 * benchmark writes two files into a temporary directory, with date indices chosen so that no date
 * occurs in both. Every iteration then loads the first file with the clock stopped, reads the
 * second with it running, and empties the collection again. The timed part therefore includes
 * reading and decoding the second file as well as merging it.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "roster/roster_file.h"
#include "sys/text_file.h"

namespace {

// Distinct dates in ascending order for n = 0, 1, 2, ...
roster::DutyDate dateOf(int n) {
    // Days stop at 28, so each date exists in every month, and a year takes 28 * 12 = 336 indices:
    // n = 335 is 28.12.1900 and n = 336 is 1.1.1901.
    return {n % 28 + 1, n / 28 % 12 + 1, 1900 + n / 336};
}

// Encodes count duties at the indices first, first + step and so on, so (1, 3, 2) gives 1, 3 and
// 5. A positive step keeps the records in date order.
std::string rosterBytes(int first, int count, int step) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count) * roster::kRecordSize);
    for (int i = 0; i < count; ++i) {
        const int n = first + i * step;
        roster::DutyRecord r;
        r.setDate(dateOf(n));
        r.Line1.setText("APTEKA NR " + std::to_string(n % 10'000));
        r.Line3.setText("UL. DLUGA " + std::to_string(n % 200));
        const roster::RecordBytes record = roster::encodeRecord(r);
        bytes.append(record.data(), record.size());
    }
    return bytes;
}

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-merge-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, so it needs a writable buffer.
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
    }
    ~TempDir() {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name, const std::string& bytes) const {
        std::string path = dir_ + "/" + name;
        if (!sys::writeFileAtomic(path, bytes)) std::abort();
        return path;
    }

  private:
    std::string dir_;
};

enum class Placement { Earlier, Later, Interleaved };

// "Odczytaj Listę" into a roster of n duties from a file of m duties whose dates lie before the loaded
// ones, after them, or between them. Only the merge is timed, not the load of the n duties.
void merge(benchmark::State& state, Placement placement) {
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    TempDir dir;
    std::string loadedFile, mergedFile;
    switch (placement) {
        case Placement::Earlier:
            // The file takes indices 0 to m - 1 and the loaded roster m to m + n - 1, so the two
            // meet without overlapping.
            mergedFile = dir.file("m.dyz", rosterBytes(0, m, 1));
            loadedFile = dir.file("n.dyz", rosterBytes(m, n, 1));
            break;
        case Placement::Later:
            loadedFile = dir.file("n.dyz", rosterBytes(0, n, 1));
            mergedFile = dir.file("m.dyz", rosterBytes(n, m, 1));
            break;
        case Placement::Interleaved:
            // Even indices are loaded and odd ones merged. They alternate only as far as the
            // shorter run reaches: with n = 100,000 and m = 10,000 the merged dates all fall among
            // the first 20,000 indices.
            loadedFile = dir.file("n.dyz", rosterBytes(0, n, 2));
            mergedFile = dir.file("m.dyz", rosterBytes(1, m, 2));
            break;
    }
    roster::DutyCollection duties;
    for (auto _ : state) {
        state.PauseTiming();
        if (!roster::ReadRosterFile(loadedFile, duties).ok()) state.SkipWithError("load failed");
        state.ResumeTiming();
        auto read = roster::ReadRosterFile(mergedFile, duties);
        // The two files share no date, so a complete merge holds exactly n + m duties.
        if (!read.ok() || duties.count() != static_cast<std::size_t>(n + m))
            state.SkipWithError("merge failed");
        state.PauseTiming();
        // The collection outlives the iteration, so it must be empty before the next load or the
        // count check would no longer hold.
        duties.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(n + m);
}

void MergeEarlierFile(benchmark::State& state) {
    merge(state, Placement::Earlier);
}
void MergeLaterFile(benchmark::State& state) {
    merge(state, Placement::Later);
}
void MergeInterleavedFile(benchmark::State& state) {
    merge(state, Placement::Interleaved);
}

// n loaded, m merged: the table of sizes shows whether the cost grows with n + m.
void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10'000, 100'000, 1'000'000})
        for (int m : {10'000, 100'000}) b->Args({n, m});
}

BENCHMARK(MergeEarlierFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(MergeLaterFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(MergeInterleavedFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
