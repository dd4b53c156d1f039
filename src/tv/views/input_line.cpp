#include "tv/views/input_line.h"

#include <algorithm>
#include <cstring>

#include "text/cp852.h"
#include "tv/core/keys.h"
#include "tv/views/message_box.h"

namespace tv {

namespace {
using namespace text::literals;
constexpr std::uint8_t kCtrlY = 0x19;
constexpr std::string_view kCannotType = "Tego znaku nie można wpisać: nie ma go w stronie kodowej 852."_cp;
}  // namespace

// The limit of 255 comes from getData, which stores the length in one byte.
InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), maxLen_(std::clamp(maxLen, 0, 255)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    eventMask |= evMouseAuto | evMouseMove;
}

namespace {
// The input line's palette entries.
constexpr std::uint8_t cpPassive = 1;
constexpr std::uint8_t cpActive = 2;
constexpr std::uint8_t cpSelection = 3;
constexpr std::uint8_t cpArrows = 4;
}  // namespace

const Palette& InputLine::getPalette() const {
    static const Palette p{19, 19, 20, 21};
    return p;
}

bool InputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos_ > 0;
    if (delta > 0) return length() - firstPos_ + 2 > size.x;
    return false;
}

void InputLine::draw() {
    DrawBuffer b;
    std::uint8_t color = mapColor((state & sfFocused) ? cpActive : cpPassive);
    b.moveChar(0, U' ', color, size.x);
    if (firstPos_ < length())
        b.moveStr(1, std::string_view(data_).substr(static_cast<std::size_t>(firstPos_)), color, size.x - 2);
    if (canScroll(1)) b.moveChar(size.x - 1, U'►', mapColor(cpArrows), 1);
    if (canScroll(-1)) b.moveChar(0, U'◄', mapColor(cpArrows), 1);
    if (state & sfSelected) {
        // Text index p is drawn in column p - firstPos_ + 1, hence the loop from l + 1. With
        // offset 2 and a selection from 3 to 6, l is 1 and r is 4, which colours columns 2 to 4.
        int l = std::max(0, selStart_ - firstPos_);
        int r = std::min(size.x - 2, selEnd_ - firstPos_);
        for (int i = l + 1; i <= r; ++i) b.putAttribute(i, mapColor(cpSelection));
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos_ - firstPos_ + 1, 0);
}

int InputLine::mouseDelta(Point local) const {
    if (local.x <= 0) return -1;
    if (local.x >= size.x - 1) return 1;
    return 0;
}

// Reverses the column mapping of draw: with offset 5, column 3 is index 7. A click past the text
// lands on length(), the position behind the last character.
int InputLine::mousePos(Point local) const {
    int pos = std::max(local.x, 1) + firstPos_ - 1;
    return std::clamp(pos, 0, length());
}

void InputLine::adjustSelectBlock() {
    selStart_ = std::min(curPos_, anchor_);
    selEnd_ = std::max(curPos_, anchor_);
}

void InputLine::deleteSelect() {
    if (selStart_ < selEnd_) {
        data_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
        curPos_ = selStart_;
    }
    selStart_ = selEnd_ = 0;
}

void InputLine::selectAll(bool enable) {
    selStart_ = 0;
    curPos_ = selEnd_ = enable ? length() : 0;
    firstPos_ = std::max(0, curPos_ - size.x + 2);
    anchor_ = 0;
    drawView();
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!(state & sfSelected) || (state & sfDisabled)) return;
    if (event.what == evMouseDown) {
        Point local = makeLocal(event.mouse.where);
        int delta = mouseDelta(local);
        if (canScroll(delta)) {
            // Held on an edge arrow, the text keeps scrolling.
            do {
                if (canScroll(delta)) {
                    firstPos_ += delta;
                    drawView();
                }
            } while (mouseEvent(event, evMouseAuto));
        } else if (event.mouse.doubleClick) {
            selectAll(true);
        } else {
            anchor_ = mousePos(local);
            do {
                local = makeLocal(event.mouse.where);
                if (event.what == evMouseAuto) {
                    delta = mouseDelta(local);
                    if (canScroll(delta)) firstPos_ += delta;
                }
                curPos_ = mousePos(local);
                adjustSelectBlock();
                drawView();
            } while (mouseEvent(event, evMouseMove | evMouseAuto));
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    std::uint16_t key = event.keyDown.keyCode;
    std::uint8_t ch = event.keyDown.charCode();
    if (key == kbUnknownChar) {
        clearEvent(event);
        if (refusesUnknown_) messageBox(kCannotType, mfError | mfOKButton);
        return;
    }
    switch (key) {
        case kbLeft:
            if (curPos_ > 0) --curPos_;
            break;
        case kbRight:
            if (curPos_ < length()) ++curPos_;
            break;
        case kbHome:
            curPos_ = 0;
            break;
        case kbEnd:
            curPos_ = length();
            break;
        case kbBack:
            if (selStart_ < selEnd_) {
                deleteSelect();
            } else if (curPos_ > 0) {
                data_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
                --curPos_;
                if (firstPos_ > 0) --firstPos_;
            }
            break;
        case kbDel:
            if (selStart_ == selEnd_ && curPos_ < length()) {
                selStart_ = curPos_;
                selEnd_ = curPos_ + 1;
            }
            deleteSelect();
            break;
        case kbIns:
            overwrite_ = !overwrite_;
            setState(sfCursorIns, overwrite_);
            break;
        default:
            if (ch >= 0x20) {
                deleteSelect();
                if (overwrite_ && curPos_ < length()) data_.erase(static_cast<std::size_t>(curPos_), 1);
                if (length() < maxLen_) {
                    if (firstPos_ > curPos_) firstPos_ = curPos_;
                    data_.insert(data_.begin() + curPos_, static_cast<char>(ch));
                    ++curPos_;
                }
            } else if (ch == kCtrlY) {
                data_.clear();
                curPos_ = 0;
            } else {
                return;  // not an editing key: the owner may use it
            }
    }
    selStart_ = selEnd_ = 0;
    if (firstPos_ > curPos_) firstPos_ = curPos_;
    firstPos_ = std::max(firstPos_, curPos_ - size.x + 2);
    drawView();
    clearEvent(event);
}

void InputLine::setState(std::uint16_t aState, bool enable) {
    View::setState(aState, enable);
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
}

std::size_t InputLine::dataSize() {
    return static_cast<std::size_t>(maxLen_) + 1;
}

void InputLine::getData(void* rec) {
    auto* out = static_cast<unsigned char*>(rec);
    // Clearing the whole record first leaves zeros behind the text. The caller's buffer must hold
    // dataSize() bytes.
    std::memset(out, 0, dataSize());
    out[0] = static_cast<unsigned char>(data_.size());
    std::memcpy(out + 1, data_.data(), data_.size());
}

void InputLine::setData(const void* rec) {
    const auto* in = static_cast<const unsigned char*>(rec);
    // A length byte beyond the line's capacity would read past the record: take what fits.
    std::size_t len = std::min<std::size_t>(in[0], static_cast<std::size_t>(maxLen_));
    data_.assign(reinterpret_cast<const char*>(in + 1), len);
    selectAll(true);
}

void InputLine::setText(std::string text) {
    if (text.size() > static_cast<std::size_t>(maxLen_)) text.resize(static_cast<std::size_t>(maxLen_));
    data_ = std::move(text);
    selectAll(true);
}

bool InputLine::valid(std::uint16_t) {
    return true;
}

}  // namespace tv
