#include "sys/output_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "sys/ascii_case.h"
#include "sys/directory.h"
#include "sys/directory_lock.h"
#include "sys/folder_path.h"
#include "sys/result.h"
#include "text/cp852.h"

namespace sys {

namespace {

using namespace text::literals;

// The files a data folder holds, by name and by extension. A file a later version adds to the folder must
// be added here too, so that no output replaces it.
constexpr std::string_view kDataFileNames[] = {"apteka.ini", "lista.apt",  "dyzury.dyz",
                                               "wlasne.apt", "apteki.csv", kDirectoryLockFile};
constexpr std::string_view kDataFileExtensions[] = {".dyz", ".hlp"};

OutputCheck refused(OutputKind kind, std::string_view reason) {
    return {kind, std::string(reason)};
}

}  // namespace

bool isDataFileName(std::string_view name) {
    for (std::string_view fixed : kDataFileNames)
        if (equalIgnoringAsciiCase(name, fixed)) return true;
    for (std::string_view extension : kDataFileExtensions)
        if (name.size() > extension.size() && endsWithIgnoringAsciiCase(name, extension)) return true;
    return false;
}

bool replacesOtherDataFile(const std::string& path) {
    const auto noRoster = [](std::string_view name) {
        return isDataFileName(name) && !(name.size() > 4 && endsWithIgnoringAsciiCase(name, ".dyz"));
    };
    const LinkChain way = followLinks(path);
    return std::any_of(way.steps.begin(), way.steps.end(),
                       [&](const std::string& step) { return noRoster(nameOf(step)); });
}

OutputCheck checkOutputFile(const std::string& path) {
    if (isDataFileName(nameOf(path))) return refused(OutputKind::DataFile, "to plik danych programu"_cp);
    // Every name on the chain counts: writing through a link to a link named dyzury.dyz would replace the
    // roster.
    // A link that cannot be read is left for the save to report.
    const LinkChain way = followLinks(path);
    for (std::size_t step = 1; step < way.steps.size(); ++step)
        if (isDataFileName(nameOf(way.steps[step])))
            return refused(OutputKind::DataFile, "prowadzi do pliku danych programu"_cp);
    if (way.error && way.error->code == ELOOP)
        return refused(OutputKind::Unwritable, "zbyt wiele dowiązań"_cp);
    struct stat st {};
    // Nothing there (or a folder that cannot be looked into): the save itself says what is wrong.
    if (::stat(way.steps.back().c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return refused(OutputKind::Unwritable, errorFromErrno(EISDIR).reason);
    if (!S_ISREG(st.st_mode)) return refused(OutputKind::Unwritable, "to nie jest zwykły plik"_cp);
    // Read-only as the file dialog shows it: no write bit in the mode, whoever runs the program.
    if ((dosAttributes(st.st_mode, {}) & kAttrReadOnly) != 0)
        return refused(OutputKind::Unwritable, "plik tylko do odczytu"_cp);
    return {OutputKind::Existing, {}};
}

}  // namespace sys
