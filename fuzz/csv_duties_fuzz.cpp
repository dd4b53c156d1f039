// The spreadsheet reader: whatever it accepts is a roster the board can show, and writing that roster
// out as a spreadsheet and reading it back gives the same duties.

#include <cstdint>
#include <string>

#include "display/display_code.h"
#include "fuzz_support.h"
#include "roster/duty_collection.h"
#include "schedule/csv_export.h"
#include "schedule/csv_import.h"
#include "shared/program_state.h"

namespace {

void checkAccepted(const schedule::CsvDuties& read) {
    for (std::size_t i = 0; i < read.duties.count(); ++i) {
        const roster::DutyRecord d = read.duties.record(i);
        if (i > 0) FUZZ_CHECK(roster::compareDates(read.duties.dateAt(i - 1), d.date()) < 0);
        bool any = false;
        for (std::size_t l = 0; l < roster::kLineCount; ++l) {
            const std::string_view line = d.line(l).text();
            FUZZ_CHECK(line.size() <= roster::kLineLength);
            for (char ch : line) FUZZ_CHECK(display::toDisplayCode(ch).has_value());
            any |= !line.empty();
        }
        FUZZ_CHECK(any);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (std::uint8_t mode : {shared::kModeOneLine, shared::kModeTwoLines}) {
        auto read = schedule::readCsvDuties(bytes, mode);
        if (!read) {
            FUZZ_CHECK(!read.error().reason.empty());
            continue;
        }
        checkAccepted(*read);
        const roster::DutyCollection& duties = read->duties;
        auto again = schedule::readCsvDuties(schedule::exportCsv(duties, {0, duties.count()}), mode);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again->duties.count() == duties.count());
        for (std::size_t i = 0; i < duties.count(); ++i)
            FUZZ_CHECK(again->duties.record(i) == duties.record(i));
    }
    return 0;
}
