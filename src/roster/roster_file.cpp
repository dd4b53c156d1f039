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
    // Records are decoded as the file arrives, so a large roster is never held twice in memory.
    std::vector<std::unique_ptr<DutyRecord>> records;
    std::string partial;  // the start of a record cut by the end of a piece
    std::size_t total = 0;
    auto decode = [&](std::string_view piece) {
        total += piece.size();
        if (!partial.empty()) {
            std::size_t take = std::min(kRecordSize - partial.size(), piece.size());
            partial.append(piece.substr(0, take));
            piece.remove_prefix(take);
            if (partial.size() < kRecordSize) return;
            std::span<const char, kRecordSize> raw(partial.data(), kRecordSize);
            records.push_back(std::make_unique<DutyRecord>(decodeRecord(raw)));
            partial.clear();
        }
        while (piece.size() >= kRecordSize) {
            std::span<const char, kRecordSize> raw(piece.data(), kRecordSize);
            records.push_back(std::make_unique<DutyRecord>(decodeRecord(raw)));
            piece.remove_prefix(kRecordSize);
        }
        partial.assign(piece);
    };
    sys::Status read = sys::readFileInPieces(path, decode, &result.opened);
    if (!read) {
        result.error = read.error();
        // A directory opens but cannot be read: for the user it is a roster file that cannot be opened.
        if (result.error->code == EISDIR) result.opened = false;
        return result;
    }
    result.recordsRead = records.size();
    result.tailBytes = total % kRecordSize;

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
