#include "sender/options.h"

#include <cerrno>

#include "sys/calendar_date.h"
#include "text/quoted.h"

namespace sender {

namespace {

constexpr std::string_view kUsage =
    "Użycie: dyzury-wyslij [-C KATALOG] [--dzien DATA] [--proba] [--wlasny]\n"
    "Wysyła na tablicę dyżur w mocy, tak jak przycisk WYŚLIJ programu dyzury:\n"
    "te same ramki, ta sama numeracja linii, 2,5 s po każdej ramce. Gdy pierwszą linią\n"
    "dyżuru jest DYŻUR WŁASNY, wysyła tekst własnego dyżuru z pliku wlasne.apt.\n"
    "Czyta apteka.ini (port COM, także linie COM1= i COM2=), dyzury.dyz i wlasne.apt;\n"
    "niczego nie zapisuje (usuwa tylko pliki tymczasowe zapisów programu przerwanych\n"
    "awarią, gdy program nie pracuje w tym katalogu).\n"
    "Dzień zaczyna się o godzinie zmiany dyżuru (wiersz Zmiana dyżuru= w apteka.ini,\n"
    "domyślnie 8:00): o 3:00 w mocy jest jeszcze dyżur poprzedniego dnia. Gdy zostaje\n"
    "mniej niż 14 dni dyżurów, mówi o tym na standardowym wyjściu błędów.\n"
    "\n"
    "  -C KATALOG          katalog z plikami apteki (domyślnie bieżący)\n"
    "  --dzien DATA        wyślij dyżur w mocy w podanym dniu zamiast dzisiejszego;\n"
    "                      DATA jak 2.4.2024, 02.04.2024 albo 2024-04-02, z lat 1900-2999\n"
    "  --proba             tylko pokaż, co zostałoby wysłane (dzień i dlaczego ten, linie\n"
    "                      i ramki szesnastkowo); port pozostaje nietknięty\n"
    "  --wlasny            wyślij tekst własnego dyżuru zamiast dyżuru z listy\n"
    "  -h, --help          ten opis\n"
    "  --version           wersja programu\n"
    "  --                  koniec opcji\n"
    "\n"
    "Kod wyjścia: 0 wysłano, 1 port nie przyjął ramki, 2 błędne opcje, 3 brak pliku\n"
    "ustawień, 4 nie można odczytać pliku z dyżurami (lub wlasne.apt), 5 plik z dyżurami\n"
    "uszkodzony, 6 brak dyżuru w mocy albo nic do wysłania, 7 port zajęty przez inny program,\n"
    "8 uruchomiony jako root nie mógł przejść na właściciela katalogu, 9 inny błąd\n"
    "(np. brak pamięci), 10 wysłano, ale lista dyżurów skończyła się (minął okres jej\n"
    "ostatniego dyżuru). Uruchomiony jako root czyta pliki jako właściciel katalogu danych.\n";

sys::Error usage(std::string reason) {
    return sys::Error{EINVAL, std::move(reason)};
}

}  // namespace

std::string_view usageText() {
    return kUsage;
}

sys::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The sender takes no file: after "--", or where no option can be, any argument is one too many.
        if (optionsEnded || !arg.starts_with("-") || arg == "-")
            return usage("zbędny argument: " + text::quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The value of an option: "--dzien=X", "-CX", or the next argument.
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (arg.size() > name.size() && arg.starts_with(name)) {
                std::string_view rest = std::string_view(arg).substr(name.size());
                if (name.starts_with("--")) {
                    if (rest.front() != '=') return std::nullopt;
                    rest.remove_prefix(1);
                }
                return std::string(rest);
            }
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto is = [&](std::string_view name) {
            if (arg == name) return true;
            if (name == "-C") return arg.starts_with(name);
            return arg.starts_with(std::string(name) + "=");
        };

        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--proba") {
            options.dryRun = true;
        } else if (arg == "--wlasny") {
            options.ownDuty = true;
        } else if (is("--dzien")) {
            if (options.day) return usage("--dzien podano więcej niż raz");
            auto text = value("--dzien");
            if (!text) return usage("--dzien wymaga daty, np. 2.4.2024 albo 2024-04-02");
            options.day = sys::parseDate(*text);
            if (!options.day)
                return usage("błędna data: " + text::quoted(*text) +
                             " (np. 2.4.2024, 02.04.2024 albo 2024-04-02)");
            if (!sys::inDateRange(*options.day))
                return usage("--dzien: " + sys::dateOutOfRange(*options.day));
        } else if (is("-C")) {
            if (!options.dataDir.empty()) return usage("-C podano więcej niż raz");
            auto dir = value("-C");
            if (!dir || dir->empty()) return usage("-C wymaga katalogu");
            options.dataDir = *dir;
        } else {
            return usage("nieznana opcja: " + text::quoted(arg));
        }
    }
    if (options.ownDuty && options.day)
        return usage("--wlasny i --dzien wykluczają się: tekst własnego dyżuru nie zależy od dnia");
    return options;
}

}  // namespace sender
