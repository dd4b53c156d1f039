#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pharmacies/pharmacy_list_file.h"

namespace {

// A list file of 10,000 names in a fresh temporary directory, removed afterwards.
class ListFile {
  public:
    explicit ListFile(int names) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dyzury-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        path_ = dir_ + "/lista.apt";
        std::ofstream out(path_, std::ios::binary);
        // Shuffled order, as a list typed in by hand: every name goes through a bisection.
        for (int i = 0; i < names; ++i) out << "APTEKA NR " << (i * 7919) % names << "\r\n";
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
    ListFile file(10000);
    for (auto _ : state) {
        auto load = pharmacies::LoadPharmacyList(file.path());
        if (load.names->count() != 10000) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(LoadTenThousandNames)->Unit(benchmark::kMillisecond);

}  // namespace
