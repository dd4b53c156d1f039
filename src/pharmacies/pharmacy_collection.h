#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tv/core/list_rows.h"

namespace pharmacies {

// An entry of the list: its name, or nothing for an entry without a name. The text lies in the list's
// block and stays valid until the list changes.
using Name = std::optional<std::string_view>;

// The pharmacy names in list order. An entry may be null: a name without text, shown as an empty row and
// never written to the file.
//
// Order: the own-duty marker first (it never compares equal, not even to itself, so every marker is kept,
// each after the ones present); then plain unsigned code page 852 byte order, a shorter name before a
// longer one that starts with it. A null entry compares like the empty name, so it sits right after the
// markers and only one is kept. Equal names are refused.
//
// All names live in one block of bytes, and the list is one flat array of (offset, length) entries over
// it: ten thousand names cost a few hundred kilobytes and two heap blocks. A removed name leaves its bytes
// behind until they outweigh the live ones; then the block is packed again.
class PharmacyCollection final : public tv::ListRows {
    struct Entry {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;  // 0: the entry without a name
    };

  public:
    static constexpr std::size_t kInitialCapacity = 100;

    PharmacyCollection();
    PharmacyCollection(PharmacyCollection&&) noexcept = default;
    PharmacyCollection& operator=(PharmacyCollection&&) noexcept = default;
    PharmacyCollection(const PharmacyCollection&) = delete;
    PharmacyCollection& operator=(const PharmacyCollection&) = delete;
    ~PharmacyCollection() override = default;

    // -1 when a sorts before b, 0 when equal, +1 when after.
    static int compare(Name a, Name b);

    std::size_t count() const override { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Name at(std::size_t index) const;
    // The name, or the empty text for the entry without one.
    std::string_view textAt(std::size_t index) const override { return textOf(entries_[index]); }

    // Bisection: true and the index of an equal entry, or false and the index where key would go
    // (the first position whose entry does not sort before key).
    bool search(Name key, std::size_t& index) const;
    // The index an insert of name would take, or count() when it would be refused.
    std::size_t insertionIndex(Name name) const;

    // Inserts in order, an empty name as the entry without a name; false when it was refused as equal to
    // one present. Names arriving in order are appended without a search.
    bool insert(Name name);
    bool insertName(std::string_view name) { return insert(name.empty() ? Name() : Name(name)); }

    void removeAt(std::size_t index);
    // Empties the list and gives its memory back.
    void clear();

    // Names gathered for one load: pieces of one block of bytes (a list file as read), which becomes the
    // list's block, so no name is copied.
    class Batch {
      public:
        explicit Batch(std::string bytes) : bytes_(std::move(bytes)) {}
        const std::string& bytes() const { return bytes_; }
        void reserve(std::size_t names) { entries_.reserve(names); }
        // A name that is a piece of bytes(); an empty one is the entry without a name.
        void add(std::string_view piece);

      private:
        friend class PharmacyCollection;
        std::string bytes_;
        std::vector<Entry> entries_;
    };

    // Replaces the list with the batch's names, with the result of inserting them one by one in the
    // given order: sorted once (in one pass when they arrive in order), equal names dropped.
    void assign(Batch&& batch);

    // The bytes the block holds, live and dead; for measuring.
    std::size_t blockSize() const { return block_.size(); }

  private:
    std::string_view textOf(const Entry& entry) const { return {block_.data() + entry.offset, entry.size}; }
    static bool isMarker(std::string_view text);
    // Strict order for sorting: markers first (among themselves in any order), then bytes.
    bool before(const Entry& a, const Entry& b) const;
    Entry store(std::string_view text);
    void packIfMostlyDead();

    std::string block_;
    std::vector<Entry> entries_;
    std::size_t dead_ = 0;  // bytes of the block no entry refers to
};

}  // namespace pharmacies
