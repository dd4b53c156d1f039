#include "roster/roster_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <new>
#include <span>
#include <thread>
#include <vector>

#include "sys/output_file.h"
#include "sys/text_file.h"
#include "text/cp852.h"

namespace roster {

namespace {

// Below this a file is read on one thread: starting the others would cost more than they save.
constexpr std::size_t kStretchedFrom = 2 * 1024 * 1024;
// Threads that read stretches after the first (its own thread reads one of them too).
constexpr unsigned kMostWorkers = 4;
// The first stretch: a sixteenth of the records, and not fewer than this.
constexpr std::size_t kLeadingShare = 16;
constexpr std::size_t kLeadingAtLeast = 2048;

// Hands a stretch's pieces on as whole records, keeping the start of a record that a piece cut.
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

// Reads a big file in stretches of whole records, each decoded on its own thread. The first stretch, a
// small one, is read alone into the roster's pool, so the others find most of their lines there instead
// of each gathering the same pharmacies again.
sys::Status readInStretches(const std::string& path, std::size_t size, unsigned workers,
                            DutyCollection::Batch& batch, std::size_t& total, bool* opened) {
    const std::size_t records = size / kRecordSize;
    const std::size_t leading = std::min(records, std::max(records / kLeadingShare, kLeadingAtLeast));
    std::vector<sys::FileStretch> stretches{{0, leading * kRecordSize}};
    std::vector<std::size_t> recordsOf{leading};
    for (unsigned i = 0; i < workers; ++i) {
        const std::size_t first = leading + (records - leading) * i / workers;
        const std::size_t end = leading + (records - leading) * (i + 1) / workers;
        stretches.push_back({first * kRecordSize, (end - first) * kRecordSize});
        recordsOf.push_back(end - first);
    }
    std::vector<DutyCollection::Batch::Part> parts = batch.split(recordsOf);
    std::vector<RecordAssembler> assemblers;
    assemblers.reserve(parts.size());
    for (auto& part : parts) assemblers.emplace_back([&part](std::string_view r) { part.addRecords(r); });
    // Once all are read, each stretch's thread numbers its own duties in the roster's pool.
    sys::Status read = sys::readFileInStretches(
        path, stretches, [&](std::size_t i, std::string_view piece) { assemblers[i].piece(piece); },
        {[&](std::size_t i) { parts[i].matchLines(); }, [&](std::size_t i) { parts[i].takeLines(); }},
        sys::StretchOrder::FirstAlone, opened);
    batch.join(parts);
    total = 0;
    for (const RecordAssembler& a : assemblers) total += a.total();
    return read;
}

}  // namespace

RosterReadResult ReadRosterFile(const std::string& path, DutyCollection& duties) {
    RosterReadResult result;
    // Records are decoded into the roster's compact form as the file arrives, so a large roster is
    // never held twice in memory.
    DutyCollection::Batch batch(duties);
    // A roster is limited only by memory. Running out of it is a read failure like any other: nothing
    // is merged and the roster keeps its duties.
    try {
        const auto size = sys::regularFileSize(path);
        // Asked only of a big file: the system answers from a file of its own.
        const unsigned cores =
            size && *size >= kStretchedFrom ? std::min(std::thread::hardware_concurrency(), kMostWorkers) : 1;
        std::size_t total = 0;
        sys::Status read;
        if (cores > 1) {
            read = readInStretches(path, *size, cores, batch, total, &result.opened);
        } else {
            if (size) batch.reserve(*size / kRecordSize);
            RecordAssembler assembler([&](std::string_view records) { batch.addRecords(records); });
            read = sys::readFileInPieces(
                path, [&](std::string_view piece) { assembler.piece(piece); }, &result.opened);
            total = assembler.total();
        }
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
    // A roster written over the pharmacy list or the settings, named so or through a link, would destroy
    // them: refused for every writer of rosters alike.
    using namespace text::literals;
    if (sys::replacesOtherDataFile(path))
        return sys::Error{EPERM, std::string("to plik danych programu, nie plik z dyżurami"_cp)};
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
