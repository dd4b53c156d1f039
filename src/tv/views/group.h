#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tv/views/view.h"

namespace tv {

enum class SelectMode { normalSelect, enterSelect, leaveSelect };

// The phase of focused-event delivery a group is in; buttons and clusters look at it to take their
// hot letters without Alt only after the focused view had its chance.
enum class Phase { focused, preProcess, postProcess };

// A view made of subviews. Tab order is insertion order; the last inserted view is drawn on top.
class Group : public View {
  public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    View* current = nullptr;
    Phase phase = Phase::focused;

    // Inserts on top of the others and returns the view; a visible selectable view becomes current.
    template <class T>
    T* insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        insertView(std::unique_ptr<View>(std::move(view)), nullptr);
        return raw;
    }
    // Inserts just below target (in tab order: just before it); target nullptr means on top.
    template <class T>
    T* insertBefore(std::unique_ptr<T> view, View* target) {
        T* raw = view.get();
        insertView(std::unique_ptr<View>(std::move(view)), target);
        return raw;
    }
    // Takes the view out and hands it back; empty when the group did not own it (a view being executed).
    std::unique_ptr<View> remove(View* view);
    bool contains(const View* view) const;

    const std::vector<View*>& subviews() const { return order_; }
    View* first() const { return order_.empty() ? nullptr : order_.front(); }
    View* last() const { return order_.empty() ? nullptr : order_.back(); }
    int indexOf(const View* view) const;
    // Calls fn for each subview in tab order; views removed by fn meanwhile are skipped.
    void forEach(const std::function<void(View*)>& fn);

    void setCurrent(View* view, SelectMode mode);
    void resetCurrent();  // the topmost visible selectable view becomes current
    // Move the selection along the tab order: to the next selectable view in insertion order (Tab) or to
    // the previous one (Shift-Tab), wrapping round. After inserting its controls a dialog calls
    // selectNext() to start on the first of them. The focus forms give false when the view left refuses.
    void selectNext();
    void selectPrevious();
    bool focusNext();
    bool focusPrevious();

    // Runs a nested modal loop on a view the caller owns: inserted for the loop, removed (not destroyed)
    // afterwards. Returns the command given to endModal.
    std::uint16_t execView(View* view);
    std::uint16_t execute() override;
    void endModal(std::uint16_t command) override;

    void draw() override;
    void redraw() { drawView(); }
    void handleEvent(Event& event) override;
    std::size_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    bool valid(std::uint16_t command) override;
    void setState(std::uint16_t aState, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    std::uint16_t getHelpCtx() override;

    // Draws one subview and its shadow; the application calls draw() on the root for a full redraw.
    void drawSubView(View* view);

  protected:
    void destroySubviews();
    // Delivers an event to one subview if its state, mask and the current phase allow it.
    void doHandleEvent(View* view, Event& event);

  private:
    enum class TabStep { next, previous };
    View* findInTabOrder(TabStep step) const;
    friend class View;
    void insertView(std::unique_ptr<View> view, View* target);
    void insertBorrowed(View* view);
    void moveInOrder(View* view, int newIndex);
    void drawShadow(View* view);

    std::vector<View*> order_;                  // tab order, bottom to top
    std::vector<std::unique_ptr<View>> owned_;  // what the group destroys
    std::uint16_t endState_ = 0;
};

// The innermost group running execute(), or nullptr outside any modal loop.
Group* currentModal();

}  // namespace tv
