#include "app/command_line.h"

#include "shared/option_reader.h"

namespace app {

namespace {

constexpr std::string_view kUsage =
    "Użycie: dyzury [-C KATALOG]\n"
    "Pełnoekranowy program, w którym apteka prowadzi listę dyżurów i listę nazw aptek\n"
    "i wysyła aptekę dyżurną na tablicę na porcie szeregowym. Pracuje w katalogu danych\n"
    "apteki (apteka.ini, lista.apt, dyzury.dyz, wlasne.apt); potrzebuje terminala\n"
    "co najmniej 80×24.\n"
    "\n"
    "  -C KATALOG     katalog z plikami apteki (domyślnie bieżący)\n"
    "  -h, --help     ten opis\n"
    "  --version      wersja programu\n"
    "  --             koniec opcji\n"
    "\n"
    "Kod wyjścia: 0 zwykłe zakończenie, 1 nie można użyć terminala, zapisać pliku przy\n"
    "wyjściu albo zabrakło pamięci, 2 błędny argument wywołania albo w katalogu pracuje\n"
    "już inna kopia programu lub inny program pakietu, 3 uruchomiony jako root nie mógł\n"
    "przejść na właściciela katalogu danych, 128 + numer sygnału: zakończony sygnałem.\n";

}  // namespace

std::string_view usageText() {
    return kUsage;
}

sys::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    shared::OptionReader options(args);
    for (;;) {
        auto arg = options.next();
        if (!arg) return arg.error();
        if (!*arg) return line;
        if (**arg == "-h" || **arg == "--help") {
            line.help = true;
        } else if (**arg == "--version") {
            line.version = true;
        } else if (options.is("-C")) {
            if (line.dataDir) return sys::invalidInput("-C podano więcej niż raz");
            auto dir = options.value("-C");
            if (!dir || dir->empty()) return sys::invalidInput("-C wymaga katalogu");
            line.dataDir = *dir;
        } else {
            return options.unknown();
        }
    }
}

}  // namespace app
