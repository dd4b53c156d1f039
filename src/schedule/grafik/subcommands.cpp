#include "schedule/grafik/commands.h"

namespace grafik {

namespace {

constexpr OptionSpec kRangeOptions[] = {{"--od", true}, {"--do", true}};

// One row per subcommand. A new subcommand adds its row here and its run function beside the others.
constexpr Subcommand kSubcommands[] = {
    {"pokaz", "dyzury-grafik pokaz [--od D] [--do D]", kRangeOptions, 0, 0, runShow},
    {"eksport", "dyzury-grafik eksport PLIK.csv [--od D] [--do D]", kRangeOptions, 1, 1, runExport},
};

}  // namespace

std::span<const Subcommand> subcommands() {
    return kSubcommands;
}

}  // namespace grafik
