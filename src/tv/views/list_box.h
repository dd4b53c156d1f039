#pragma once

#include <memory>
#include <string>

#include "tv/core/list_rows.h"
#include "tv/views/list_viewer.h"

namespace tv {

// A one-column list over owned rows of texts (code page 852). A row without a text is an empty row.
class ListBox : public ListViewer {
  public:
    ListBox(const Rect& bounds, int numCols, ScrollBar* scrollBar);
    ~ListBox() override;

    std::string getText(int item, int maxLen) override;

    // Takes the rows (replacing and releasing the old ones), sets the range and focuses row 0.
    void newList(std::unique_ptr<ListRows> list);
    ListRows* list() const { return items_.get(); }

  private:
    std::unique_ptr<ListRows> items_;
};

}  // namespace tv
