// The format module as the program sees it: found for a program of the build tree, its table whole, and
// a refusal by the program's side of the table (memory ran out) reported, not lost.
#include "formats/format_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/temp_dir.h"
#include "text/cp852.h"

namespace formats {
namespace {

// Opens the module on the first call and hands the same table to the tests that use it; a failure
// to open is reported with its reason.
const FormatLibrary& library() {
    static const auto opened = formatLibrary();
    if (!opened) ADD_FAILURE() << opened.error().reason;
    return **opened;
}

struct Collected {
    std::string bytes;
    bool refuse = false;
};

// The callback handed to the module, with a pointer to a Collected as its context. On refusal
// nothing is stored, and false tells the module that the bytes were not taken. Data comes with a
// length and needs no closing zero.
bool collect(void* context, const char* data, std::size_t length) {
    auto* to = static_cast<Collected*>(context);
    if (to->refuse) return false;
    to->bytes.append(data, length);
    return true;
}

TEST(FormatModuleTest, AProgramOfTheBuildTreeTakesTheBuildsModule) {
    EXPECT_EQ(formatModulePath(), std::string(DYZURY_BINARY_DIR) + "/src/formaty.so");
}

TEST(FormatModuleTest, AMissingOrForeignModuleIsRefusedWithTheReason) {
    testing_support::TempDir dir;
    struct Case {
        std::string path;
        std::string_view said;
    } cases[] = {
        {dir.path() + "/brak.so", "brak pliku"},
        // A shared object of the system: a library, but not this table's.
        {"/lib/x86_64-linux-gnu/libm.so.6", "brak symbolu dyzury_format_library"},
    };
    for (const Case& c : cases) {
        auto library = openFormatLibrary(c.path);
        ASSERT_FALSE(library.ok()) << c.path;
        const std::string reason = text::cp852ToUtf8(library.error().reason);
        EXPECT_TRUE(reason.starts_with("nie można wczytać modułu PDF, kalendarza i kodowań: ")) << reason;
        EXPECT_EQ(library.error().code, kModuleUnusable) << "told apart from a fault of what is read";
        EXPECT_NE(reason.find(c.said), std::string::npos) << reason;
    }
}

// A module cut short (a copy that did not finish) made the loader die of SIGBUS; it, and a file that is
// no module at all, is now told apart from a missing one, with what to do.
TEST(FormatModuleTest, ACutOrOverwrittenModuleIsDamaged) {
    testing_support::TempDir dir;
    std::ifstream in(formatModulePath(), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 1000u);
    for (const std::string& bytes : {whole.substr(0, 1000), whole.substr(0, whole.size() - 1),
                                     std::string("to nie jest biblioteka\n")}) {
        dir.write("formaty.so", bytes);
        auto library = openFormatLibrary(dir.path() + "/formaty.so");
        ASSERT_FALSE(library.ok()) << bytes.size();
        EXPECT_EQ(text::cp852ToUtf8(library.error().reason),
                  "moduł formaty.so jest uszkodzony: zainstaluj pakiet ponownie");
        EXPECT_EQ(library.error().code, kModuleUnusable);
    }
}

TEST(FormatModuleTest, TheTableIsOfThisVersionAndWhole) {
    const FormatLibrary& table = library();
    EXPECT_EQ(table.version, kFormatLibraryVersion);
    EXPECT_EQ(table.size, sizeof(FormatLibrary));
    const void* entries[] = {
        reinterpret_cast<const void*>(table.pdfOpen),       reinterpret_cast<const void*>(table.pdfClose),
        reinterpret_cast<const void*>(table.textOpen),      reinterpret_cast<const void*>(table.textClose),
        reinterpret_cast<const void*>(table.textExtent),    reinterpret_cast<const void*>(table.textDraw),
        reinterpret_cast<const void*>(table.fillRect),      reinterpret_cast<const void*>(table.strokeRect),
        reinterpret_cast<const void*>(table.line),          reinterpret_cast<const void*>(table.nextPage),
        reinterpret_cast<const void*>(table.pdfFinish),     reinterpret_cast<const void*>(table.calendarHead),
        reinterpret_cast<const void*>(table.calendarEvent), reinterpret_cast<const void*>(table.calendarTail),
        reinterpret_cast<const void*>(table.detectCharset), reinterpret_cast<const void*>(table.readWorkbook),
        reinterpret_cast<const void*>(table.writeWorkbook),
    };
    for (const void* entry : entries) EXPECT_NE(entry, nullptr);
}

TEST(FormatModuleTest, APdfWhoseBytesCannotBeKeptFails) {
    // The same document is made twice, with the program's side first keeping the bytes and then
    // refusing them. Opening and measuring succeed both times; the refusal comes out at pdfFinish.
    for (bool refuse : {false, true}) {
        Collected out;
        out.refuse = refuse;
        PdfHandle* pdf = library().pdfOpen("Próba", collect, &out);
        ASSERT_NE(pdf, nullptr);
        const TextStyleData style{12, 0, 100, TextAlign::Left};
        const std::string_view text = "APTEKA ŻÓŁTA";
        // The length is in bytes, not letters: Ż, Ó and Ł take two each in UTF-8.
        TextHandle* block = library().textOpen(pdf, text.data(), text.size(), &style);
        ASSERT_NE(block, nullptr);
        EXPECT_GT(library().textExtent(block).widthMm, 0);
        library().textDraw(pdf, block, 10, 10);
        const char* why = library().pdfFinish(pdf);
        // The text is closed before the document it was opened on.
        library().textClose(block);
        library().pdfClose(pdf);
        if (refuse) {
            EXPECT_NE(why, nullptr);
        } else {
            EXPECT_EQ(why, nullptr) << why;
            EXPECT_TRUE(out.bytes.starts_with("%PDF-"));
        }
    }
}

TEST(FormatModuleTest, ACharsetNamedOrARefusalReported) {
    // "Zażółć gęślą jaźń" in Windows-1250, long enough for the detector to be sure.
    std::string windows1250;
    for (int i = 0; i < 20; ++i) windows1250 += "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1. ";
    Collected out;
    ASSERT_TRUE(library().detectCharset(windows1250.data(), windows1250.size(), collect, &out));
    EXPECT_EQ(out.bytes, "WINDOWS-1250");
    // Empties the earlier result and turns refusal on. The text is the same as before, so false
    // can come from the callback alone.
    out = Collected{{}, true};
    EXPECT_FALSE(library().detectCharset(windows1250.data(), windows1250.size(), collect, &out));
}

}  // namespace
}  // namespace formats
