/*
 * Feeds the generic list viewer from rows it owns: newList swaps them and resets range and focus,
 * and getText hands out their texts, empty for an item that does not exist.
 */
#include "tv/views/list_box.h"

namespace tv {

ListBox::ListBox(const Rect& bounds, int aNumCols, ScrollBar* scrollBar)
    : ListViewer(bounds, aNumCols, nullptr, scrollBar) {
    setRange(0);
}

ListBox::~ListBox() = default;

std::string ListBox::getText(int item, int maxLen) {
    if (!items_ || item < 0 || static_cast<std::size_t>(item) >= items_->count()) return {};
    std::string_view text = items_->textAt(static_cast<std::size_t>(item));
    if (maxLen >= 0) text = text.substr(0, static_cast<std::size_t>(maxLen));
    return std::string(text);
}

void ListBox::newList(std::unique_ptr<ListRows> list) {
    // The new rows must be in place before setRange, whose redraw asks getText for them.
    items_ = std::move(list);
    setRange(items_ ? static_cast<int>(items_->count()) : 0);
    if (range > 0) focusItem(0);
    drawView();
}

}  // namespace tv
