/*
 * Checks how a Group passes events to its subviews, keeps track of the current one, and gathers
 * their data. Most tests use a group without an application: probes append a line to a shared Log
 * for each event they get, and the log's content and order are then compared. Such a group has no
 * owner to give it the focus, so the tests set its state flags by hand. The tests based on
 * AppFixture cover what needs real windows and an event loop, such as dragging and focus moving
 * between windows.
 */
#include "tv/views/group.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app_fixture.h"

namespace fw_test {
namespace {

using namespace tv;

// A free-standing group with three probes: one pre-process, one focused, one post-process, and one
// that is neither current nor pre/post-process.
struct RoutingGroup {
    // The insertion order is pre, other, post, focused, which differs from the expected delivery
    // order, so a group that simply walked its subviews would fail. Each probe has a row of its
    // own, 0 to 3, so a mouse position picks exactly one. The options are set after insertion,
    // which is why the focused probe is selected explicitly.
    RoutingGroup() : group(Rect(0, 0, 40, 10)) {
        group.state |= sfFocused | sfSelected;
        pre = group.insert(std::make_unique<Probe>(log, "pre", Rect(0, 0, 5, 1)));
        pre->options |= ofPreProcess;
        other = group.insert(std::make_unique<Probe>(log, "other", Rect(0, 1, 5, 2)));
        other->options |= ofSelectable;
        post = group.insert(std::make_unique<Probe>(log, "post", Rect(0, 2, 5, 3)));
        post->options |= ofPostProcess;
        focused = group.insert(std::make_unique<Probe>(log, "focused", Rect(0, 3, 5, 4)));
        focused->options |= ofSelectable;
        focused->select();
    }
    // Declared before group, so it is destroyed after the group and the probes that write to it.
    Log log;
    Group group;
    Probe* pre;
    Probe* other;
    Probe* post;
    Probe* focused;
};

TEST(GroupRouting, FocusedEventsGoThroughPreProcessThenFocusedThenPostProcess) {
    for (Event e : {Event::key(kbF2), Event::command(evCommand, 1005)}) {
        // A new group for each event, so the log starts empty and the positions 0 to 2 are fixed.
        RoutingGroup g;
        g.group.handleEvent(e);
        ASSERT_EQ(g.log.size(), 3u);
        EXPECT_EQ(g.log[0].substr(0, 4), "pre ");
        EXPECT_EQ(g.log[1].substr(0, 8), "focused ");
        EXPECT_EQ(g.log[2].substr(0, 5), "post ");
    }
}

TEST(GroupRouting, HandlingStopsDeliveryToLaterPhases) {
    struct Case {
        const char* clearer;
        std::size_t expectedCount;
    } cases[] = {{"pre", 1}, {"focused", 2}, {"post", 3}};
    for (const Case& c : cases) {
        RoutingGroup g;
        Probe* p = std::string(c.clearer) == "pre"       ? g.pre
                   : std::string(c.clearer) == "focused" ? g.focused
                                                         : g.post;
        // The chosen probe logs the key and then clears it, so the count includes that probe: 1
        // for pre, 2 for focused, 3 for post. The cleared event is also what the caller gets back,
        // as evNothing.
        p->clears = evKeyDown;
        Event e = Event::key(kbEnter);
        g.group.handleEvent(e);
        EXPECT_EQ(g.log.size(), c.expectedCount) << c.clearer;
        EXPECT_EQ(e.what, evNothing) << c.clearer;
    }
}

TEST(GroupRouting, BroadcastsReachEverySubviewRecursively) {
    Log log;
    Group root(Rect(0, 0, 40, 10));
    auto hearing = [&](const char* name) {
        auto p = std::make_unique<Probe>(log, name);
        // Probes do not hear broadcasts unless evBroadcast is in their mask. The inner group needs
        // no such step to pass them on.
        p->eventMask |= evBroadcast;
        return p;
    };
    root.insert(hearing("a"));
    Group* inner = root.insert(std::make_unique<Group>(Rect(0, 0, 20, 5)));
    inner->insert(hearing("inner1"));
    Probe* disabled = inner->insert(hearing("inner2"));
    disabled->state |= sfDisabled;
    root.insert(hearing("b"));
    message(&root, evBroadcast, 1030, nullptr);
    // Delivery goes depth first in insertion order: the inner group's views come between "a" and
    // "b". The disabled probe is reached too.
    EXPECT_EQ(log, (Log{"a bc 1030", "inner1 bc 1030", "inner2 bc 1030", "b bc 1030"}));
}

TEST(GroupRouting, DisabledViewsGetNothingButBroadcasts) {
    RoutingGroup g;
    g.focused->state |= sfDisabled;
    g.pre->state |= sfDisabled;
    Event key = Event::key(kbF3);
    g.group.handleEvent(key);
    // Row 0 belongs to the disabled pre probe, so the press is logged by nobody, and only the post
    // probe's key remains.
    Event click = Event::mouseEvent(evMouseDown, {1, 0});
    g.group.handleEvent(click);
    EXPECT_EQ(g.log, (Log{"post key 3D00"}));
    // Being disabled does not keep broadcasts away; only the mask had to be widened.
    g.focused->eventMask |= evBroadcast;
    message(&g.group, evBroadcast, 77, nullptr);
    EXPECT_EQ(g.log.back(), "focused bc 77");
}

TEST(GroupRouting, MouseGoesToTheTopmostViewUnderThePointer) {
    Log log;
    Group root(Rect(0, 0, 40, 10));
    root.state |= sfSelected;
    root.insert(std::make_unique<Probe>(log, "below", Rect(0, 0, 10, 5)));
    root.insert(std::make_unique<Probe>(log, "above", Rect(5, 0, 15, 5)));
    // Column 2 is covered by "below" alone. Column 7 lies in the overlap of columns 5..9, where
    // the view inserted later is on top and gets the press.
    for (auto [x, expected] : {std::pair{2, "below mouse 1"}, std::pair{7, "above mouse 1"}}) {
        log.clear();
        Event e = Event::mouseEvent(evMouseDown, {x, 1});
        root.handleEvent(e);
        EXPECT_EQ(log, (Log{expected})) << x;
    }
    log.clear();
    Event outside = Event::mouseEvent(evMouseDown, {30, 8});
    root.handleEvent(outside);
    EXPECT_TRUE(log.empty());
}

TEST(GroupRouting, APressSelectsAndPassesOnOnlyWithFirstClick) {
    for (bool firstClick : {false, true}) {
        RoutingGroup g;
        if (firstClick) g.other->options |= ofFirstClick;
        // Row 1 belongs to the probe "other", which is selectable but not current. The selection
        // moves to it in both rounds; ofFirstClick decides only whether the press is then
        // delivered as well.
        Event e = Event::mouseEvent(evMouseDown, {1, 1});
        g.group.handleEvent(e);
        EXPECT_EQ(g.group.current, g.other);
        EXPECT_TRUE(g.other->state & sfFocused);
        EXPECT_FALSE(g.focused->state & sfSelected);
        EXPECT_EQ(g.log.size(), firstClick ? 1u : 0u) << firstClick;
    }
}

TEST(GroupRouting, MessageAnswersWithTheHandlersPointer) {
    struct Answerer : View {
        Answerer() : View(Rect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
        void handleEvent(Event& e) override {
            // clearEvent() leaves the handling view's address in the event, and message() returns
            // it. With command 501 nobody clears the event, so the answer is null, as it is for a
            // null receiver.
            if (e.what == evBroadcast && e.message.command == 500) clearEvent(e);
        }
    };
    Group root(Rect(0, 0, 10, 10));
    Answerer* a = root.insert(std::make_unique<Answerer>());
    int info = 0;
    EXPECT_EQ(message(&root, evBroadcast, 500, &info), a);
    EXPECT_EQ(message(&root, evBroadcast, 501, &info), nullptr);
    EXPECT_EQ(message(nullptr, evBroadcast, 500, &info), nullptr);
}

// Follows the pointer while the button is held, as the framework's controls do.
class Dragger : public tv::View {
  public:
    Dragger(Log& log, const tv::Rect& bounds) : tv::View(bounds), log_(log) {
        options |= tv::ofSelectable;
        // Assigned, not added, so the view gets mouse and key events and nothing else.
        eventMask = tv::evMouse | tv::evKeyDown;
    }
    void handleEvent(tv::Event& event) override {
        tv::View::handleEvent(event);
        if (event.what == tv::evMouseDown) {
            log_.push_back("down");
            // mouseEvent() waits for the next event and overwrites the one passed in. It returns
            // true for each move and false for the release, so after the loop the event describes
            // how the drag ended, and that is what gets logged and cleared.
            while (mouseEvent(event, tv::evMouseMove))
                log_.push_back("move " + std::to_string(event.mouse.where.x));
            log_.push_back(std::string(event.what == tv::evMouseUp ? "up " : "ended ") +
                           std::to_string(event.mouse.where.x) + "," + std::to_string(event.mouse.where.y));
            clearEvent(event);
        } else if (event.what == tv::evKeyDown) {
            log_.push_back(describe("drag", event));
            clearEvent(event);
        }
    }

  private:
    Log& log_;
};

TEST_F(AppFixture, AKeyDuringADragEndsItAsAReleaseWouldAndThenActs) {
    Log log;
    Window* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 40, 10), "w", wnNoNumber));
    auto* d = w->insert(std::make_unique<Dragger>(log, Rect(1, 1, 30, 5)));
    // A press on a view that is not selected would only select it, as Dragger does not set
    // ofFirstClick, so the selection has to come before the press.
    d->select();
    term.press({3, 3});
    term.moveMouse({7, 3});
    // The release never comes: the pointer left the terminal and the button went up outside.
    term.pushKey(kbF2);
    term.pushKey(kbF3);
    run();
    // F2 arrives while the button is held. The loop first sees a release at the last known
    // position (7, 3), and then F2 is delivered as an ordinary key, followed by F3. The positions
    // are screen coordinates.
    EXPECT_EQ(log, (Log{"down", "move 7", "up 7,3", "drag key 3C00", "drag key 3D00"}));
}

TEST(GroupSelection, TabOrderIsInsertionOrderAndWraps) {
    Log log;
    Group g(Rect(0, 0, 20, 5));
    g.state |= sfFocused | sfSelected;
    std::vector<View*> views;
    for (const char* name : {"a", "b", "c"}) {
        auto p = std::make_unique<Probe>(log, name);
        // Set before insertion, so each probe becomes current as it goes in.
        p->options |= ofSelectable;
        views.push_back(g.insert(std::move(p)));
    }
    auto* unselectable = g.insert(std::make_unique<Probe>(log, "label"));
    (void)unselectable;
    // The last selectable view inserted is current; selectNext() starts over at the first.
    EXPECT_EQ(g.current, views[2]);
    g.selectNext();
    EXPECT_EQ(g.current, views[0]);
    g.selectNext();
    EXPECT_EQ(g.current, views[1]);
    g.selectPrevious();
    EXPECT_EQ(g.current, views[0]);
    g.selectPrevious();
    EXPECT_EQ(g.current, views[2]);
    // From the third view the search passes the unselectable label and the now disabled first
    // view, and stops at the second.
    views[0]->state |= sfDisabled;
    g.selectNext();
    EXPECT_EQ(g.current, views[1]);
}

TEST(GroupSelection, RemovingTheCurrentViewHandsBackOwnershipAndSelectsAnother) {
    Log log;
    Group g(Rect(0, 0, 20, 5));
    auto* a = g.insert(std::make_unique<Probe>(log, "a"));
    a->options |= ofSelectable;
    auto* b = g.insert(std::make_unique<Probe>(log, "b"));
    b->options |= ofSelectable;
    b->select();
    // The returned pointer keeps b alive, so the checks below may still use it. A second remove()
    // finds no such subview and returns null.
    std::unique_ptr<View> taken = g.remove(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(b->owner, nullptr);
    EXPECT_FALSE(g.contains(b));
    EXPECT_EQ(g.current, a);
    EXPECT_EQ(g.remove(b), nullptr);
}

// A view holding a fixed number of data bytes, to check the group's offsets.
struct Field : View {
    explicit Field(std::size_t n) : View(Rect(0, 0, 1, 1)), bytes(n, '\0') {}
    // The number of bytes this view takes in the group's record; getData() and setData() move
    // exactly that many.
    std::size_t dataSize() override { return bytes.size(); }
    void getData(void* rec) override { std::memcpy(rec, bytes.data(), bytes.size()); }
    void setData(const void* rec) override { std::memcpy(bytes.data(), rec, bytes.size()); }
    std::string bytes;
};

TEST(GroupData, ExchangesSubviewDataInInsertionOrder) {
    Group g(Rect(0, 0, 10, 10));
    auto* first = g.insert(std::make_unique<Field>(3));
    g.insert(std::make_unique<View>(Rect(0, 0, 1, 1)));  // holds no data
    auto* second = g.insert(std::make_unique<Field>(2));
    // The sizes are 3 + 0 + 2. The first field uses bytes 0..2 and the second bytes 3..4, as the
    // view in between takes no space.
    EXPECT_EQ(g.dataSize(), 5u);
    const char in[] = "abcde";
    g.setData(in);
    EXPECT_EQ(first->bytes, "abc");
    EXPECT_EQ(second->bytes, "de");
    second->bytes = "XY";
    char out[5];
    g.getData(out);
    // The group writes five bytes and no terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(out, 5), "abcXY");
}

class FocusTest : public AppFixture {};

TEST_F(FocusTest, FocusingAControlSelectsItsWindowOnTheDesktop) {
    Log log;
    auto* left = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), "L", wnNoNumber));
    auto* control = left->insert(std::make_unique<Probe>(log, "control", Rect(1, 1, 5, 2)));
    control->options |= ofSelectable;
    auto* right = app.insertWindow(std::make_unique<Window>(Rect(30, 0, 60, 10), "R", wnNoNumber));
    // The window inserted last is current, so the control starts out in an inactive window.
    ASSERT_EQ(app.deskTop->current, right);
    EXPECT_TRUE(right->state & sfActive);
    EXPECT_FALSE(left->state & sfActive);

    // focus() works upwards as well: it makes the control current in its window and that window
    // current on the desktop, which deactivates the other one.
    EXPECT_TRUE(control->focus());
    EXPECT_EQ(app.deskTop->current, left);
    EXPECT_TRUE(left->state & sfActive);
    EXPECT_FALSE(right->state & sfActive);
    EXPECT_TRUE(control->state & sfFocused);
    // Keys now go to the control.
    term.pushKey(kbF2);
    run();
    EXPECT_EQ(log, (Log{"control key 3C00"}));
}

}  // namespace
}  // namespace fw_test
