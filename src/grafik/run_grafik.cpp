#include "grafik/run_grafik.h"

#include <algorithm>

#include "grafik/exit_codes.h"
#include "grafik/tool.h"
#include "shared/program_state.h"
#include "shared/program_version.h"
#include "sys/directory.h"
#include "text/message_line.h"
#include "text/quoted.h"

namespace grafik {

namespace {

constexpr std::string_view kAbout =
    "Układa i przenosi grafik dyżurów w katalogu danych programu dyzury: pokazuje listę dyżurów,\n"
    "układa rotację, wczytuje arkusze CSV, XLSX i ODS i zapisuje arkusze CSV. Dyżury zapisuje do\n"
    "pliku z dyżurami tak jak program (zamiana całego pliku naraz), nigdy gdy program pracuje w tym\n"
    "katalogu. Grafik zapisuje też do druku (PDF), na stronę WWW (HTML) i do kalendarza (ICS),\n"
    "drukuje go i ogłoszenie na drzwi.\n";

constexpr std::string_view kCommandOptions =
    "\n"
    "  pokaz             dyżury po jednym w wierszu: od, do, linie\n"
    "  rotacja           po jednym dyżurze na okres, apteki po kolei w kółko:\n"
    "    --co N          dyżur trwa N dni (1 = codziennie, 7 = co tydzień; domyślnie 1)\n"
    "    --po K          K aptek na dyżur (1-4 w trybie 2, 1-2 w trybie 4; domyślnie 1)\n"
    "    --dni RODZAJ    wszystkie (domyślnie), robocze (pon.-pt. bez świąt) albo wolne\n"
    "                    (soboty, niedziele i święta); dyżur zaczyna się co N takich dni\n"
    "    --apteki \"A;B\"  apteki rotacji w tej kolejności (domyślnie cała lista aptek\n"
    "                    bez DYŻUR WŁASNY); każda z listy i najwyżej raz\n"
    "    --start NAZWA   apteka pierwszego dyżuru (domyślnie pierwsza)\n"
    "  import PLIK.csv   dyżury z arkusza (UTF-8, Windows-1250 albo CP852; ; , lub tabulator);\n"
    "                    kolumny: data i do 4 linii, albo nagłówek Data;Apteka[;Apteka...]\n"
    "                    (też Linia 1-4 i Apteka 1-4: apteka na tym miejscu dyżuru; Nazwa jak\n"
    "                    Apteka, a obok niej Adres, Telefon, Uwagi: dane apteki do apteki.csv)\n"
    "  import PLIK.xlsx, import PLIK.ods\n"
    "                    dyżury ze skoroszytu: pierwszy arkusz z nagłówkiem (tytuł nad nim\n"
    "                    pomijany), daty jako komórki daty albo tekst, scalone komórki\n"
    "    --arkusz NAZWA|N  arkusz o tej nazwie albo numerze (od 1)\n"
    "  eksport PLIK      dyżury do pliku w formacie z rozszerzenia nazwy:\n"
    "                    .csv  arkusz UTF-8: Od;Do;Linia 1;Linia 2;Linia 3;Linia 4\n"
    "                    .xlsx ten arkusz jako skoroszyt: komórki daty, dni wolne szare,\n"
    "                          z Adres i Telefon, gdy są dane aptek; do druku na A4\n"
    "                    .pdf  grafik do druku, dzień w wierszu, na stronach A4,\n"
    "                          z adresami i telefonami aptek (apteki.csv)\n"
    "                    .html (.htm) ten grafik jako jedna strona WWW\n"
    "                    .ics  kalendarz: wydarzenie na każdy dyżur z adresem i telefonem\n"
    "                          (apteki.csv), w godzinach dyżuru z apteka.ini, gdy są\n"
    "    --miesiac M     cały miesiąc zamiast --od i --do; M jak 3.2027, 03.2027\n"
    "                    albo 2027-03\n"
    "    --apteka NAZWA  tylko dyżury tej apteki (eksport do .ics)\n"
    "  ogloszenie PLIK.pdf  ogłoszenie na drzwi: dyżur w mocy z adresami i telefonami\n"
    "                    (apteki.csv) i godzinami dyżuru, niżej następne dyżury;\n"
    "                    apteki bez adresu lub telefonu wymienia na stderr\n"
    "    --dzien D       dyżur w mocy w tym dniu (domyślnie dziś; przed godziną\n"
    "                    zmiany dyżuru z apteka.ini, domyślnie 8:00: wczoraj)\n"
    "  drukuj            grafik miesiąca na drukarkę domyślną (lp), plik PDF zostaje:\n"
    "    --miesiac M     ten miesiąc (domyślnie bieżący)\n"
    "    --ogloszenie    ogłoszenie na drzwi zamiast grafiku (z --dzien D jak wyżej)\n"
    "  apteki pokaz      apteki z listy z adresem, telefonem i uwagami (plik apteki.csv)\n"
    "  apteki dodaj      dopisuje aptekę do listy (zakłada ją w nowym katalogu) i ustawia\n"
    "                    --adres (do 60 znaków), --telefon (do 20), --uwagi (do 60)\n"
    "  apteki import     tabela aptek: kolumny Nazwa (albo Nazwa i adres apteki), Adres,\n"
    "                    Telefon, Uwagi w dowolnej kolejności; wszystko albo nic; też\n"
    "                    skoroszyt .xlsx albo .ods jak przy import (z --arkusz NAZWA|N)\n"
    "  --od D, --do D    dyżury w mocy w tym okresie (pokaz, eksport), okres rotacji\n"
    "  --zastap          zastąp dyżury tych samych dni, które mają inne linie (rotacja, import)\n"
    "  --proba           pokaż, co by się zmieniło, niczego nie zapisuj (rotacja, import, apteki)\n";

constexpr std::string_view kCommonOptions =
    "\n"
    "  -C KATALOG        katalog z plikami apteki (domyślnie bieżący)\n"
    "  --plik NAZWA.dyz  plik z dyżurami w tym katalogu (domyślnie dyzury.dyz)\n"
    "  --tryb 2|4        tryb pracy, gdy nie ma pliku ustawień apteka.ini: 2 = apteka na linię,\n"
    "                    4 = apteka na dwie linie\n"
    "  -h, --help        ten opis\n"
    "  --version         wersja programu\n"
    "  --                koniec opcji: dalsze argumenty to polecenie i jego pliki,\n"
    "                    także nazwy zaczynające się od -\n"
    "Daty: D.M.RRRR, DD.MM.RRRR albo RRRR-MM-DD, z lat 1900-2999.\n"
    "\n"
    "Kod wyjścia: 0 wykonano, 2 błędne opcje lub argumenty (też rotacja bez żadnego dyżuru),\n"
    "3 nieznany tryb pracy, 4 nie można odczytać pliku (dyżury, lista aptek, apteki.csv,\n"
    "apteka.ini, plik wejściowy), 5 plik z dyżurami uszkodzony, 6 dyżury tych samych dni różnią się (bez "
    "--zastap)\n"
    "albo brak dyżuru w mocy w dniu ogłoszenia (też gdy lista dyżurów skończyła się przed nim\n"
    "albo przed pierwszym dniem strony WWW), 7 błędny wiersz pliku CSV albo arkusza, skoroszyt,\n"
    "którego nie da się przeczytać, albo rotacji nie da się ułożyć, 8 inny program pakietu\n"
    "pracuje w tym katalogu, 9 nie można zapisać pliku, 10 inny błąd (np. brak pamięci, brak\n"
    "modułu formaty.so), 11 uruchomiony jako root nie mógł przejść na właściciela katalogu danych.\n";

constexpr AcceptedOption kGlobalOptions[] = {{"-C", true},      {"--plik", true},     {"--tryb", true},
                                             {"--help", false}, {"--version", false}, {"-h", false}};

int usageError(std::ostream& err, const std::string& reason) {
    err << kProgramName << ": " << text::afterProgramName(reason) << " (zob. " << kProgramName
        << " --help)\n";
    return kExitUsage;
}

// The name must match exactly, letter case included; null means there is no such command.
const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& command : subcommands())
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace

std::string usageText() {
    std::string text = "Użycie:\n";
    // The usage lines come from the table, so a new subcommand appears here by itself.
    for (const Subcommand& command : subcommands()) {
        text += "  ";
        text += command.usage;
        text += "\n";
    }
    text += "  (przed lub po poleceniu: [-C KATALOG] [--plik NAZWA.dyz] [--tryb 2|4])\n";
    text += kAbout;
    text += kCommandOptions;
    text += kCommonOptions;
    return text;
}

int runGrafik(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BecomeOwner& becomeOwner) {
    Tool tool(out, err);
    Arguments global;
    const Subcommand* command = nullptr;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" every argument is the command or one of its files, even one that starts with "-".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            if (!command) {
                command = findSubcommand(arg);
                if (!command) return usageError(err, "nieznane polecenie: " + text::quoted(arg));
            } else {
                tool.args.positional.push_back(arg);
            }
            continue;
        }
        // "-CKATALOG" as dyzury-wyslij takes it.
        const bool glued = arg.size() > 2 && arg.starts_with("-C");
        const std::string name = glued ? "-C" : arg.substr(0, arg.find('='));
        const bool isGlobal = std::any_of(std::begin(kGlobalOptions), std::end(kGlobalOptions),
                                          [&](const AcceptedOption& s) { return s.name == name; });
        if (isGlobal) {
            std::vector<std::string> one = {glued ? "-C=" + arg.substr(2) : arg};
            if (!glued && i + 1 < args.size()) one.push_back(args[i + 1]);
            std::size_t j = 0;
            if (auto s = takeArgument(one, j, kGlobalOptions, global); !s)
                return usageError(err, s.error().reason);
            i += j;
            continue;
        }
        if (!command) {
            if (arg.starts_with("-")) return usageError(err, "nieznana opcja: " + text::quoted(name));
            command = findSubcommand(arg);
            if (!command) return usageError(err, "nieznane polecenie: " + text::quoted(arg));
            continue;
        }
        if (auto s = takeArgument(args, i, command->options, tool.args); !s)
            return usageError(err, s.error().reason + " w poleceniu " + std::string(command->name));
    }
    if (global.has("--help") || global.has("-h")) {
        out << usageText();
        return kExitOk;
    }
    if (global.has("--version")) {
        out << shared::versionText(kProgramName);
        return kExitOk;
    }
    if (!command) return usageError(err, "brak polecenia");
    const std::size_t positional = tool.args.positional.size();
    if (positional < command->minPositional)
        return usageError(err,
                          std::string(command->name) + " wymaga argumentu: " + std::string(command->usage));
    if (positional > command->maxPositional)
        return usageError(err, "zbędny argument polecenia " + std::string(command->name) + ": " +
                                   text::quoted(tool.args.positional[command->maxPositional]));

    if (auto dir = global.value("-C")) {
        if (dir->empty()) return usageError(err, "-C wymaga katalogu");
        // A file is a wrong option, as for dyzury-wyslij; a folder that is not there is told when its
        // files cannot be read.
        if (const sys::Result<bool> folder = sys::isDirectory(*dir); folder && !*folder)
            return usageError(err, "-C " + text::quoted(*dir) + ": nie jest katalogiem");
        tool.dataDir = *dir;
    }
    if (auto name = global.value("--plik")) {
        // The roster is written only under the data directory's lock, so it has to lie in that directory.
        if (name->empty() || name->find('/') != std::string::npos)
            return usageError(err,
                              "--plik przyjmuje samą nazwę pliku w katalogu danych (katalog podaj w -C): " +
                                  text::quoted(*name));
        tool.rosterName = *name;
    }
    if (auto mode = global.value("--tryb")) {
        if (*mode == "2") {
            tool.modeOption = shared::kModeOneLine;
        } else if (*mode == "4") {
            tool.modeOption = shared::kModeTwoLines;
        } else {
            return usageError(err, "--tryb przyjmuje 2 albo 4, nie " + text::quoted(*mode));
        }
    }
    if (becomeOwner) {
        if (std::optional<std::string> failed = becomeOwner(tool.dataDir))
            return tool.fail(Failure{kExitPrivileges, *failed + "; niczego nie zmieniono"});
    }
    return command->run(tool);
}

}  // namespace grafik
