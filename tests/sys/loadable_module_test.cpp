#include "sys/loadable_module.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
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

std::string moduleBytes() {
    std::ifstream in(kModule, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The loader maps a truncated module's segments and dies of SIGBUS on the first page past the end, so
// every cut copy must be refused before it is opened: at the header, inside the loaded segments, and by
// a single byte (the section table at the very end).
TEST(LoadableModuleTest, ACutOrForeignFileIsRefusedBeforeTheLoaderOpensIt) {
    testing_support::TempDir dir;
    const std::string whole = moduleBytes();
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        std::string what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than the ELF header", whole.substr(0, 63)},
        {"the ELF header alone", whole.substr(0, 64)},
        {"cut inside the first segment", whole.substr(0, 1000)},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"text", "to nie jest biblioteka\n"},
        {"no shared object: the ELF type changed", whole.substr(0, 16) + '\x02' + whole.substr(17)},
    };
    for (const Case& c : cases) {
        const std::string name = "formaty.so";
        dir.write(name, c.bytes);
        const std::string path = dir.path() + "/" + name;
        const Status checked = checkSharedObject(path);
        ASSERT_FALSE(checked.ok()) << c.what;
        EXPECT_EQ(checked.error().code, ENOEXEC) << c.what;
        auto entry = moduleSymbol(path, "dyzury_format_library");
        ASSERT_FALSE(entry.ok()) << c.what;
        EXPECT_EQ(entry.error().code, ENOEXEC) << c.what;
        EXPECT_NE(entry.error().reason.find(path), std::string::npos) << entry.error().reason;
    }
    EXPECT_TRUE(checkSharedObject(kModule).ok());
    dir.write("kopia.so", whole);
    EXPECT_TRUE(checkSharedObject(dir.path() + "/kopia.so").ok());
    EXPECT_EQ(checkSharedObject(dir.path()).error().code, ENOEXEC);
    EXPECT_EQ(checkSharedObject(dir.path() + "/brak.so").error().code, ENOENT);
}

TEST(LoadableModuleTest, TheProgramsFolderIsWhereItsFileIs) {
    EXPECT_EQ(executableFolder(), std::string(DYZURY_BINARY_DIR) + "/tests");
}

}  // namespace
}  // namespace sys
