/*
 * Checks loading a symbol from a shared object and finding the running program's own folder.
 * Success is tried on a module from the build tree, so that module has to be built first; failures
 * must name the file or symbol at fault.
 */
#include "sys/loadable_module.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace sys {
namespace {

const std::string kModule = std::string(DYZURY_BINARY_DIR) + "/src/formaty.so";

TEST(LoadableModuleTest, FindsTheSymbolOfABuiltModule) {
    auto entry = moduleSymbol(kModule, "dyzury_format_library");
    ASSERT_TRUE(entry.ok()) << entry.error().reason;
    EXPECT_NE(*entry, nullptr);
}

TEST(LoadableModuleTest, SaysWhichFileOrSymbolFailed) {
    testing_support::TempDir dir;
    // This file exists but is no shared object, so it fails at loading, unlike the missing
    // brak.so.
    dir.write("tekst.so", "to nie jest biblioteka\n");
    struct Case {
        std::string path;
        const char* symbol;
        std::string named;  // what the reason must name
    } cases[] = {
        {dir.path() + "/brak.so", "dyzury_format_library", dir.path() + "/brak.so"},
        {dir.path() + "/tekst.so", "dyzury_format_library", dir.path() + "/tekst.so"},
        {kModule, "no_such_entry", "no_such_entry"},
    };
    for (const Case& c : cases) {
        auto entry = moduleSymbol(c.path, c.symbol);
        ASSERT_FALSE(entry.ok()) << c.path << " " << c.symbol;
        EXPECT_NE(entry.error().reason.find(c.named), std::string::npos) << entry.error().reason;
    }
}

TEST(LoadableModuleTest, TheProgramsFolderIsWhereItsFileIs) {
    EXPECT_EQ(executableFolder(), std::string(DYZURY_BINARY_DIR) + "/tests");
}

}  // namespace
}  // namespace sys
