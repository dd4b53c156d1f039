#include "app/command_line.h"

#include <cerrno>

#include "text/quoted.h"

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

sys::Error usage(std::string reason) {
    return sys::Error{EINVAL, std::move(reason)};
}

}  // namespace

std::string_view usageText() {
    return kUsage;
}

sys::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !arg.starts_with("-") || arg == "-")
            return usage("zbędny argument: " + text::quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg.starts_with("-C")) {
            if (line.dataDir) return usage("-C podano więcej niż raz");
            std::string dir;
            if (arg.size() > 2)
                dir = arg.substr(2);
            else if (i + 1 < args.size())
                dir = args[++i];
            if (dir.empty()) return usage("-C wymaga katalogu");
            line.dataDir = dir;
        } else {
            return usage("nieznana opcja: " + text::quoted(arg));
        }
    }
    return line;
}

}  // namespace app
