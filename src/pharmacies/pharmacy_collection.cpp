#include "pharmacies/pharmacy_collection.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "pharmacies/own_duty_marker.h"
#include "tv/core/sorted_collection.h"

namespace pharmacies {

namespace {

std::uint32_t narrow(std::size_t value) {
    // Offsets are 32 bits: four gigabytes of names is far beyond any list file (they are capped at 16 MB).
    if (value > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("pharmacy list too large");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

PharmacyCollection::PharmacyCollection() {
    entries_.reserve(kInitialCapacity);
}

bool PharmacyCollection::isMarker(std::string_view text) {
    return isOwnDutyMarker(text);
}

int PharmacyCollection::compare(Name a, Name b) {
    if (a && isMarker(*a)) return -1;
    if (b && isMarker(*b)) return 1;
    // std::string_view compares char_traits<char>, which orders bytes as unsigned char.
    const int c = a.value_or(std::string_view()).compare(b.value_or(std::string_view()));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool PharmacyCollection::before(const Entry& a, const Entry& b) const {
    const std::string_view ta = textOf(a), tb = textOf(b);
    const bool markerA = isMarker(ta), markerB = isMarker(tb);
    if (markerA || markerB) return markerA && !markerB;
    return ta < tb;
}

Name PharmacyCollection::at(std::size_t index) const {
    const Entry& entry = entries_[index];
    if (entry.size == 0) return std::nullopt;
    return textOf(entry);
}

bool PharmacyCollection::search(Name key, std::size_t& index) const {
    return tv::bisect(
        entries_.size(), [&](std::size_t i) { return compare(at(i), key); }, index);
}

std::size_t PharmacyCollection::insertionIndex(Name name) const {
    std::size_t index = 0;
    return search(name, index) ? count() : index;
}

PharmacyCollection::Entry PharmacyCollection::store(std::string_view text) {
    if (text.empty()) return {};
    // A name taken from this list (another marker) would move with the block as it grows.
    const std::less<const char*> less;
    if (!less(text.data(), block_.data()) && less(text.data(), block_.data() + block_.size()))
        return store(std::string(text));
    const Entry entry{narrow(block_.size()), narrow(text.size())};
    (void)narrow(block_.size() + text.size());
    block_.append(text);
    return entry;
}

bool PharmacyCollection::insert(Name name) {
    if (name && name->empty()) name.reset();
    if (!entries_.empty() && compare(at(entries_.size() - 1), name) < 0) {
        entries_.push_back(store(name.value_or(std::string_view())));
        return true;
    }
    std::size_t index = 0;
    if (search(name, index)) return false;
    const Entry entry = store(name.value_or(std::string_view()));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), entry);
    return true;
}

void PharmacyCollection::removeAt(std::size_t index) {
    dead_ += entries_[index].size;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    packIfMostlyDead();
}

void PharmacyCollection::clear() {
    std::string().swap(block_);
    std::vector<Entry>().swap(entries_);
    entries_.reserve(kInitialCapacity);
    dead_ = 0;
}

void PharmacyCollection::packIfMostlyDead() {
    if (dead_ * 2 <= block_.size()) return;
    std::string packed;
    packed.reserve(block_.size() - dead_);
    for (Entry& entry : entries_) {
        if (entry.size == 0) continue;
        const auto offset = static_cast<std::uint32_t>(packed.size());
        packed.append(textOf(entry));
        entry.offset = offset;
    }
    block_.swap(packed);
    dead_ = 0;
}

void PharmacyCollection::Batch::add(std::string_view piece) {
    if (piece.empty()) {
        entries_.push_back({});
        return;
    }
    entries_.push_back(
        {narrow(static_cast<std::size_t>(piece.data() - bytes_.data())), narrow(piece.size())});
}

void PharmacyCollection::assign(Batch&& batch) {
    block_ = std::move(batch.bytes_);
    entries_ = std::move(batch.entries_);
    const auto order = [this](const Entry& a, const Entry& b) { return before(a, b); };
    // A saved list is in order already: recognised in one pass and kept. Equal names are equal bytes, so
    // which of them the sort keeps makes no difference.
    if (!std::is_sorted(entries_.begin(), entries_.end(), order)) {
        // Markers to the front first, so the sort compares plain bytes only.
        const auto names = std::partition(entries_.begin(), entries_.end(),
                                          [this](const Entry& entry) { return isMarker(textOf(entry)); });
        std::sort(names, entries_.end(),
                  [this](const Entry& a, const Entry& b) { return textOf(a) < textOf(b); });
    }
    // Of equal names the first stays; markers are never equal.
    const auto equal = [this](const Entry& a, const Entry& b) {
        const std::string_view ta = textOf(a);
        return ta == textOf(b) && !isMarker(ta);
    };
    entries_.erase(std::unique(entries_.begin(), entries_.end(), equal), entries_.end());
    // A file of mostly repeated lines leaves most of the room made for them unused.
    if (entries_.capacity() > 2 * std::max(entries_.size(), kInitialCapacity)) entries_.shrink_to_fit();
    std::size_t live = 0;
    for (const Entry& entry : entries_) live += entry.size;
    dead_ = block_.size() - live;
    packIfMostlyDead();
}

}  // namespace pharmacies
