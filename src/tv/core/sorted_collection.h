#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tv {

// Bisection over count items in order, compareAt(i) telling how item i compares with the key (-1, 0,
// +1): the first index whose item does not sort before the key, and whether an item compared equal.
template <class CompareAt>
bool bisect(std::size_t count, CompareAt compareAt, std::size_t& index) {
    std::size_t lo = 0, hi = count;
    bool found = false;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = compareAt(mid);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

// A collection of owned items kept in the order of a virtual comparison. Items may be null (an entry
// without a value), so the comparison receives pointers. Insertion refuses an item that compares equal
// to one already present.
template <class T>
class SortedCollection {
  public:
    explicit SortedCollection(std::size_t capacity = 0) { items_.reserve(capacity); }
    virtual ~SortedCollection() = default;
    SortedCollection(const SortedCollection&) = delete;
    SortedCollection& operator=(const SortedCollection&) = delete;

    // -1 when a sorts before b, 0 when equal, +1 when after.
    virtual int compare(const T* a, const T* b) const = 0;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t index) const { return items_[index].get(); }

    // Bisection: true and the index of an equal item, or false and the index where key would go
    // (the first position whose item does not sort before key).
    bool search(const T* key, std::size_t& index) const {
        return bisect(
            items_.size(), [&](std::size_t i) { return compare(items_[i].get(), key); }, index);
    }

    // Inserts in order; returns false (and discards the item) when an equal item is present.
    // Items arriving in order are appended without a search, so sorted input loads in linear time.
    bool insert(std::unique_ptr<T> item) {
        if (!items_.empty() && compare(items_.back().get(), item.get()) < 0) {
            items_.push_back(std::move(item));
            return true;
        }
        std::size_t index = 0;
        if (search(item.get(), index)) return false;
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return true;
    }

    // The index an insert of item would take, or count() when it would be refused.
    std::size_t insertionIndex(const T* item) const {
        std::size_t index = 0;
        return search(item, index) ? count() : index;
    }

    void removeAt(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() { items_.clear(); }

  private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tv
