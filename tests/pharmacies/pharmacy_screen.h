#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pharmacies/pharmacy_list_viewer.h"
#include "pharmacies/pharmacy_window.h"
#include "shared/commands.h"
#include "support/program_state_reset.h"
#include "support/run_until_idle.h"
#include "support/temp_dir.h"
#include "sys/file_faults.h"
#include "text/cp852.h"
#include "tv/platform/headless/headless_backend.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"

namespace pharmacy_screen {

// The marker as file bytes, spelled out so the fixtures do not depend on the code under test.
inline const std::string kMarkerBytes("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12);

// Where the program puts the window on the 80x25 screen, in desktop coordinates.
inline const tv::Rect kWindowBounds(50, 0, 80, 10);
// The list's interior on the screen: one row below the menu bar and one cell inside the frame.
inline constexpr int kListX = 51;
inline constexpr int kListY = 2;
inline constexpr int kListWidth = 28;

// What a window elsewhere on the desktop hears of the chosen pharmacies: a copy of each name, taken
// while the broadcast is handled (the pointer is valid only then), or nullopt for an entry without one.
class ChoiceReceiver : public tv::View {
  public:
    ChoiceReceiver() : tv::View(tv::Rect(0, 0, 0, 0)) { eventMask |= tv::evBroadcast; }
    void handleEvent(tv::Event& event) override {
        if (event.what != tv::evBroadcast || event.message.command != cmPharmacyChosen) return;
        const auto* name = static_cast<const std::string*>(event.message.infoPtr);
        chosen.push_back(name ? std::optional<std::string>(*name) : std::nullopt);
    }
    std::vector<std::optional<std::string>> chosen;
};

// A headless 80x25 application with the real colours, a temporary current directory for the list
// file, and the pharmacy window built and placed as the program does it.
class PharmacyScreen : public testing::Test {
  protected:
    PharmacyScreen() {
        testing_support::resetProgramState();
        sys::fileFaults() = {};
        app.init();
        receiver = app.deskTop->insert(std::make_unique<ChoiceReceiver>());
    }
    ~PharmacyScreen() override { sys::fileFaults() = {}; }

    void writeList(std::string_view bytes) { dir.write("lista.apt", bytes); }

    void openWindow() {
        auto w = std::make_unique<pharmacies::PharmacyWindow>(kWindowBounds, 0);
        w->flags = 0;
        w->state = tv::sfVisible | tv::sfExposed;
        window = static_cast<pharmacies::PharmacyWindow*>(app.insertWindow(std::move(w)));
        ASSERT_NE(window, nullptr);
        list = window->viewer;
    }
    void openWith(std::string_view bytes) {
        writeList(bytes);
        openWindow();
    }
    // Destroys the window as shutdown does, which writes the list back if it changed.
    void closeWindow() {
        list = nullptr;
        auto owned = app.deskTop->remove(window);
        window = nullptr;
        owned.reset();
    }

    void run() { tv::runUntilIdle(app); }
    // A menu command as the application re-broadcasts it to the desktop; the dialog it opens reads the
    // scripted input.
    void broadcast(std::uint16_t command) { tv::message(app.deskTop, tv::evBroadcast, command, nullptr); }

    // The names in list order (cp852), nullopt for an entry without a name.
    std::vector<std::optional<std::string>> names() const {
        std::vector<std::optional<std::string>> out;
        const auto* c = list->names();
        for (std::size_t i = 0; i < c->count(); ++i)
            out.push_back(c->at(i) ? std::optional<std::string>(*c->at(i)) : std::nullopt);
        return out;
    }

    // What the screen shows on list row i (UTF-8).
    std::string row(int i) const { return term.textAt(kListX, kListY + i, kListWidth); }
    // A row as it should look: one blank, then the text, padded to the list's width.
    static std::string shown(std::string_view utf8) {
        // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        std::string out = " " + std::string(utf8);
#pragma GCC diagnostic pop
        std::size_t chars = 0;
        for (std::size_t pos = 0; pos < out.size(); ++chars) text::decodeUtf8(out, pos);
        if (chars < kListWidth) out.append(kListWidth - chars, ' ');
        return out;
    }
    // Whether the screen shows the text anywhere (UTF-8).
    bool onScreen(std::string_view utf8) const {
        return term.find(utf8).x >= 0;
    }

    testing_support::TempDir dir;
    tv::HeadlessBackend term;
    tv::Application app{term};
    ChoiceReceiver* receiver = nullptr;
    pharmacies::PharmacyWindow* window = nullptr;
    pharmacies::PharmacyListViewer* list = nullptr;
};

inline std::string cp(std::string_view utf8) {
    return text::utf8ToCp852(utf8);
}

}  // namespace pharmacy_screen
