#include "shared/program_version.h"

namespace shared {

std::string_view packageVersion() {
    return DYZURY_VERSION;
}

std::string versionText(std::string_view program) {
    std::string text(program);
    text += ' ';
    text += packageVersion();
    text += '\n';
    return text;
}

}  // namespace shared
