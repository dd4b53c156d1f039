#pragma once

#include <cstddef>
#include <string>

#include "tv/views/view.h"

namespace tv {

// A one-line text field of at most maxLen code page 852 bytes, scrolled sideways when the text is wider
// than the field (arrows at the edges show there is more). Its data is a short string: a length byte and
// maxLen bytes. Receiving the focus, or new data, selects the whole text, so typing replaces it.
class InputLine : public View {
  public:
    InputLine(const Rect& bounds, int maxLen);

    void draw() override;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    std::size_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    bool valid(std::uint16_t command) override;

    // The text as code page 852 bytes.
    const std::string& text() const { return data_; }
    // Replaces the text (cut to maxLen) like setData: all of it selected, the line redrawn.
    void setText(std::string text);
    void selectAll(bool enable);

    int maxLen() const { return maxLen_; }
    int curPos() const { return curPos_; }
    int firstPos() const { return firstPos_; }
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }
    bool overwrite() const { return overwrite_; }

    // A typed character the code page has no byte for is dropped, as the terminal never delivered it; a
    // line for a file name refuses it with a box instead, since a name that silently lost a character
    // ("😀.pdf" becoming a hidden ".pdf") names another file.
    void setRefusesUnknownCharacters(bool refuse) { refusesUnknown_ = refuse; }

  private:
    bool canScroll(int delta) const;
    int mouseDelta(Point local) const;
    int mousePos(Point local) const;
    void adjustSelectBlock();
    void deleteSelect();
    int length() const { return static_cast<int>(data_.size()); }

    std::string data_;
    int maxLen_;
    int curPos_ = 0;
    int firstPos_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int anchor_ = 0;
    bool overwrite_ = false;
    bool refusesUnknown_ = false;
};

}  // namespace tv
