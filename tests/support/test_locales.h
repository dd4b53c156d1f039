#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// The folder LOCPATH names once the locale is made.
inline std::string& localeFolder() {
    static std::string path;
    return path;
}

// Makes the locale pl_PL.ISO-8859-2 with localedef in a folder of the test program's own, once, and points
// LOCPATH at it, so nothing of the machine's locales changes. Empty on success, else why the locale could
// not be made.
inline std::string makeIso88592Locale() {
    static const std::string why = []() -> std::string {
        char pattern[] = "/tmp/dyzury-locales-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return "no temporary folder for the locale";
        localeFolder() = pattern;
        std::atexit([] { std::filesystem::remove_all(localeFolder()); });
        const std::string command =
            "localedef -i pl_PL -f ISO-8859-2 " + localeFolder() + "/pl_PL.ISO-8859-2 >/dev/null 2>&1";
        // localedef may warn about its sources and still write the locale: its files decide.
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (!std::filesystem::exists(localeFolder() + "/pl_PL.ISO-8859-2/LC_CTYPE"))
            return "localedef could not make pl_PL.ISO-8859-2 (is the package locales installed?)";
        ::setenv("LOCPATH", localeFolder().c_str(), 1);
        return {};
    }();
    return why;
}

// Sets LC_CTYPE for its life and then puts back the one in force before.
class CtypeLocale {
  public:
    explicit CtypeLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~CtypeLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    CtypeLocale(const CtypeLocale&) = delete;
    CtypeLocale& operator=(const CtypeLocale&) = delete;
    bool ok() const { return ok_; }

  private:
    std::string previous_;
    bool ok_ = false;
};

}  // namespace testing_support
