#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "pharmacies/pharmacy_list_file.h"
#include "tv/views/list_box.h"

// Every allocation of the program is counted, so a benchmark can say how much heap the list holds and
// how much loading it needed at its peak, not only how long it took.
namespace heap {

std::size_t inUse = 0;
std::size_t peak = 0;
std::size_t allocations = 0;

void* take(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    inUse += ::malloc_usable_size(p);
    peak = std::max(peak, inUse);
    ++allocations;
    return p;
}

void give(void* p) noexcept {
    if (!p) return;
    inUse -= ::malloc_usable_size(p);
    std::free(p);
}

}  // namespace heap

void* operator new(std::size_t size) {
    return heap::take(size);
}
void* operator new[](std::size_t size) {
    return heap::take(size);
}
void operator delete(void* p) noexcept {
    heap::give(p);
}
void operator delete[](void* p) noexcept {
    heap::give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    heap::give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    heap::give(p);
}

namespace {

constexpr int kNames = 10000;

// Names as a real list has them: 15 to 40 bytes, a shared word or two and a number.
std::string nameOf(int n) {
    static const char* const kWords[] = {"POD ORLEM", "CENTRALNA", "ZDROWIE",    "POD LWEM",  "RODZINNA",
                                         "NA ROGU",   "MIEJSKA",   "POD KORONA", "SLONECZNA", "NOVA"};
    std::string name = "APTEKA ";
    name += kWords[n % 10];
    name += " NR " + std::to_string(n);
    if (n % 3 == 0) name += " UL. DLUGA";
    return name.substr(0, 40);
}

// A list file of names in a fresh temporary directory, removed afterwards.
class ListFile {
  public:
    enum class Order { Sorted, Shuffled, ShortShuffled };

    ListFile(int names, Order order) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        path_ = dir_ + "/lista.apt";
        std::ofstream out(path_, std::ios::binary);
        if (order == Order::ShortShuffled) {
            // Short names in a shuffled order, as a list typed in by hand.
            for (int i = 0; i < names; ++i) out << "APTEKA NR " << (i * 7919) % names << "\r\n";
            return;
        }
        std::vector<std::string> lines;
        for (int i = 0; i < names; ++i) lines.push_back(nameOf(i));
        std::sort(lines.begin(), lines.end());
        if (order == Order::Shuffled) std::shuffle(lines.begin(), lines.end(), std::mt19937(1234));
        for (const auto& line : lines) out << line << "\r\n";
    }
    ~ListFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};

void LoadTenThousandNames(benchmark::State& state) {
    ListFile file(kNames, ListFile::Order::ShortShuffled);
    for (auto _ : state) {
        auto load = pharmacies::LoadPharmacyList(file.path());
        if (load.names->count() != kNames) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(LoadTenThousandNames)->Unit(benchmark::kMillisecond);

// Loading, with what the heap held afterwards for the list (kept), at most while loading (peak) and how
// many blocks loading asked for.
void loadNames(benchmark::State& state, ListFile::Order order) {
    ListFile file(kNames, order);
    std::size_t kept = 0, peak = 0, allocations = 0;
    for (auto _ : state) {
        const std::size_t before = heap::inUse;
        const std::size_t blocks = heap::allocations;
        heap::peak = before;
        auto load = pharmacies::LoadPharmacyList(file.path());
        if (load.names->count() != kNames) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(load);
        kept = heap::inUse - before;
        peak = heap::peak - before;
        allocations = heap::allocations - blocks;
    }
    state.counters["kept_bytes"] = static_cast<double>(kept);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["allocations"] = static_cast<double>(allocations);
}

void LoadShuffledNames(benchmark::State& state) {
    loadNames(state, ListFile::Order::Shuffled);
}
BENCHMARK(LoadShuffledNames)->Unit(benchmark::kMillisecond);

void LoadSortedNames(benchmark::State& state) {
    loadNames(state, ListFile::Order::Sorted);
}
BENCHMARK(LoadSortedNames)->Unit(benchmark::kMillisecond);

// Every row's text as the pharmacy window's list box draws it.
void ListBoxTextOfEveryRow(benchmark::State& state) {
    ListFile file(kNames, ListFile::Order::Shuffled);
    tv::ListBox box(tv::Rect(0, 0, 42, 20), 1, nullptr);
    box.newList(pharmacies::LoadPharmacyList(file.path()).names);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int row = 0; row < kNames; ++row) bytes += box.getText(row, 40).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNames);
}
BENCHMARK(ListBoxTextOfEveryRow)->Unit(benchmark::kMicrosecond);

}  // namespace
