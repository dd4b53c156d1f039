#include <cerrno>
#include <string>
#include <vector>

#include "formats/format_module.h"
#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "grafik/export_formats.h"
#include "grafik/texts.h"
#include "pharmacies/own_duty_marker.h"
#include "pharmacies/pharmacy_details.h"
#include "pharmacies/pharmacy_list_file.h"
#include "pharmacies/upper_case_name.h"
#include "roster/duty_record.h"
#include "schedule/spreadsheet_import.h"
#include "sys/directory.h"
#include "sys/directory_lock.h"
#include "sys/text_file.h"
#include "text/cp852.h"
#include "text/plural.h"
#include "text/quoted.h"
#include "text/trimmed.h"

namespace grafik {

namespace {

// "20 znaków", "22 znaki".
std::string charactersText(std::size_t count) {
    return text::countText(static_cast<long long>(count), "znak", "znaki", "znaków");
}

std::string utf8(std::string_view cp852) {
    return text::cp852ToUtf8(cp852);
}

// A text typed on the command line (UTF-8) in code page 852, unchanged otherwise; none when it holds a
// character code page 852 lacks.
std::optional<std::string> typedText(std::string_view typed) {
    std::string out;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::size_t length = text::utf8SequenceLength(typed, pos);
        if (length == 0) return std::nullopt;
        std::size_t at = 0;
        const int byte = text::unicodeToCp852(text::decodeUtf8(typed.substr(pos, length), at));
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
        pos += length;
    }
    return out;
}

// One line of "apteki pokaz": the name, then its address, phone and note, each after a " | ".
std::string detailsLine(std::string_view name, const pharmacies::PharmacyDetails* details) {
    std::string line = utf8(name);
    if (!details || details->empty()) return line + "  (brak adresu i telefonu)";
    for (const std::string* part : {&details->address, &details->phone, &details->note})
        line += " | " + utf8(*part);
    return line;
}

std::optional<Failure> loadDetails(const Tool& tool, pharmacies::PharmacyDetailsTable& table) {
    auto load = pharmacies::LoadPharmacyDetails(tool.dataDir);
    if (!load)
        return Failure{kExitUnreadable, "nie można odczytać danych aptek " + utf8(load.error().reason)};
    table = std::move(*load);
    return std::nullopt;
}

std::optional<Failure> saveDetails(const Tool& tool, const pharmacies::PharmacyDetailsTable& table) {
    if (sys::Status saved = pharmacies::SavePharmacyDetails(table, tool.dataDir); !saved)
        return Failure{kExitWriteFailed, "nie można zapisać danych aptek " + utf8(saved.error().reason)};
    return std::nullopt;
}

// The list as the folder holds it; a missing list file is an empty list, which the command may start.
std::optional<Failure> loadList(const Tool& tool, pharmacies::PharmacyCollection& names) {
    const std::string path = tool.dataFile(pharmacies::kPharmacyListFile);
    pharmacies::PharmacyListLoad load = pharmacies::LoadPharmacyList(path);
    if (load.error && load.error->code != ENOENT)
        return Failure{kExitUnreadable, "nie można odczytać listy aptek " + text::quoted(path) + ": " +
                                            utf8(load.error->reason)};
    names = std::move(*load.names);
    return std::nullopt;
}

std::optional<Failure> saveList(const Tool& tool, const pharmacies::PharmacyCollection& names) {
    const std::string path = tool.dataFile(pharmacies::kPharmacyListFile);
    if (sys::Status saved = pharmacies::SavePharmacyList(names, path); !saved)
        return Failure{kExitWriteFailed, "nie można zapisać listy aptek " + text::quoted(path) + ": " +
                                             utf8(saved.error().reason)};
    return std::nullopt;
}

// The own-duty marker never compares equal in the list (it may be there more than once), so the search
// cannot find it; being first in order, it is listed when the first entry is one.
bool onList(const pharmacies::PharmacyCollection& names, std::string_view name) {
    if (pharmacies::isOwnDutyMarker(name)) return !names.empty() && names.at(0) == name;
    std::size_t index = 0;
    return names.search(name, index);
}

// Adds a name the list lacks; false when it is listed already.
bool addToList(pharmacies::PharmacyCollection& names, std::string_view name) {
    return !onList(names, name) && names.insertName(name);
}

// The list and the details a command changes, read under the data folder's lock; a trial run takes no
// lock and writes nothing.
struct PharmacyFiles {
    bool trial = false;
    sys::DirectoryLock lock;
    pharmacies::PharmacyCollection names;
    pharmacies::PharmacyDetailsTable table;
};

std::optional<Failure> openForChange(const Tool& tool, PharmacyFiles& files) {
    files.trial = tool.args.has("--proba");
    if (!files.trial)
        if (auto failure = tool.lockDataDirectory(files.lock)) return failure;
    if (auto failure = loadList(tool, files.names)) return failure;
    return loadDetails(tool, files.table);
}

int showPharmacies(Tool& tool) {
    pharmacies::PharmacyCollection names;
    if (auto failure = loadList(tool, names)) return tool.fail(*failure);
    pharmacies::PharmacyDetailsTable table;
    if (auto failure = loadDetails(tool, table)) return tool.fail(*failure);
    for (std::size_t i = 0; i < names.count(); ++i)
        if (const pharmacies::Name name = names.at(i))
            tool.out << detailsLine(*name, table.find(*name)) << "\n";
    // Rows kept for names the list no longer has: the name may come back.
    for (const auto& row : table.rows()) {
        std::string key = row.name;
        pharmacies::UpperCaseName(key);
        if (!onList(names, key))
            tool.out << "spoza listy aptek: " << detailsLine(row.name, &row.details) << "\n";
    }
    return kExitOk;
}

// A detail option's text, checked against its limit; none when the option was not given.
std::optional<Failure> detailOption(const Tool& tool, std::string_view option, std::size_t limit,
                                    std::optional<std::string>& detail) {
    const auto typed = tool.args.value(option);
    if (!typed) return std::nullopt;
    auto text = typedText(*typed);
    if (!text)
        return Failure{kExitUsage, std::string(option) + " " + text::quoted(*typed) +
                                       ": znak, którego nie ma w stronie kodowej 852"};
    if (text->size() > limit)
        return Failure{kExitUsage, std::string(option) + " ma najwyżej " + charactersText(limit)};
    detail = std::move(*text);
    return std::nullopt;
}

// Writes the changed files and then says what was done; a trial only says what would be. Both files or
// neither, as far as can be told beforehand: a list nobody may write by its mode bits is refused before
// the details are written (the program, which writes the list only as it ends, still writes it then, so
// as not to lose the run's names), and the details go first, so a list failing after them leaves only a
// row for a name off the list, which is kept anyway.
int finish(Tool& tool, const PharmacyFiles& files, const std::string& done, bool listChanged,
           bool detailsChanged) {
    const pharmacies::PharmacyCollection& names = files.names;
    const pharmacies::PharmacyDetailsTable& table = files.table;
    if (files.trial) {
        tool.out << done << "Próba: niczego nie zapisano.\n";
        return kExitOk;
    }
    if (const std::string list = tool.dataFile(pharmacies::kPharmacyListFile);
        listChanged && sys::isReadOnlyFile(list))
        return tool.fail({kExitWriteFailed,
                          "nie można zapisać listy aptek " + text::quoted(list) + ": plik tylko do odczytu"});
    if (detailsChanged)
        if (auto failure = saveDetails(tool, table)) return tool.fail(*failure);
    if (listChanged)
        if (auto failure = saveList(tool, names)) return tool.fail(*failure);
    tool.out << done;
    return kExitOk;
}

int addPharmacy(Tool& tool) {
    if (tool.args.positional.size() != 2) return tool.fail({kExitUsage, "apteki dodaj wymaga nazwy apteki"});
    const std::string& typed = tool.args.positional[1];
    const auto name = typedName(text::trimmed(typed));
    if (!name)
        return tool.fail(
            {kExitUsage, "nazwa " + text::quoted(typed) + ": znak, którego nie ma w stronie kodowej 852"});
    if (name->empty()) return tool.fail({kExitUsage, "pusta nazwa apteki"});
    if (name->size() > roster::kLineLength)
        return tool.fail({kExitUsage, "nazwa apteki ma najwyżej " + charactersText(roster::kLineLength)});
    pharmacies::DetailsUpdate given;
    if (auto failure = detailOption(tool, "--adres", pharmacies::kMaxAddress, given.address))
        return tool.fail(*failure);
    if (auto failure = detailOption(tool, "--telefon", pharmacies::kMaxPhone, given.phone))
        return tool.fail(*failure);
    if (auto failure = detailOption(tool, "--uwagi", pharmacies::kMaxNote, given.note))
        return tool.fail(*failure);

    PharmacyFiles files;
    if (auto failure = openForChange(tool, files)) return tool.fail(*failure);

    const bool added = addToList(files.names, *name);
    const bool changed = files.table.update(*name, given);
    const std::string done = utf8(*name) +
                             (added ? ": dopisana do listy aptek" : ": już jest na liście aptek") +
                             (changed ? ", dane zmienione" : ", dane bez zmian") + ".\n";
    return finish(tool, files, done, added, changed);
}

int importPharmacies(Tool& tool) {
    if (tool.args.positional.size() != 2) return tool.fail({kExitUsage, "apteki import wymaga pliku CSV"});
    const std::string& path = tool.args.positional[1];
    auto bytes = sys::readFile(path);
    if (!bytes)
        return tool.fail({kExitUnreadable, "nie można odczytać pliku " + text::quoted(path) + ": " +
                                               utf8(bytes.error().reason)});
    schedule::SheetChoice sheet;
    if (auto chosen = tool.args.value("--arkusz")) sheet.sheet = text::utf8ToCp852(*chosen);
    auto read = schedule::readDetailsFile(*bytes, path, sheet);
    if (!read) {
        if (read.error().code == formats::kModuleUnusable) {
            Failure failure = formatFailure(read.error(), kExitFailure);
            return tool.fail({failure.exitCode, failure.reason + "; niczego nie zmieniono"});
        }
        return tool.fail({kExitBadInput,
                          text::quoted(path) + ", " + utf8(read.error().reason) + "; niczego nie zmieniono"});
    }
    PharmacyFiles files;
    if (auto failure = openForChange(tool, files)) return tool.fail(*failure);

    std::size_t added = 0, changed = 0;
    for (const schedule::TableDetails& row : read->pharmacies) {
        if (addToList(files.names, row.name)) ++added;
        if (files.table.update(row.name, row.given)) ++changed;
    }
    if (!read->ignored.empty()) {
        tool.out << "pominięte kolumny:";
        for (const std::string& cell : read->ignored) tool.out << " " << text::quoted(utf8(cell));
        tool.out << "\n";
    }
    const std::string done = "Aptek w pliku: " + std::to_string(read->pharmacies.size()) +
                             ", dopisanych do listy: " + std::to_string(added) +
                             ", ze zmienionymi danymi: " + std::to_string(changed) + ".\n";
    return finish(tool, files, done, added > 0, changed > 0);
}

}  // namespace

std::optional<Failure> putDetails(Tool& tool, const std::vector<schedule::TableDetails>& details,
                                  bool trial) {
    if (details.empty()) return std::nullopt;
    pharmacies::PharmacyDetailsTable table;
    if (auto failure = loadDetails(tool, table)) return failure;
    std::size_t changed = 0;
    for (const schedule::TableDetails& row : details)
        if (table.update(row.name, row.given)) ++changed;
    tool.out << "Aptek z danymi w pliku: " << details.size()
             << (trial ? ", zmieniłyby się dane: " : ", ze zmienionymi danymi: ") << changed << ".\n";
    if (trial || changed == 0) return std::nullopt;
    return saveDetails(tool, table);
}

int runPharmacies(Tool& tool) {
    const std::string& action = tool.args.positional.at(0);
    const bool detailOptions =
        tool.args.value("--adres") || tool.args.value("--telefon") || tool.args.value("--uwagi");
    if (action == "pokaz") {
        if (tool.args.positional.size() > 1 || detailOptions || tool.args.has("--proba") ||
            tool.args.value("--arkusz"))
            return tool.fail({kExitUsage, "apteki pokaz nie przyjmuje argumentów ani opcji"});
        return showPharmacies(tool);
    }
    if (action == "dodaj") return addPharmacy(tool);
    if (action == "import") {
        if (detailOptions) return tool.fail({kExitUsage, "apteki import bierze dane z pliku, nie z opcji"});
        return importPharmacies(tool);
    }
    return tool.fail(
        {kExitUsage, "nieznane polecenie apteki " + text::quoted(action) + " (pokaz, dodaj albo import)"});
}

}  // namespace grafik
