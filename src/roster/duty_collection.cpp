#include "roster/duty_collection.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace roster {

namespace {

constexpr std::size_t kInitialLineSlots = 64;

// The 128-bit product of two words folded to one: the mixing step of the line hash.
std::uint64_t multiplyFold(std::uint64_t a, std::uint64_t b) {
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Hashes all six words of every line, whatever its length, so there is no branch on the length for the
// processor to mispredict; the three 128-bit multiplications do not depend on each other and overlap.
template <std::size_t N>
[[gnu::always_inline]] inline std::uint64_t hashWords(const std::uint64_t (&w)[N]) {
    static_assert(N == 6);
    const std::uint64_t h = multiplyFold(w[0] ^ 0xA0761D6478BD642Full, w[1] ^ 0xE7037ED1A0B428DBull) ^
                            multiplyFold(w[2] ^ 0x8EBC6AF09C88C6E3ull, w[3] ^ 0x589965CC75374CC3ull) ^
                            multiplyFold(w[4] ^ 0x1D8E4E27C47D124Full, w[5] ^ 0x9E3779B97F4A7C15ull);
    return multiplyFold(h ^ 0x94D049BB133111EBull, 0x2D358DCCAA6C78A5ull);
}

// A mask of the first `valid` bytes of a little-endian word: all eight from 8 on, none from 0 down.
std::uint64_t firstBytes(std::ptrdiff_t valid) {
    if (valid >= 8) return ~0ull;
    if (valid <= 0) return 0;
    return ~(~0ull << (8 * valid));
}

std::size_t wordsFor(std::size_t textSize) {
    return (textSize + 1 + 7) / 8;
}

std::size_t textSize(std::uint8_t lengthByte) {
    return std::min<std::size_t>(lengthByte, kLineLength);
}

bool earlier(const CompactDuty& a, const CompactDuty& b) {
    return compareDates(a.date(), b.date()) < 0;
}

// A date field with its sign bit flipped: as an unsigned number it sorts as the signed field does.
std::uint32_t ordered(std::int32_t value) {
    return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

// Sorts by date, stably: a least-significant-digit radix sort over day, month and year, a byte a pass,
// with a count table of 12 x 256 entries (12 kB). A pass in which every duty has the same byte is
// skipped, so real dates (a day and a month of one byte, a year of two) take four passes. Below a few
// thousand duties a comparison sort is quicker than filling the table.
void sortByDate(CompactDuties& duties) {
    constexpr std::size_t kSmall = 4096;
    if (duties.size() < kSmall) {
        std::stable_sort(duties.begin(), duties.end(), earlier);
        return;
    }
    constexpr std::size_t kDigits = 12;
    constexpr std::size_t kBuckets = 256;
    auto digit = [](const CompactDuty& d, std::size_t k) -> std::uint32_t {
        const std::int32_t field = k < 4 ? d.Day : k < 8 ? d.Month : d.Year;
        return (ordered(field) >> (8 * (k % 4))) & 0xFFu;
    };
    std::vector<std::uint32_t> counts(kDigits * kBuckets, 0);
    for (const CompactDuty& d : duties)
        for (std::size_t k = 0; k < kDigits; ++k) ++counts[k * kBuckets + digit(d, k)];
    CompactDuties other(duties.size());
    for (std::size_t k = 0; k < kDigits; ++k) {
        std::uint32_t* count = counts.data() + k * kBuckets;
        if (count[digit(duties.front(), k)] == duties.size()) continue;
        std::uint32_t start = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::uint32_t c = count[b];
            count[b] = start;
            start += c;
        }
        for (const CompactDuty& d : duties) other[count[digit(d, k)]++] = d;
        duties.swap(other);
    }
}

bool sameDuty(const CompactDuty& a, const CompactDuty& b) {
    return a.date() == b.date() && std::equal(std::begin(a.Lines), std::end(a.Lines), std::begin(b.Lines));
}

}  // namespace

LinePool::LinePool() {
    clear();
}

std::string_view LinePool::text(Id id) const {
    return {bytesOf(id) + 1, textSize(lengthByte(id))};
}

void LinePool::writeField(Id id, char* out) const {
    const std::string_view t = text(id);
    out[0] = static_cast<char>(lengthByte(id));
    std::memcpy(out + 1, t.data(), t.size());
    std::memset(out + 1 + t.size(), 0, kLineLength - t.size());
}

LinePool::Id LinePool::intern(std::uint8_t lengthByte, std::string_view text) {
    char field[kLineFieldSize] = {};
    field[0] = static_cast<char>(lengthByte);
    const std::size_t size = std::min(text.size(), textSize(lengthByte));
    if (size > 0) std::memcpy(field + 1, text.data(), size);
    Key key;
    fieldKey(field, key);
    return internKey(key);
}

void LinePool::fieldKey(const char* field, Key& key) {
    static_assert(std::endian::native == std::endian::little, "a word's first bytes are its low bytes");
    static_assert(kLineFieldSize == 5 * 8 + 1);
    // The bytes after the text are whatever the writer left there: masked off, so two fields with the
    // same length byte and text make the same key.
    const auto size = static_cast<std::ptrdiff_t>(textSize(static_cast<std::uint8_t>(field[0])) + 1);
    for (std::size_t w = 0; w + 1 < kKeyWords; ++w) {
        std::uint64_t word;
        std::memcpy(&word, field + 8 * w, 8);
        key.words[w] = word & firstBytes(size - static_cast<std::ptrdiff_t>(8 * w));
    }
    // The sixth word holds only the 41st byte: an 8-byte read there would run past the field.
    key.words[kKeyWords - 1] = size > 40 ? static_cast<std::uint8_t>(field[40]) : 0u;
    key.count = wordsFor(static_cast<std::size_t>(size) - 1);
    key.hash = hashWords(key.words);
}

void LinePool::internFields(const char* const* fields, std::size_t count, Id* out) {
    // All the fields' hashes are made and their slots prefetched before any slot is probed: in a table
    // bigger than the cache each probe is a miss, and the misses then overlap instead of coming one
    // after another.
    Key keys[kFieldsAtOnce];
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        fieldKey(fields[i], keys[i]);
        __builtin_prefetch(slots_.data() + ((keys[i].hash >> 32) & mask));
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = internKey(keys[i]);
}

bool LinePool::holds(Id id, const Key& key) const {
    // The length byte is in the first word, and it alone sets how many words a line takes: when the first
    // words match, so do the counts, and key.count's mask covers the stored line too.
    const std::uint64_t* stored = words_.data() + id;
    std::uint64_t differ = 0;
    for (std::size_t w = 0; w < kKeyWords; ++w)
        differ |= (stored[w] ^ key.words[w]) & (w < key.count ? ~0ull : 0);
    return differ == 0;
}

std::size_t LinePool::slotOf(const Key& key) const {
    // A slot keeps the hash's high 32 bits beside the line number: they choose the first slot and,
    // compared before the line's bytes, rule out most other lines without reading them.
    const std::uint64_t tag = key.hash & 0xFFFFFFFF00000000ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = (tag >> 32) & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0 || ((entry & 0xFFFFFFFF00000000ull) == tag && holds(idIn(entry), key))) return slot;
    }
}

LinePool::Id LinePool::internKey(const Key& key) {
    const std::size_t slot = slotOf(key);
    if (slots_[slot] != 0) return idIn(slots_[slot]);
    const auto id = static_cast<Id>(end());
    // The new line is written over the zero words at the end, and the block grows by its size, so
    // kKeyWords - 1 zero words follow it again.
    words_.resize(words_.size() + key.count, 0);
    std::copy_n(key.words, key.count, words_.begin() + static_cast<std::ptrdiff_t>(id));
    slots_[slot] = (key.hash & 0xFFFFFFFF00000000ull) | (static_cast<std::uint64_t>(id) + 1);
    // Doubled once more than half full, so a linear probe meets a free slot within a few steps.
    if (++count_ * 2 > slots_.size()) grow();
    return id;
}

void LinePool::grow() {
    // An entry's slot in the larger table follows from the hash bits it keeps, so no line is hashed again.
    std::vector<std::uint64_t> larger(slots_.size() * 2, 0);
    const std::size_t mask = larger.size() - 1;
    for (const std::uint64_t entry : slots_) {
        if (entry == 0) continue;
        std::size_t slot = (entry >> 32) & mask;
        while (larger[slot] != 0) slot = (slot + 1) & mask;
        larger[slot] = entry;
    }
    slots_.swap(larger);
}

void LinePool::clear() {
    std::vector<std::uint64_t>(kKeyWords - 1, 0).swap(words_);
    count_ = 0;
    std::vector<std::uint64_t>(kInitialLineSlots, 0).swap(slots_);
    // Line 0 is the empty line, so a duty made of zeros has four empty lines.
    (void)intern(0, {});
}

DutyCollection::DutyCollection() {
    duties_.reserve(kInitialDutyCapacity);
}

DutyRecord DutyCollection::record(std::size_t index) const {
    const CompactDuty& d = duties_[index];
    DutyRecord r;
    r.setDate(d.date());
    ShortString40::Raw field;
    for (std::size_t i = 0; i < kLineCount; ++i) {
        lines_.writeField(d.Lines[i], field.data());
        r.line(i) = ShortString40::fromRaw(field);
    }
    return r;
}

void DutyCollection::encodeAt(std::size_t index, char* out) const {
    const CompactDuty& d = duties_[index];
    putInt32(out, d.Day);
    putInt32(out + 4, d.Month);
    putInt32(out + 8, d.Year);
    for (std::size_t i = 0; i < kLineCount; ++i)
        lines_.writeField(d.Lines[i], out + kDateSize + i * kLineFieldSize);
}

bool DutyCollection::searchDate(const DutyDate& date, std::size_t& index) const {
    const auto it = std::partition_point(duties_.begin(), duties_.end(), [&](const CompactDuty& d) {
        return compareDates(d.date(), date) < 0;
    });
    index = static_cast<std::size_t>(it - duties_.begin());
    return it != duties_.end() && it->date() == date;
}

CompactDuty DutyCollection::compact(const DutyRecord& duty) {
    CompactDuty d{duty.Day, duty.Month, duty.Year, {}};
    for (std::size_t i = 0; i < kLineCount; ++i) d.Lines[i] = lines_.intern(duty.line(i));
    return d;
}

bool DutyCollection::insert(const DutyRecord& duty) {
    // Duties arriving in order are appended without a search.
    if (!duties_.empty() && compareDates(duties_.back().date(), duty.date()) < 0) {
        duties_.push_back(compact(duty));
        return true;
    }
    std::size_t index = 0;
    if (searchDate(duty.date(), index)) return false;
    duties_.insert(duties_.begin() + static_cast<std::ptrdiff_t>(index), compact(duty));
    return true;
}

void DutyCollection::removeAt(std::size_t index) {
    duties_.erase(duties_.begin() + static_cast<std::ptrdiff_t>(index));
}

void DutyCollection::clear() {
    CompactDuties().swap(duties_);
    duties_.reserve(kInitialDutyCapacity);
    lines_.clear();
}

void DutyCollection::Batch::add(const DutyRecord& duty) {
    arriving_.push_back(duties_->compact(duty));
}

namespace {

// Decodes whole records into compact duties, their lines interned into pool, handing each duty to take.
// Sixteen records at a time, so internFields prefetches the hash slots of their 64 lines together.
template <class Take>
void decodeRecords(LinePool& pool, std::string_view records, Take take) {
    constexpr std::size_t kRecordsAtOnce = LinePool::kFieldsAtOnce / kLineCount;
    while (records.size() >= kRecordSize) {
        const std::size_t n = std::min(records.size() / kRecordSize, kRecordsAtOnce);
        const char* fields[LinePool::kFieldsAtOnce];
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t i = 0; i < kLineCount; ++i)
                fields[r * kLineCount + i] =
                    records.data() + r * kRecordSize + kDateSize + i * kLineFieldSize;
        LinePool::Id lines[LinePool::kFieldsAtOnce];
        pool.internFields(fields, n * kLineCount, lines);
        for (std::size_t r = 0; r < n; ++r) {
            const char* raw = records.data() + r * kRecordSize;
            CompactDuty d{getInt32(raw), getInt32(raw + 4), getInt32(raw + 8), {}};
            std::copy_n(lines + r * kLineCount, kLineCount, d.Lines);
            take(d);
        }
        records.remove_prefix(n * kRecordSize);
    }
}

}  // namespace

void DutyCollection::Batch::addRecords(std::string_view records) {
    decodeRecords(duties_->lines_, records, [&](const CompactDuty& d) { arriving_.push_back(d); });
}

MergeResult DutyCollection::merge(std::vector<DutyRecord> arriving, SameDate rule) {
    Batch batch(*this);
    batch.reserve(arriving.size());
    for (const DutyRecord& duty : arriving) batch.add(duty);
    arriving.clear();
    return merge(std::move(batch), rule);
}

MergeResult DutyCollection::merge(Batch&& batch, SameDate rule) {
    MergeResult result;
    CompactDuties in = std::move(batch.arriving_);
    // Input in date order (a saved file always is) is recognised in one pass and left as it is. The
    // sort is stable, so duties of one date keep their order of arrival.
    if (!std::is_sorted(in.begin(), in.end(), earlier)) sortByDate(in);

    // Of arriving duties with one date, one insert after another keeps the first; one replace after
    // another leaves the last.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < in.size();) {
        std::size_t j = i + 1;
        while (j < in.size() && in[j].date() == in[i].date()) ++j;
        const std::size_t chosen = rule == SameDate::KeepExisting ? i : j - 1;
        // Until the first repeated date every duty already stands where it stays.
        if (chosen != kept) in[kept] = in[chosen];
        ++kept;
        result.repeated += j - i - 1;
        i = j;
    }
    in.resize(kept);
    if (in.empty()) return result;

    const std::size_t n = duties_.size();
    const std::size_t m = in.size();
    if (n == 0 || earlier(duties_.back(), in.front())) {
        result.inserted = m;
        if (n == 0) {
            in.shrink_to_fit();
            duties_.swap(in);
        } else {
            duties_.insert(duties_.end(), in.begin(), in.end());
        }
        return result;
    }

    // The dates present on both sides are counted first, so the roster's vector is resized once, to its
    // final size.
    std::size_t common = 0;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        const int c = compareDates(duties_[i].date(), in[j].date());
        if (c < 0) {
            ++i;
        } else if (c > 0) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    const std::size_t total = n + m - common;
    if (total > duties_.capacity()) duties_.reserve(total);
    duties_.resize(total);

    // Merged from the back, in place: the write position never falls behind the read position.
    std::size_t a = n, b = m, w = total;
    while (b > 0) {
        if (a > 0) {
            const int c = compareDates(duties_[a - 1].date(), in[b - 1].date());
            if (c > 0) {
                duties_[--w] = duties_[--a];
                continue;
            }
            if (c == 0) {
                --a;
                --b;
                if (rule == SameDate::Replace && !sameDuty(duties_[a], in[b])) {
                    ++result.replaced;
                    duties_[--w] = in[b];
                } else {
                    ++result.unchanged;
                    duties_[--w] = duties_[a];
                }
                continue;
            }
        }
        duties_[--w] = in[--b];
        ++result.inserted;
    }
    return result;
}

int CompareWithToday(const DutyDate& date, sys::Date today) {
    return -compareDates(date, DutyDate{today.day, today.month, today.year});
}

std::optional<std::size_t> DutyInForce(const DutyCollection& duties, sys::Date today) {
    // The first duty after today, by bisection; the one before it is in force.
    std::size_t lo = 0, hi = duties.count();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareWithToday(duties.dateAt(mid), today) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo == 0) return std::nullopt;
    return lo - 1;
}

}  // namespace roster
