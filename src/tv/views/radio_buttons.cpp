/*
 * Keeps a single chosen index in value, which both pressing an item and moving to it overwrite.
 */
#include "tv/views/radio_buttons.h"

#include <algorithm>

namespace tv {

void RadioButtons::draw() {
    drawMultiBox(U" ( ) ", 2, U'•');
}

bool RadioButtons::mark(int item) {
    return item == value;
}

void RadioButtons::press(int item) {
    value = static_cast<std::uint16_t>(item);
}

void RadioButtons::movedTo(int item) {
    value = static_cast<std::uint16_t>(item);
}

void RadioButtons::setData(const void* rec) {
    Cluster::setData(rec);
    // The inner max keeps the clamp's upper bound at 0 for an empty cluster; only sel is limited,
    // not value.
    sel = std::clamp(static_cast<int>(value), 0, std::max(0, count() - 1));
}

void RadioButtons::setValue(std::uint16_t item) {
    value = item;
    sel = std::clamp(static_cast<int>(value), 0, std::max(0, count() - 1));
    drawView();
}

}  // namespace tv
