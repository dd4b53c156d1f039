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
#include "support/window_screen.h"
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

using testing_support::cp;

// The common screen (testing_support::WindowScreen), a view that hears the chosen pharmacies, and the
// pharmacy window built and placed as the program does it.
class PharmacyScreen : public testing_support::WindowScreen {
  protected:
    PharmacyScreen() { receiver = app.deskTop->insert(std::make_unique<ChoiceReceiver>()); }

    void writeList(std::string_view bytes) { dir.write("lista.apt", bytes); }

    void openWindow() {
        window = placeWindow(std::make_unique<pharmacies::PharmacyWindow>(kWindowBounds, 0));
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
    static std::string shown(std::string_view utf8) { return listRow(utf8, kListWidth); }

    ChoiceReceiver* receiver = nullptr;
    pharmacies::PharmacyWindow* window = nullptr;
    pharmacies::PharmacyListViewer* list = nullptr;
};

}  // namespace pharmacy_screen
