#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/run_until_idle.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"

namespace controls_test {

// The colour a dialog's control index resolves to under the identity application palette: a dialog
// maps its entries 1..32 to the application's 32..63.
constexpr std::uint8_t dialogColor(int controlIndex) {
    return static_cast<std::uint8_t>(31 + controlIndex);
}

// A view that records the broadcasts its owner receives.
class BroadcastRecorder : public tv::View {
  public:
    struct Heard {
        std::uint16_t command;
        void* info;
    };
    BroadcastRecorder() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what == tv::evBroadcast) heard.push_back({event.message.command, event.message.infoPtr});
    }
    int count(std::uint16_t command) const {
        int n = 0;
        for (const auto& h : heard)
            if (h.command == command) ++n;
        return n;
    }
    std::vector<Heard> heard;
};

// A headless application with identity colours and one dialog on its desktop holding the controls
// under test; input is scripted on term and delivered by run().
class ControlFixture : public testing::Test {
  protected:
    ControlFixture() {
        app.init();
        app.setPalette(tv::identityPalette());
        dialog = app.deskTop->insert(std::make_unique<tv::Dialog>(tv::Rect(0, 0, 70, 20), "Test"));
    }

    template <class T>
    T* add(std::unique_ptr<T> view) {
        return dialog->insert(std::move(view));
    }
    BroadcastRecorder* addRecorder() { return add(std::make_unique<BroadcastRecorder>()); }

    void run() { tv::runUntilIdle(app); }
    // Screen position of a view's local cell.
    static tv::Point at(const tv::View* view, int x, int y) { return view->makeGlobal({x, y}); }
    void click(const tv::View* view, int x, int y) {
        tv::Point p = at(view, x, y);
        term.click(p.x, p.y);
    }
    // The text a person sees on the view's row y (UTF-8).
    std::string rowOf(const tv::View* view, int y) {
        tv::Point p = at(view, 0, y);
        return term.textAt(p.x, p.y, view->size.x);
    }
    std::uint8_t attrOf(const tv::View* view, int x, int y) {
        tv::Point p = at(view, x, y);
        return term.attr(p.x, p.y);
    }
    char32_t charOf(const tv::View* view, int x, int y) {
        tv::Point p = at(view, x, y);
        return term.charAt(p.x, p.y);
    }

    tv::HeadlessBackend term;
    tv::Application app{term};
    tv::Dialog* dialog = nullptr;
};

}  // namespace controls_test
