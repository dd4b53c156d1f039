#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/duty_record.h"
#include "sys/clock.h"

namespace roster {

inline constexpr std::size_t kInitialDutyCapacity = 60;

// Every distinct line of a roster, stored once in one block of 8-byte words: its length byte, then its
// significant characters (at most 40), padded with zeros to whole words. A line's number is the index of
// its first word, so a hash table entry leads straight to the line's bytes; a roster that repeats the same
// pharmacies costs little more than its dates. Lines are never taken out; the pool is emptied with the
// roster.
class LinePool {
  public:
    using Id = std::uint32_t;

    LinePool();

    // The number of the line with this length byte and text (only min(length byte, 40) bytes count).
    Id intern(std::uint8_t lengthByte, std::string_view text);
    Id intern(const ShortString40& line) { return intern(line.lengthByte(), line.text()); }
    // The most line fields internFields takes at once.
    static constexpr std::size_t kFieldsAtOnce = 16 * kLineCount;
    // Interns up to kFieldsAtOnce 41-byte line fields of a roster file, writing their numbers to out.
    void internFields(const char* const* fields, std::size_t count, Id* out);

    std::uint8_t lengthByte(Id id) const { return static_cast<std::uint8_t>(bytesOf(id)[0]); }
    std::string_view text(Id id) const;
    // The 41-byte field as a file stores it: the length byte, the text, zeros after it.
    void writeField(Id id, char* out) const;

    void clear();
    void swap(LinePool& other) noexcept {
        words_.swap(other.words_);
        std::swap(count_, other.count_);
        slots_.swap(other.slots_);
    }

  private:
    static constexpr std::size_t kKeyWords = (kLineFieldSize + 7) / 8;

    // A line as the hash table compares it: the length byte and the text, zero-padded to kKeyWords
    // words; count is the number of words the line takes in the pool, hash is computed over all words.
    struct Key {
        std::uint64_t words[kKeyWords];
        std::size_t count;
        std::uint64_t hash;
    };
    // always_inline: a key is built for every line field of a roster file, and a call that returns the
    // 64-byte key through memory costs as much as building it.
    [[gnu::always_inline]] static inline void fieldKey(const char* field, Key& key);
    // The slot that holds the key's line, or the free slot where it would go. Inlined into the lookups,
    // which loading a roster makes for every line field.
    [[gnu::always_inline]] inline std::size_t slotOf(const Key& key) const;
    static Id idIn(std::uint64_t entry) { return static_cast<Id>((entry & 0xFFFFFFFFull) - 1); }
    Id internKey(const Key& key);
    // Whether line id is the key's line. All six words are compared under a mask, with no branch on the
    // line's length; the kKeyWords - 1 zero words kept after the last line keep the reads inside the
    // block.
    [[gnu::always_inline]] inline bool holds(Id id, const Key& key) const;

    const char* bytesOf(Id id) const { return reinterpret_cast<const char*>(words_.data() + id); }
    // The word where the next line goes: just before the zero words at the block's end.
    std::size_t end() const { return words_.size() - (kKeyWords - 1); }
    void grow();

    std::vector<std::uint64_t> words_;  // the lines back to back, then kKeyWords - 1 zero words
    std::size_t count_ = 0;             // distinct lines; the table has at least twice as many slots
    // Open addressing with linear probing: each slot holds the hash's high 32 bits (which also choose the
    // first slot probed) above the line's number + 1; 0 is a free slot.
    std::vector<std::uint64_t> slots_;
};

// One duty in the roster's compact form: its date and the numbers of its four lines. It has no default
// member values (every one is filled in before use), so with UnclearedAllocator a vector of them is
// resized without being zeroed first.
struct CompactDuty {
    std::int32_t Day;
    std::int32_t Month;
    std::int32_t Year;
    LinePool::Id Lines[kLineCount];

    DutyDate date() const { return {Day, Month, Year}; }
};

// Gives elements made without arguments no value, so a vector resized to hold a big roster (the sort's
// second array, the merge's room for the duties arriving) is not zeroed before it is written.
template <class T>
class UnclearedAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    explicit UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using CompactDuties = std::vector<CompactDuty, UnclearedAllocator<CompactDuty>>;

// A duty of the roster rebuilt from its compact form, returned by value from at(); its operator-> and *
// let callers write at(i)->date() and *at(i). Texts taken from it live as long as it does.
class DutyHandle {
  public:
    explicit DutyHandle(DutyRecord record) : record_(std::move(record)) {}
    const DutyRecord* operator->() const { return &record_; }
    const DutyRecord& operator*() const { return record_; }

  private:
    DutyRecord record_;
};

// What to do with an arriving duty whose date the roster holds already.
enum class SameDate {
    KeepExisting,  // the duty already there stays, as an insert refuses a date present (loading a file)
    Replace,       // the arriving duty takes its place, as a confirmed store does
};

// What a merge of many duties did.
struct MergeResult {
    std::size_t inserted = 0;   // dates that were not in the roster
    std::size_t replaced = 0;   // dates present whose duty was replaced by a different one
    std::size_t unchanged = 0;  // dates present whose duty stayed, or was replaced by an identical one
    std::size_t repeated = 0;   // arriving duties dropped because another of them had the same date

    bool changed() const { return inserted + replaced > 0; }
};

// The roster in memory: duties in ascending date order, at most one per date, kept in one flat array of
// compact duties over one pool of lines. The lines never take part in the order; inserting a duty whose
// date is present already discards it.
class DutyCollection {
  public:
    DutyCollection();
    DutyCollection(const DutyCollection&) = delete;
    DutyCollection& operator=(const DutyCollection&) = delete;
    // A roster moved from is only destroyed or assigned to.
    DutyCollection(DutyCollection&&) noexcept = default;
    DutyCollection& operator=(DutyCollection&&) noexcept = default;

    std::size_t count() const { return duties_.size(); }
    bool empty() const { return duties_.empty(); }
    DutyHandle at(std::size_t index) const { return DutyHandle(record(index)); }
    DutyRecord record(std::size_t index) const;
    DutyDate dateAt(std::size_t index) const { return duties_[index].date(); }

    // Bisection: true and the index of the duty with that date, or false and the index where a duty with
    // that date would go.
    bool searchDate(const DutyDate& date, std::size_t& index) const;

    // Inserts in date order; false (and the duty discarded) when its date is present already.
    bool insert(const DutyRecord& duty);
    bool insert(std::unique_ptr<DutyRecord> duty) { return insert(*duty); }

    void removeAt(std::size_t index);
    // Empties the roster and gives its memory back.
    void clear();
    // Exchanges the duties and lines of two rosters; both stay whole.
    void swap(DutyCollection& other) noexcept {
        duties_.swap(other.duties_);
        lines_.swap(other.lines_);
    }

    // Duties gathered for one merge in the roster's compact form, their lines interned in the roster's own
    // pool as they arrive, so the merge copies no text.
    class Batch {
      public:
        explicit Batch(DutyCollection& duties) : duties_(&duties) {}
        void reserve(std::size_t count) { arriving_.reserve(count); }
        void add(const DutyRecord& duty);
        // Whole 176-byte records of a roster file, back to back.
        void addRecords(std::string_view records);
        std::size_t size() const { return arriving_.size(); }

      private:
        friend class DutyCollection;
        DutyCollection* duties_;
        CompactDuties arriving_;
    };

    // Bulk insert: merges m duties into the n of the roster in one pass, in O(n + m) (duties arriving out
    // of order are first put in date order by a byte-wise radix sort). The result is the same as inserting
    // them one by one in the given order: with KeepExisting as insert() (a date present keeps its duty; of
    // arriving duties with one date the first wins), with Replace as a confirmed store (each arriving duty
    // replaces the one of its date; of arriving duties with one date the last wins). The lines are taken as
    // given (a store cuts them to 40 characters before). The caller marks the roster modified when the result
    // says it changed.
    MergeResult merge(std::vector<DutyRecord> arriving, SameDate rule);
    MergeResult merge(Batch&& arriving, SameDate rule);

    // The 176 bytes of the duty at index as a roster file stores it.
    void encodeAt(std::size_t index, char* out) const;

  private:
    CompactDuty compact(const DutyRecord& duty);

    CompactDuties duties_;
    LinePool lines_;
};

// +1 when today is later than the date, -1 when earlier, 0 on the same day.
int CompareWithToday(const DutyDate& date, sys::Date today);

// The duty in force today: the last one whose date is not after today, or none when the roster is empty
// or every duty lies after today.
std::optional<std::size_t> DutyInForce(const DutyCollection& duties, sys::Date today);

}  // namespace roster
