#include "display/send_operations.h"

#include <memory>
#include <string>

#include "display/board_lines_input.h"
#include "display/duty_editor_window.h"
#include "display/own_duty_dialog.h"
#include "pharmacies/own_duty_marker.h"
#include "shared/program_state.h"
#include "sys/clock.h"
#include "sys/port/com_devices.h"
#include "sys/port/port_maker.h"
#include "text/cp852.h"
#include "tv/views/application.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/message_box.h"
#include "tv/views/static_text.h"

namespace display {

namespace {

using namespace text::literals;

// The progress box goes onto the desktop without a loop of its own and must reach the screen before the
// first frame: nothing is drawn again until the sending ends.
class ProgressBox final : public SendHooks {
  public:
    void onStart() override {
        desk_ = tv::desktop();
        if (!desk_) return;
        previous_ = desk_->current;
        auto box = std::make_unique<tv::Dialog>(kProgressBoxBounds, "");
        box->insert(
            std::make_unique<tv::StaticText>(tv::Rect(3, 2, 17, 4), "Proszę czekać Trwa wysyłanie"_cp));
        box_ = desk_->insert(std::move(box));
        if (tv::Application* app = tv::application()) app->flushScreen();
    }
    void onEnd() override {
        if (!desk_ || !box_) return;
        desk_->remove(box_).reset();
        box_ = nullptr;
        // The window that was selected before the sending stays selected.
        if (previous_ && desk_->contains(previous_)) previous_->select();
        // A click made while the board was being sent to (a second one on the send button) is not
        // replayed afterwards; keys typed meanwhile are.
        if (tv::Application* app = tv::application()) app->dropMouseEvents();
    }

  private:
    tv::Desktop* desk_ = nullptr;
    tv::View* previous_ = nullptr;
    tv::Dialog* box_ = nullptr;
};

void sendOwnDutyText() {
    if (auto text = readOwnDutyOrTell()) SendLines(text->lines, kOwnDutyBase);
}

}  // namespace

void SendLines(const SendLinesText& lines, std::uint8_t base) {
    ProgressBox box;
    const auto port = sys::portMaker().makePort(sys::serialDevice(::DutyApp.ComPort));
    const SendResult result = SendLines(lines, base, *port, sys::clock(), box);
    if (result.portBusy())
        tv::errorBox(result.portRefused->reason);
    else if (result.portRefused)
        tv::errorBox(std::string("Błędne ustawienie portu COM: "_cp) + result.portRefused->reason);
    else if (result.portError())
        tv::errorBox("Błędne ustawienie portu COM"_cp);
}

void SendDuty(DutyEditorWindow& editor) {
    editor.copyToCurrentDuty();
    if (!CurrentDuty.date().complete()) return;
    if (pharmacies::isOwnDutyMarker(CurrentDuty.Line1.text())) {
        sendOwnDutyText();
        return;
    }
    SendLinesText lines;
    for (std::size_t i = 0; i < kSendLineCount; ++i) lines[i] = std::string(CurrentDuty.line(i).text());
    SendLines(lines, kDutyBase);
}

void SendText(DutyEditorWindow&) {
    static const BoardLinesForm form{.bounds = kSendTextBounds,
                                     .title = "Wysłanie tekstu"_cp,
                                     .prompt = tv::Rect(4, 2, 30, 3),
                                     .promptText = "Wpisz tekst do wysłania"_cp,
                                     .tabHint = tv::Rect(4, 3, 30, 4),
                                     .cancelButton = tv::Rect(16, 10, 26, 12),
                                     .confirmButton = tv::Rect(3, 10, 13, 12),
                                     .confirmTitle = "Wyślij"_cp,
                                     .numberX = 2};
    if (const auto lines = askBoardLines(form)) SendLines(*lines, kDutyBase);
}

void SendOwnDuty() {
    sendOwnDutyText();
}

}  // namespace display
