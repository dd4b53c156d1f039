#pragma once

#include <memory>
#include <string>

#include "tv/core/sorted_collection.h"
#include "tv/views/list_viewer.h"

namespace tv {

// A one-column list over an owned collection of texts (code page 852). An item may be null, an entry
// without a text, shown as an empty row.
class ListBox : public ListViewer {
  public:
    using Collection = SortedCollection<std::string>;

    ListBox(const Rect& bounds, int numCols, ScrollBar* scrollBar);
    ~ListBox() override;

    std::string getText(int item, int maxLen) override;

    // Takes the collection (replacing and releasing the old one), sets the range and focuses row 0.
    void newList(std::unique_ptr<Collection> list);
    Collection* list() const { return items_.get(); }

  private:
    std::unique_ptr<Collection> items_;
};

}  // namespace tv
