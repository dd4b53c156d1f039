#include "sender/options.h"

#include <cerrno>

#include "sender/day_argument.h"

namespace sender {

namespace {

constexpr std::string_view kUsage =
    "Użycie: dyzury-wyslij [-C KATALOG] [--dzien DD.MM.RRRR] [--proba] [--wlasny]\n"
    "Wysyła na tablicę dyżur w mocy na dziś, tak jak przycisk WYŚLIJ programu dyzury:\n"
    "te same ramki, ta sama numeracja linii, 2,5 s po każdej ramce. Gdy pierwszą linią\n"
    "dyżuru jest DYŻUR WŁASNY, wysyła tekst własnego dyżuru z pliku wlasne.apt.\n"
    "Czyta apteka.ini (port COM, także linie COM1= i COM2=), dyzury.dyz i wlasne.apt;\n"
    "niczego nie zapisuje.\n"
    "\n"
    "  -C KATALOG          katalog z plikami apteki (domyślnie bieżący)\n"
    "  --dzien DD.MM.RRRR  wyślij dyżur w mocy w podanym dniu zamiast dzisiejszego\n"
    "  --proba             tylko pokaż, co zostałoby wysłane (linie i ramki szesnastkowo);\n"
    "                      port pozostaje nietknięty\n"
    "  --wlasny            wyślij tekst własnego dyżuru zamiast dyżuru z listy\n"
    "  --help              ten opis\n"
    "\n"
    "Kod wyjścia: 0 wysłano, 1 port nie przyjął ramki, 2 błędne opcje, 3 brak pliku\n"
    "ustawień, 4 nie można odczytać pliku z dyżurami (lub wlasne.apt), 5 plik z dyżurami\n"
    "uszkodzony, 6 brak dyżuru w mocy albo nic do wysłania, 7 port zajęty przez inny program.\n";

sys::Error usage(std::string reason) {
    return sys::Error{EINVAL, std::move(reason)};
}

}  // namespace

std::string_view usageText() {
    return kUsage;
}

sys::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        } else if (arg == "--proba") {
            options.dryRun = true;
        } else if (arg == "--wlasny") {
            options.ownDuty = true;
        } else if (is("--dzien")) {
            if (options.day) return usage("--dzien podano więcej niż raz");
            auto text = value("--dzien");
            if (!text) return usage("--dzien wymaga daty DD.MM.RRRR");
            options.day = parseDay(*text);
            if (!options.day)
                return usage("błędna data: " + *text + " (oczekiwano DD.MM.RRRR, np. 20.03.2024)");
        } else if (is("-C")) {
            if (!options.dataDir.empty()) return usage("-C podano więcej niż raz");
            auto dir = value("-C");
            if (!dir || dir->empty()) return usage("-C wymaga katalogu");
            options.dataDir = *dir;
        } else {
            return usage("nieznana opcja: " + arg);
        }
    }
    if (options.ownDuty && options.day)
        return usage("--wlasny i --dzien wykluczają się: tekst własnego dyżuru nie zależy od dnia");
    return options;
}

}  // namespace sender
