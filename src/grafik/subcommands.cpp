#include "grafik/commands.h"

namespace grafik {

namespace {

constexpr AcceptedOption kRangeOptions[] = {{"--od", true}, {"--do", true}};
constexpr AcceptedOption kExportOptions[] = {
    {"--od", true}, {"--do", true}, {"--miesiac", true}, {"--apteka", true}};
constexpr AcceptedOption kNoticeOptions[] = {{"--dzien", true}};
constexpr AcceptedOption kPrintOptions[] = {{"--miesiac", true}, {"--ogloszenie", false}, {"--dzien", true}};
constexpr AcceptedOption kImportOptions[] = {{"--zastap", false}, {"--proba", false}, {"--arkusz", true}};
constexpr AcceptedOption kPharmacyOptions[] = {
    {"--adres", true}, {"--telefon", true}, {"--uwagi", true}, {"--proba", false}, {"--arkusz", true}};
constexpr AcceptedOption kRotationOptions[] = {{"--od", true},    {"--do", true},      {"--co", true},
                                               {"--po", true},    {"--dni", true},     {"--apteki", true},
                                               {"--start", true}, {"--zastap", false}, {"--proba", false}};

// One row per subcommand. A new subcommand adds its row here and its run function beside the others.
constexpr Subcommand kSubcommands[] = {
    {"pokaz", "dyzury-grafik pokaz [--od D] [--do D]", kRangeOptions, 0, 0, runShow},
    {"rotacja",
     "dyzury-grafik rotacja --od D --do D [--co N] [--po K] [--dni wszystkie|robocze|wolne]\n"
     "                [--apteki \"A;B;C\"] [--start NAZWA] [--zastap] [--proba]",
     kRotationOptions, 0, 0, runRotation},
    {"import", "dyzury-grafik import PLIK.csv|PLIK.xlsx|PLIK.ods [--arkusz NAZWA|N] [--zastap] [--proba]",
     kImportOptions, 1, 1, runImport},
    {"eksport",
     "dyzury-grafik eksport PLIK.csv|PLIK.xlsx|PLIK.pdf|PLIK.html|PLIK.ics [--od D] [--do D] [--miesiac "
     "M.RRRR] "
     "[--apteka NAZWA]",
     kExportOptions, 1, 1, runExport},
    {"ogloszenie", "dyzury-grafik ogloszenie [--dzien D] PLIK.pdf", kNoticeOptions, 1, 1, runNotice},
    {"apteki",
     "dyzury-grafik apteki pokaz\n"
     "  dyzury-grafik apteki dodaj NAZWA [--adres TEKST] [--telefon TEKST] [--uwagi TEKST] [--proba]\n"
     "  dyzury-grafik apteki import PLIK.csv|PLIK.xlsx|PLIK.ods [--arkusz NAZWA|N] [--proba]",
     kPharmacyOptions, 1, 2, runPharmacies},
    {"drukuj", "dyzury-grafik drukuj [--miesiac M.RRRR | --ogloszenie [--dzien D]]", kPrintOptions, 0, 0,
     runPrint},
};

}  // namespace

// The span and the option spans inside its rows point at constant arrays with static storage, so
// they stay valid for the whole run.
std::span<const Subcommand> subcommands() {
    return kSubcommands;
}

}  // namespace grafik
