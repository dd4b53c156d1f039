#include "sender/options.h"

#include "shared/option_reader.h"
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
    "Kod wyjścia: 0 wysłano, 1 port nie przyjął ramki albo się nie otworzył, 2 błędne\n"
    "opcje, 3 brak pliku ustawień, 4 nie można odczytać pliku z dyżurami (lub wlasne.apt),\n"
    "5 plik z dyżurami uszkodzony, 6 brak dyżuru w mocy albo nic do wysłania, 7 port zajęty\n"
    "przez inny program, 8 uruchomiony jako root nie mógł przejść na właściciela katalogu,\n"
    "9 inny błąd (np. brak pamięci), 10 wysłano, ale lista dyżurów skończyła się (minął okres jej\n"
    "ostatniego dyżuru). Uruchomiony jako root czyta pliki jako właściciel katalogu danych.\n";

}  // namespace

std::string_view usageText() {
    return kUsage;
}

sys::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    shared::OptionReader reader(args);
    for (;;) {
        auto next = reader.next();
        if (!next) return next.error();
        if (!*next) break;
        const std::string& arg = **next;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--proba") {
            options.dryRun = true;
        } else if (arg == "--wlasny") {
            options.ownDuty = true;
        } else if (reader.is("--dzien")) {
            if (options.day) return sys::invalidInput("--dzien podano więcej niż raz");
            auto text = reader.value("--dzien");
            if (!text) return sys::invalidInput("--dzien wymaga daty, np. 2.4.2024 albo 2024-04-02");
            options.day = sys::parseDate(*text);
            if (!options.day)
                return sys::invalidInput("błędna data: " + text::quoted(*text) +
                                         " (np. 2.4.2024, 02.04.2024 albo 2024-04-02)");
            if (!sys::inDateRange(*options.day))
                return sys::invalidInput("--dzien: " + sys::dateOutOfRange(*options.day));
        } else if (reader.is("-C")) {
            if (!options.dataDir.empty()) return sys::invalidInput("-C podano więcej niż raz");
            auto dir = reader.value("-C");
            if (!dir || dir->empty()) return sys::invalidInput("-C wymaga katalogu");
            options.dataDir = *dir;
        } else {
            return reader.unknown();
        }
    }
    if (options.ownDuty && options.day)
        return sys::invalidInput(
            "--wlasny i --dzien wykluczają się: tekst własnego dyżuru nie zależy od dnia");
    return options;
}

}  // namespace sender
