#include "roster/roster_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <new>
#include <vector>

#include "sys/directory.h"
#include "sys/fixed_file_name.h"
#include "sys/output_file.h"
#include "sys/text_file.h"
#include "text/cp852.h"

namespace roster {

namespace {

// Hands the file's pieces on as whole records, keeping the start of a record that the end of a piece cut.
class RecordAssembler {
  public:
    using Records = std::function<void(std::string_view)>;
    explicit RecordAssembler(Records records) : records_(std::move(records)) {}

    void piece(std::string_view piece) {
        total_ += piece.size();
        if (partialSize_ > 0) {
            const std::size_t take = std::min(kRecordSize - partialSize_, piece.size());
            std::copy_n(piece.begin(), take, partial_.begin() + static_cast<std::ptrdiff_t>(partialSize_));
            partialSize_ += take;
            piece.remove_prefix(take);
            if (partialSize_ < kRecordSize) return;
            records_({partial_.data(), kRecordSize});
            partialSize_ = 0;
        }
        const std::size_t whole = piece.size() / kRecordSize * kRecordSize;
        records_(piece.substr(0, whole));
        piece.remove_prefix(whole);
        std::copy(piece.begin(), piece.end(), partial_.begin());
        partialSize_ = piece.size();
    }
    std::size_t total() const { return total_; }

  private:
    Records records_;
    std::array<char, kRecordSize> partial_;  // the start of a record cut by the end of a piece
    std::size_t partialSize_ = 0;
    std::size_t total_ = 0;
};

}  // namespace

RosterReadResult ReadRosterFile(const std::string& path, DutyCollection& duties) {
    RosterReadResult result;
    // Records are decoded into the roster's compact form as the file arrives, so a large roster is
    // never held twice in memory.
    DutyCollection::Batch batch(duties);
    // A roster is limited only by memory. Running out of it is a read failure like any other: nothing
    // is merged and the roster keeps its duties.
    try {
        std::size_t size = 0;
        bool reserved = false;
        RecordAssembler assembler([&](std::string_view records) {
            // Room for the whole file at once, from the size fstat gave when it was opened; the file may
            // still change while it is read, and the batch then grows as any vector does.
            if (!reserved) batch.reserve(size / kRecordSize);
            reserved = true;
            batch.addRecords(records);
        });
        const sys::Status read = sys::readFileInPieces(
            path, [&](std::string_view piece) { assembler.piece(piece); }, &result.opened, &size);
        const std::size_t total = assembler.total();
        if (!read) {
            result.error = read.error();
            return result;
        }
        result.recordsRead = batch.size();
        result.tailBytes = total % kRecordSize;
        result.recordsInserted = duties.merge(std::move(batch), SameDate::KeepExisting).inserted;
    } catch (const std::bad_alloc&) {
        // Memory is asked for only once a regular file is open and being read.
        result.opened = true;
        result.error = sys::errorFromErrno(ENOMEM);
        result.recordsRead = 0;
        result.tailBytes = 0;
        result.recordsInserted = 0;
    }
    return result;
}

RosterReadResult ReadDefaultRosterFile(DutyCollection& duties, std::string& name) {
    name = std::string(kDefaultRosterFile);
    RosterReadResult read = ReadRosterFile(name, duties);
    if (read.opened || !read.error || read.error->code != ENOENT) return read;
    // findFixedFileName gives the exact name back for any entry of that name, a dangling link too, whose
    // read has failed as it should.
    std::string spelled = sys::findFixedFileName(kDefaultRosterFile);
    if (spelled == name) return read;
    name = std::move(spelled);
    return ReadRosterFile(name, duties);
}

sys::Status WriteRosterFile(const std::string& path, const DutyCollection& duties) {
    // A roster written over the pharmacy list or the settings, named so or through a link, would destroy
    // them: refused for every writer of rosters alike.
    using namespace text::literals;
    if (sys::replacesOtherDataFile(path))
        return sys::Error{EPERM, std::string("to plik danych programu, nie plik z dyżurami"_cp)};
    // A roster nobody may write by its mode bits stays as it is, also for root, whose rename would
    // otherwise replace it; the program's file dialog offers none for saving either.
    if (sys::isReadOnlyFile(path)) return sys::Error{EACCES, std::string("plik tylko do odczytu"_cp)};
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
