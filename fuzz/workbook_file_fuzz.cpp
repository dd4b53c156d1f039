// The recognition of a file of duties before anything of it is unpacked: the first bytes and a ZIP
// package's central directory (part names and unpacked sizes). Whatever the bytes, it names a kind or
// refuses them with a reason, and a workbook named is a ZIP package whose parts fit the limit.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "schedule/spreadsheet_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (const char* name : {"grafik.xlsx", "grafik.ods", "grafik.csv"}) {
        auto kind = schedule::dutyFileKind(bytes, name);
        if (!kind) {
            FUZZ_CHECK(!kind.error().reason.empty());
            continue;
        }
        if (*kind != schedule::DutyFileKind::Csv) FUZZ_CHECK(bytes.starts_with("PK"));
    }
    return 0;
}
