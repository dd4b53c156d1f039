#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tv/core/sorted_collection.h"

namespace tv {

// What a list box shows: a number of rows, each with a text (code page 852). A row may have no text,
// an entry without a value, shown as an empty row. A text stays valid until the rows change.
class ListRows {
  public:
    ListRows() = default;
    virtual ~ListRows() = default;

    virtual std::size_t count() const = 0;
    virtual std::string_view textAt(std::size_t index) const = 0;

  protected:
    ListRows(const ListRows&) = default;
    ListRows(ListRows&&) = default;
    ListRows& operator=(const ListRows&) = default;
    ListRows& operator=(ListRows&&) = default;
};

// Rows over a sorted collection of owned texts, one heap block each; a derived class gives the order.
class TextCollection : public SortedCollection<std::string>, public ListRows {
  public:
    using SortedCollection::SortedCollection;

    std::size_t count() const override { return SortedCollection::count(); }
    std::string_view textAt(std::size_t index) const override {
        const std::string* text = at(index);
        return text ? std::string_view(*text) : std::string_view();
    }
};

}  // namespace tv
