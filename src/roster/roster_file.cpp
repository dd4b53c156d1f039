#include "roster/roster_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <vector>

#include "sys/text_file.h"

namespace roster {

namespace {

bool earlier(const std::unique_ptr<DutyRecord>& a, const std::unique_ptr<DutyRecord>& b) {
    return compareDates(a->date(), b->date()) < 0;
}

}  // namespace

RosterReadResult ReadRosterFile(const std::string& path, DutyCollection& duties) {
    RosterReadResult result;
    auto bytes = sys::readFile(path, &result.opened);
    if (!bytes) {
        result.error = bytes.error();
        // A directory opens but cannot be read: for the user it is a roster file that cannot be opened.
        if (result.error->code == EISDIR) result.opened = false;
        return result;
    }

    const std::string& data = *bytes;
    result.recordsRead = data.size() / kRecordSize;
    result.tailBytes = data.size() % kRecordSize;

    std::vector<std::unique_ptr<DutyRecord>> records;
    records.reserve(result.recordsRead);
    for (std::size_t i = 0; i < result.recordsRead; ++i) {
        std::span<const char, kRecordSize> raw(data.data() + i * kRecordSize, kRecordSize);
        records.push_back(std::make_unique<DutyRecord>(decodeRecord(raw)));
    }

    // Inserting in date order keeps the load linear for the usual sorted file and n log n for any other,
    // instead of shifting the roster once per record. The stable sort keeps a date's first record first,
    // so it is the one that stays, as if the records were inserted in file order.
    const bool strictlyAscending =
        std::adjacent_find(records.begin(), records.end(),
                           [](const auto& a, const auto& b) { return !earlier(a, b); }) == records.end();
    if (!strictlyAscending) std::stable_sort(records.begin(), records.end(), earlier);

    for (auto& record : records)
        if (duties.insert(std::move(record))) ++result.recordsInserted;
    return result;
}

sys::Status WriteRosterFile(const std::string& path, const DutyCollection& duties) {
    std::string bytes;
    bytes.reserve(duties.count() * kRecordSize);
    for (std::size_t i = 0; i < duties.count(); ++i) {
        const RecordBytes record = encodeRecord(*duties.at(i));
        bytes.append(record.data(), record.size());
    }
    return sys::writeFileAtomic(path, bytes);
}

}  // namespace roster
