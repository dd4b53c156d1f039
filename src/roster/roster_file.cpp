#include "roster/roster_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <span>
#include <vector>

#include "sys/text_file.h"

namespace roster {

RosterReadResult ReadRosterFile(const std::string& path, DutyCollection& duties) {
    RosterReadResult result;
    // Records are decoded into the roster's compact form as the file arrives, so a large roster is
    // never held twice in memory.
    DutyCollection::Batch batch(duties);
    std::array<char, kRecordSize> partial;  // the start of a record cut by the end of a piece
    std::size_t partialSize = 0;
    std::size_t total = 0;
    auto decode = [&](std::string_view piece) {
        total += piece.size();
        if (partialSize > 0) {
            const std::size_t take = std::min(kRecordSize - partialSize, piece.size());
            std::copy_n(piece.begin(), take, partial.begin() + static_cast<std::ptrdiff_t>(partialSize));
            partialSize += take;
            piece.remove_prefix(take);
            if (partialSize < kRecordSize) return;
            batch.addRecords({partial.data(), kRecordSize});
            partialSize = 0;
        }
        const std::size_t whole = piece.size() / kRecordSize * kRecordSize;
        batch.addRecords(piece.substr(0, whole));
        piece.remove_prefix(whole);
        std::copy(piece.begin(), piece.end(), partial.begin());
        partialSize = piece.size();
    };
    // A roster is limited only by memory. Running out of it is a read failure like any other: nothing
    // is merged and the roster keeps its duties.
    try {
        if (const auto size = sys::regularFileSize(path)) batch.reserve(*size / kRecordSize);
        sys::Status read = sys::readFileInPieces(path, decode, &result.opened);
        if (!read) {
            result.error = read.error();
            // A directory opens but cannot be read: for the user it is a roster file that cannot be opened.
            if (result.error->code == EISDIR) result.opened = false;
            return result;
        }
        result.recordsRead = batch.size();
        result.tailBytes = total % kRecordSize;
        result.recordsInserted = duties.merge(std::move(batch), SameDate::KeepExisting).inserted;
    } catch (const std::bad_alloc&) {
        // Only a regular file gets this far (its size was known, or it was being read).
        result.opened = true;
        result.error = sys::errorFromErrno(ENOMEM);
        result.recordsRead = 0;
        result.tailBytes = 0;
        result.recordsInserted = 0;
    }
    return result;
}

sys::Status WriteRosterFile(const std::string& path, const DutyCollection& duties) {
    // Streamed through one buffer of whole records, so saving takes no memory in proportion to the roster.
    constexpr std::size_t kRecordsPerBlock = 512;
    std::vector<char> block(kRecordsPerBlock * kRecordSize);
    std::size_t next = 0;
    return sys::writeFileAtomicInPieces(path, [&]() -> std::string_view {
        std::size_t filled = 0;
        for (; next < duties.count() && filled < block.size(); ++next, filled += kRecordSize)
            duties.encodeAt(next, block.data() + filled);
        return {block.data(), filled};
    });
}

}  // namespace roster
