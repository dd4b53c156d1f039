// Roster records and the roster file merge. The first input byte says how many of the file's records
// are in the roster before the load (so the "roster wins" rule is exercised); the rest is the file.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_support.h"
#include "roster/duty_collection.h"
#include "roster/duty_record.h"
#include "roster/roster_file.h"

namespace {

using roster::kRecordSize;

using DateKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // the roster's order: year, month, day

DateKey keyOf(const roster::DutyRecord& r) {
    return {r.Year, r.Month, r.Day};
}

// A record as the roster keeps it: each line's length byte and its first min(length byte, 40)
// characters, the bytes after them zero.
roster::DutyRecord significant(const roster::DutyRecord& r) {
    roster::DutyRecord out = r;
    for (std::size_t l = 0; l < roster::kLineCount; ++l) {
        roster::ShortString40::Raw raw{};
        const auto& from = r.line(l).raw();
        raw[0] = from[0];
        const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(from[0]), 40);
        std::copy_n(from.begin() + 1, n, raw.begin() + 1);
        out.line(l) = roster::ShortString40::fromRaw(raw);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("dyzury.dyz");
    if (size == 0) return 0;
    const std::size_t preloaded = data[0] % 4;
    const std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);
    const std::size_t complete = bytes.size() / kRecordSize;

    // Every record survives a decode and encode byte for byte.
    std::map<DateKey, roster::DutyRecord> expected;
    roster::DutyCollection duties;
    for (std::size_t i = 0; i < complete; ++i) {
        std::span<const char, kRecordSize> raw(bytes.data() + i * kRecordSize, kRecordSize);
        const roster::DutyRecord record = roster::decodeRecord(raw);
        const roster::RecordBytes again = roster::encodeRecord(record);
        FUZZ_CHECK(again.size() == kRecordSize);
        FUZZ_CHECK(std::equal(again.begin(), again.end(), raw.begin()));
        for (std::size_t l = 0; l < roster::kLineCount; ++l) FUZZ_CHECK(record.line(l).text().size() <= 40);
        if (i < preloaded) duties.insert(std::make_unique<roster::DutyRecord>(record));
        // The roster's own duty of a date stays; within the file the first of a date wins.
        expected.try_emplace(keyOf(record), significant(record));
    }
    const std::size_t before = duties.count();

    file.write(bytes);
    const roster::RosterReadResult result = roster::ReadRosterFile(file.path(), duties);
    FUZZ_CHECK(result.opened && !result.error);
    FUZZ_CHECK(result.recordsRead == complete);
    FUZZ_CHECK(result.tailBytes == bytes.size() % kRecordSize);
    FUZZ_CHECK(result.ok() == (result.tailBytes == 0));
    FUZZ_CHECK(result.recordsInserted == duties.count() - before);

    // The roster holds one duty per date, in date order, each the one that should have won.
    FUZZ_CHECK(duties.count() == expected.size());
    std::size_t i = 0;
    for (const auto& [key, record] : expected) {
        FUZZ_CHECK(*duties.at(i) == record);
        std::size_t found = 0;
        FUZZ_CHECK(duties.searchDate(record.date(), found) && found == i);
        ++i;
    }

    // Written and read back into an empty roster, it is the same roster.
    FUZZ_CHECK(roster::WriteRosterFile(file.path(), duties).ok());
    roster::DutyCollection reread;
    const auto back = roster::ReadRosterFile(file.path(), reread);
    FUZZ_CHECK(back.ok() && back.recordsRead == duties.count() && back.recordsInserted == duties.count());
    for (std::size_t k = 0; k < duties.count(); ++k) FUZZ_CHECK(*reread.at(k) == *duties.at(k));

    // Merged again with replacement, the file's records replace the roster's: of a date, the last one
    // of the file stays, as storing them one after another would leave it.
    std::map<DateKey, roster::DutyRecord> replaced;
    for (std::size_t k = 0; k < duties.count(); ++k)
        replaced.insert_or_assign(keyOf(*duties.at(k)), *duties.at(k));
    std::vector<roster::DutyRecord> arriving;
    for (std::size_t k = 0; k < complete; ++k) {
        const roster::DutyRecord record = significant(roster::decodeRecord(
            std::span<const char, kRecordSize>(bytes.data() + k * kRecordSize, kRecordSize)));
        replaced.insert_or_assign(keyOf(record), record);
        arriving.push_back(record);
    }
    (void)duties.merge(std::move(arriving), roster::SameDate::Replace);
    FUZZ_CHECK(duties.count() == replaced.size());
    std::size_t k = 0;
    for (const auto& [key, record] : replaced) FUZZ_CHECK(*duties.at(k++) == record);
    return 0;
}
