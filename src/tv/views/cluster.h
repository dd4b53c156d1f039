#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tv/views/view.h"

namespace tv {

// A column-wise group of items, each with a ~hot~ label (code page 852; labels may be empty, when a text
// beside the cluster says what each row means). Items run down the rows, then on to the next column.
// Its data is the 16-bit value.
class Cluster : public View {
  public:
    Cluster(const Rect& bounds, std::vector<std::string> labels);

    void draw() override = 0;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    std::size_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;

    // Whether the item shows its mark.
    virtual bool mark(int item);
    // The user chose the item (space, hot letter, mouse release on it).
    virtual void press(int item);
    // The selection moved onto the item with an arrow key.
    virtual void movedTo(int item);

    // Items may be made unavailable one by one (bit i of the mask for item i).
    void setButtonState(std::uint32_t mask, bool enable);
    bool buttonState(int item) const;

    int count() const { return static_cast<int>(strings_.size()); }
    const std::vector<std::string>& labels() const { return strings_; }

    std::uint16_t value = 0;
    int sel = 0;
    std::uint32_t enableMask = 0xFFFFFFFF;

  protected:
    // Draws each item as icon (a few cells, the mark at markOffset) followed by its label.
    void drawMultiBox(std::u32string_view icon, int markOffset, char32_t marker);
    int findSel(Point local) const;
    int row(int item) const;
    int column(int item) const;

  private:
    void moveSel(int tries, int s);
    static char hotKey(const std::string& label);

    std::vector<std::string> strings_;
};

}  // namespace tv
