#include "display/send_operations.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "display/display_link.h"
#include "editor_screen.h"
#include "support/loopback_server.h"
#include "support/pseudo_terminal.h"
#include "support/ser2net.h"
#include "sys/port/port_maker.h"
#include "sys/port_lock.h"
#include "tv/core/keys.h"

namespace {

using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;

// Lead byte of the frames expected for typed lines; kSecondGroup leads those of the own duty text.
// The line number follows it, then the text.
constexpr std::uint8_t kFirstGroup = 0xFE;
constexpr std::uint8_t kSecondGroup = 0xFF;
// The progress box on the screen: desktop (30, 8, 50, 14) is screen rows 9 to 14; its text at (3, 2).
constexpr int kBoxTextX = 33;
// Desktop row 0 is screen row 1, so a box at desktop row 8 starts at screen row 9 and its text two
// rows lower, at 11; the column is 30 + 3 = 33.
constexpr int kBoxTextY = 11;

class SendOperations : public EditorScreen {
  protected:
    // What the screen showed where the progress box's text goes, when the port got the first byte.
    void watchFirstByte() {
        // The port asks this hook about each byte, by frame and byte index. Returning true
        // throughout keeps the sending as it would be without the watch.
        link.accepts = [this](std::size_t frame, std::size_t byte) {
            if (frame == 0 && byte == 0) {
                boxTopLine = term.textAt(kBoxTextX, kBoxTextY, 14);
                boxBottomLine = term.textAt(kBoxTextX, kBoxTextY + 1, 14);
            }
            return true;
        };
    }
    // Whatever message box is up once the scripted input has run out.
    void watchMessages() {
        // The first idle call takes the picture and later ones leave it alone, so a box closed
        // afterwards stays on record. A test that watches again has to set idleSeen back to 0.
        term.setIdleHook([this] {
            if (idleSeen++ == 0) messageShown = term.text(tv::Rect(20, 8, 60, 17));
        });
    }
    // The snapshot joins screen rows with line breaks, so a phrase that the box wraps over two
    // rows is not found. Ask for a piece that fits on one row.
    bool messageSays(std::string_view text) const { return messageShown.find(text) != std::string::npos; }

    std::string boxTopLine, boxBottomLine, messageShown;
    int idleSeen = 0;
};

TEST_F(SendOperations, SendDutySendsTheNonEmptyLinesAsTheyAreNumberedInOrder) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"", "APTEKA NR 5", "", "Apteka 2"}, 0);
    watchFirstByte();
    clickButton(kSendButton.x, kSendButton.y);
    run();
    EXPECT_EQ(framesTaken(link), (std::vector<Bytes>{frameBody(kFirstGroup, 1, "APTEKA NR 5"),
                                                     frameBody(kFirstGroup, 2, "A 2")}))
        << "line numbers count the non-empty lines; small letters are not turned into capitals";
    EXPECT_EQ(clock.deadlines.size(), 2u) << "a pause after each frame, on the injected clock";
    EXPECT_EQ(link.lockRequests, (std::vector<std::string>{"/fake/com1"}));
    EXPECT_EQ(CurrentDuty.Line2.text(), "APTEKA NR 5");
    EXPECT_EQ(boxTopLine, "Proszę czekać ") << "the progress box is on the screen before the first byte";
    EXPECT_EQ(boxBottomLine, "Trwa wysyłanie");
    EXPECT_FALSE(onScreen("Trwa wysyłanie")) << "and gone afterwards";
    EXPECT_TRUE(editorSelected()) << "the editor is selected again";
    EXPECT_EQ(term.charAt(0, kTop), U'╔');
}

TEST_F(SendOperations, ClicksDuringASendAreDroppedAndKeysStayQueued) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"APTEKA NR 5"}, 0);
    clickButton(kSendButton.x, kSendButton.y);
    // While the first frame's pause runs, the impatient user clicks the button again and types Del
    // (which empties the selected line) and Tab.
    bool pushed = false;
    // The clock calls this inside the pause, while the sending is still going on. std::exchange
    // returns the old value, so the input is pushed in the first pause and a later one would
    // return at once.
    clock.onSleep = [&] {
        if (std::exchange(pushed, true)) return;
        clickButton(kSendButton.x, kSendButton.y);
        term.pushKey(tv::kbDel);
    };
    run();
    EXPECT_EQ(framesTaken(link), (std::vector<Bytes>{frameBody(kFirstGroup, 1, "APTEKA NR 5")}))
        << "the second click was made while the program was busy: it does not send again";
    EXPECT_EQ(lines()[0], "") << "the key typed meanwhile acted after the send";
}

TEST_F(SendOperations, SendDutyWithTheMarkerSendsTheOwnDutyTextToTheSecondGroup) {
    // The file holds code page bytes: \xBD is Ż and \x9D is Ł. The literal is split after \x9D
    // because a hex escape swallows every hex digit that follows, and the A of "ASNY" is one.
    writeOwnDuty(
        "APTEKA CENTRALNA\r\nDY\xBDUR W\x9D"
        "ASNY\r\n\r\nCZYNNA 24H\r\n");
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"DYŻUR WŁASNY", "IGNORED", "IGNORED", "IGNORED"}, 0);
    clickButton(kSendButton.x, kSendButton.y);
    run();
    // On the line Ż becomes 98 and Ł becomes 94. The blank third line of the file uses no number,
    // so "CZYNNA 24H" is numbered 3.
    const std::vector<Bytes> expected{
        frameBody(kSecondGroup, 1, "APTEKA CENTRALNA"),
        {kSecondGroup, 2, 'D', 'Y', 98, 'U', 'R', ' ', 'W', 94, 'A', 'S', 'N', 'Y'},
        frameBody(kSecondGroup, 3, "CZYNNA 24H")};
    EXPECT_EQ(framesTaken(link), expected);
}

TEST_F(SendOperations, SendDutyWithAnIncompleteDateSendsNothingButKeepsTheDuty) {
    for (const char* date : {"", "  . 3.2024", " 5.  .2024", " 5. 3."}) {
        SCOPED_TRACE(date);
        build(2);
        typeDate(date);
        setLines({"APTEKA NR 1", "APTEKA NR 2"}, 0);
        watchMessages();
        // The editor is built anew for each date, so the first-idle latch has to be opened again
        // too, or the later passes would have no picture to check.
        idleSeen = 0;
        messageShown.clear();
        display::SendDuty(*editor);
        EXPECT_TRUE(link.frames.empty());
        EXPECT_TRUE(link.lockRequests.empty()) << "the port is not even locked";
        EXPECT_EQ(CurrentDuty.Line1.text(), "APTEKA NR 1");
        EXPECT_EQ(CurrentDuty.Line2.text(), "APTEKA NR 2");
        EXPECT_EQ(CurrentDuty.date(), roster::ParseDutyDate(date));
        run();
        EXPECT_FALSE(messageSays("Błąd"));
        // Takes the editor off the desktop and destroys it, so that the next build(2) does not add
        // a second one beside it.
        app.deskTop->remove(editor).reset();
    }
}

TEST_F(SendOperations, SendDutyIsTheEditorsOwnCommand) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"APTEKA NR 1"}, 0);
    // The new window takes the selection from the editor, so the first command reaches a window
    // that does not send.
    app.insertWindow(std::make_unique<tv::Window>(tv::Rect(0, 0, 26, 10), "KALENDARZ", 0));
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendDuty));
    run();
    EXPECT_TRUE(link.frames.empty()) << "nothing while another window is selected";
    editor->select();
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendDuty));
    run();
    EXPECT_EQ(framesTaken(link).size(), 1u);
}

TEST_F(SendOperations, UsesThePortOfTheSettings) {
    // The setting counts from 0, so 1 selects com2; the first test, which leaves it alone, locks
    // com1.
    DutyApp.ComPort = 1;
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"A", "B"}, 0);
    display::SendDuty(*editor);
    ASSERT_EQ(link.frames.size(), 2u);
    EXPECT_EQ(link.frames[0].device, "/fake/com2");
    EXPECT_EQ(link.frames[1].device, "/fake/com2");
    EXPECT_EQ(link.lockRequests, (std::vector<std::string>{"/fake/com2"}));
}

// Which frames the port refuses, and whether the user is told.
struct PortErrorCase {
    const char* what;
    std::vector<std::string> lines;
    // Its length is also the number of frames and pauses expected.
    std::vector<bool> accepted;  // by attempt
    bool told;
};

void PrintTo(const PortErrorCase& c, std::ostream* os) {
    *os << c.what;
}

class PortError : public SendOperations, public testing::WithParamInterface<PortErrorCase> {};

TEST_P(PortError, OnlyTheLastFrameDecidesTheMessage) {
    const PortErrorCase& c = GetParam();
    build(2);
    typeDate(" 5. 3.2024");
    setLines(c.lines, 0);
    // The answer depends on the frame alone, so a refused frame fails at its first byte. The
    // bounds check refuses an attempt beyond the list, which the frame count below then reports.
    link.accepts = [&](std::size_t i, std::size_t) { return i < c.accepted.size() && c.accepted[i]; };
    watchMessages();
    clickButton(kSendButton.x, kSendButton.y);
    run();
    EXPECT_EQ(link.frames.size(), c.accepted.size()) << "a failed frame does not stop the others";
    EXPECT_EQ(clock.deadlines.size(), c.accepted.size()) << "each attempt has its pause";
    // Follows the last attempt: {true, false} brings the message and {false, true} does not,
    // though both contain one failure.
    EXPECT_EQ(messageSays("Błędne ustawienie portu COM"), c.told) << messageShown;
    if (c.told) {
        EXPECT_TRUE(messageSays("Błąd"));
        EXPECT_TRUE(messageSays("OK"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortError,
    testing::Values(
        PortErrorCase{"every frame fails", {"A", "B", "C", "D"}, {false, false, false, false}, true},
        PortErrorCase{"only the last fails", {"A", "B"}, {true, false}, true},
        PortErrorCase{"an earlier failure followed by a success", {"A", "B"}, {false, true}, false},
        PortErrorCase{"all taken", {"A", "B", "C"}, {true, true, true}, false},
        PortErrorCase{"nothing to send", {"", "", "", ""}, {}, false}));

TEST_F(SendOperations, APortHeldByAnotherProgramIsReportedAndNothingIsSent) {
    build(2);
    typeDate(" 5. 3.2024");
    setLines({"A"}, 0);
    // With this text set the lock is refused, and the message box has to carry the text with its
    // PID in place of the general one about the port setting.
    link.busyText = cp("Port COM jest zajęty przez inny program (PID 4321)");
    watchMessages();
    clickButton(kSendButton.x, kSendButton.y);
    run();
    EXPECT_TRUE(link.frames.empty());
    EXPECT_TRUE(messageSays("zajęty przez inny")) << messageShown;
    EXPECT_TRUE(messageSays("4321")) << messageShown;
    EXPECT_FALSE(messageSays("Błędne ustawienie")) << messageShown;
}

TEST_F(SendOperations, SendTextSendsTheTypedLinesInCapitals) {
    build(2);
    setLines({"APTEKA NR 9"}, 0);
    clickButton(kSendTextButton.x, kSendTextButton.y);
    term.pushText("apteka nr 1");
    term.pushKeys({tv::kbTab});
    term.pushText("żółć");
    // Two Tabs pass over the third field, so "x" lands in the fourth and still goes out as number
    // 3.
    term.pushKeys({tv::kbTab, tv::kbTab});
    term.pushText("x");
    term.pushKey(tv::kbEnter);
    run();
    // The dialog's text is turned into capitals before encoding, unlike the editor's: żółć goes
    // out as ŻÓŁĆ, with the same 98 for Ż and 94 for Ł as in the own duty text.
    const std::vector<Bytes> expected{frameBody(kFirstGroup, 1, "APTEKA NR 1"),
                                      {kFirstGroup, 2, 98, 96, 94, 92},
                                      frameBody(kFirstGroup, 3, "X")};
    EXPECT_EQ(framesTaken(link), expected);
    EXPECT_EQ(lines()[0], "APTEKA NR 9") << "the editor keeps its duty";
}

TEST_F(SendOperations, TheSendTextDialogLooksAsItShould) {
    build(2);
    std::vector<bool> inputColours;
    term.setIdleHook([this, &inputColours] {
        if (idleSeen++ != 0) return;
        messageShown = term.text(tv::Rect(13, 7, 64, 21));
        // Screen rows 12 to 15 are the dialog's rows 1 to 4 of input, its top being at row 7.
        // Columns 17 and 58 are the two ends of a field: 58 - 17 + 1 = 42 cells.
        for (int y = 12; y < 16; ++y)
            inputColours.push_back(term.attr(17, y) == 0x1F && term.attr(58, y) == 0x1F);
    });
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendText));  // Alt-T from the status line
    run();
    const std::string expected =
        "╔═[■]════════════ Wysłanie tekstu ════════════════╗\n"
        "║                                                 ║\n"
        "║   Wpisz tekst do wysłania                       ║\n"
        "║   TAB - następna linia                          ║\n"
        "║                                                 ║\n"
        "║ 1                                               ║\n"
        "║ 2                                               ║\n"
        "║ 3                                               ║\n"
        "║ 4                                               ║\n"
        "║                                                 ║\n"
        "║    Wyślij ▄     Anuluj ▄                        ║\n"
        "║   ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀                        ║\n"
        "║                                                 ║\n"
        "╚═════════════════════════════════════════════════╝";
    EXPECT_EQ(messageShown, expected);
    EXPECT_EQ(inputColours, (std::vector<bool>{true, true, true, true})) << "four input lines, 42 cells each";
}

TEST_F(SendOperations, CancellingTheTextSendsNothing) {
    build(2);
    for (bool byEsc : {true, false}) {
        clickButton(kSendTextButton.x, kSendTextButton.y);
        term.pushText("apteka");
        // The click goes to screen (33, 17). With the dialog's corner at (13, 7) that is column 20
        // of its row 10, inside the word "Anuluj".
        if (byEsc)
            term.pushKey(tv::kbEsc);
        else
            term.click(13 + 16 + 4, 7 + 10);  // "Anuluj"
        term.pushKey(tv::kbEnter);            // would send, were the dialog still open
        run();
        EXPECT_TRUE(link.frames.empty()) << (byEsc ? "Esc" : "Anuluj");
        EXPECT_TRUE(link.lockRequests.empty());
    }
}

TEST_F(SendOperations, FourEmptyTextLinesSendNothingAndSayNothing) {
    build(2);
    watchMessages();
    clickButton(kSendTextButton.x, kSendTextButton.y);
    term.pushKey(tv::kbEnter);
    run();
    EXPECT_TRUE(link.frames.empty());
    EXPECT_TRUE(clock.deadlines.empty());
    EXPECT_FALSE(onScreen("Trwa wysyłanie"));
    EXPECT_FALSE(messageSays("Błąd")) << messageShown;
}

TEST_F(SendOperations, SendOwnDutySendsTheWholeFileLines) {
    const std::string sixty = "APTEKA CENTRALNA NA ROGU ULICY DLUGIEJ I KROTKIEJ W CENTRUM1";
    ASSERT_EQ(sixty.size(), 60u);
    // The file has five lines, of which the first four are used. The two empty ones count towards
    // the four but take no frame number, so the fifth line stays out though only two frames go.
    writeOwnDuty("\r\n" + sixty + "\r\n\r\nTEL 123\r\nNOT A FIFTH LINE\r\n");
    build(2);
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendOwnDuty));
    run();
    EXPECT_EQ(framesTaken(link),
              (std::vector<Bytes>{frameBody(kSecondGroup, 1, sixty), frameBody(kSecondGroup, 2, "TEL 123")}))
        << "lines longer than 40 go out whole; the empty ones use no number";
}

// A missing file counts as having no own duty text, unlike one that exists and fails to read,
// which brings a message in the next test.
TEST_F(SendOperations, SendOwnDutyWithoutAFileSendsNothingAndSaysNothing) {
    build(2);
    watchMessages();
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendOwnDuty));
    run();
    EXPECT_TRUE(link.frames.empty());
    EXPECT_FALSE(messageSays("Błąd")) << messageShown;
}

TEST_F(SendOperations, AnOwnDutyFileThatCannotBeReadIsReportedAndNothingIsSent) {
    writeOwnDuty("APTEKA\r\n");
    sys::fileFaults().readErrno = EIO;
    build(2);
    watchMessages();
    term.pushEvent(tv::Event::command(tv::evCommand, cmSendOwnDuty));
    run();
    EXPECT_TRUE(link.frames.empty());
    EXPECT_TRUE(messageSays("wlasne.apt")) << messageShown;
    EXPECT_TRUE(messageSays("Błąd")) << messageShown;
}

TEST_F(SendOperations, TheMarkerWithAnUnreadableFileSendsNothing) {
    writeOwnDuty("APTEKA\r\n");
    sys::fileFaults().readErrno = EIO;
    build(2);
    typeDate(" 5. 3.2024");
    // The second line holds a sendable name, so a fallback from the failed file to the editor's
    // text would show as a frame.
    setLines({"DYŻUR WŁASNY", "APTEKA NR 1"}, 0);
    watchMessages();
    clickButton(kSendButton.x, kSendButton.y);
    run();
    EXPECT_TRUE(link.frames.empty()) << "neither the file nor the editor's other lines";
    EXPECT_TRUE(messageSays("wlasne.apt")) << messageShown;
}

}  // namespace

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The WYŚLIJ button with COM1 behind a serial device server: ser2net in front of a pseudo-terminal.
class SendOverTheNetwork : public SendOperations {
  protected:
    SendOverTheNetwork() {
        sys::setPortMaker(nullptr);
        // The relative name and dir.path() + "/lock" have to mean one directory, so the test must
        // already be running inside its temporary directory.
        std::filesystem::create_directory("lock");
        sys::setLockDirectories({dir.path() + "/lock"});
    }
    ~SendOverTheNetwork() override { sys::resetLockDirectories(); }
    void send() {
        build(2);
        typeDate(" 5. 3.2024");
        setLines({"APTEKA NR 5", "", "Apteka 2"}, 0);
        watchMessages();
        clickButton(kSendButton.x, kSendButton.y);
        run();
    }
};

TEST_F(SendOverTheNetwork, TheButtonPutsTheSameBytesOnTheLineAsALocalPort) {
    if (!testing_support::Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed";
    testing_support::Pty pty;
    testing_support::Ser2net ser2net(pty.path(), true);
    ASSERT_TRUE(ser2net.listening());
    const std::vector<Bytes> frames = {display::EncodeFrame(1, "APTEKA NR 5"),
                                       display::EncodeFrame(2, "Apteka 2")};
    // The board reads each frame while the sending pauses after it, and the line is as set then.
    Bytes received;
    std::vector<termios> during;
    clock.onSleep = [&] {
        // The number of settings recorded so far tells which frame was just sent: none means
        // frames[0], one means frames[1]. After both, nothing more is asked for.
        const std::size_t want = during.size() < frames.size() ? frames[during.size()].size() : 0;
        const Bytes got = pty.read(want);
        received.insert(received.end(), got.begin(), got.end());
        termios t{};
        if (tcgetattr(pty.slave(), &t) == 0) during.push_back(t);
    };
    sys::setSerialDevice(0, "rfc2217://127.0.0.1:" + std::to_string(ser2net.port()));
    send();
    EXPECT_EQ(received, joined({frames[0], frames[1]})) << "the bytes a local port gets";
    EXPECT_FALSE(messageSays("Błędne ustawienie portu COM")) << messageShown;
    ASSERT_EQ(during.size(), 2u);
    for (const termios& t : during) {
        EXPECT_EQ(cfgetospeed(&t), B600);
        // CSIZE covers several bits, so the field is compared as a whole; CS8 is eight data bits.
        // PARODD selects odd parity, and a clear CSTOPB means one stop bit.
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_TRUE(t.c_cflag & PARODD);
        EXPECT_FALSE(t.c_cflag & CSTOPB);
    }
}

TEST_F(SendOverTheNetwork, ABoardNobodyAnswersForIsAWrongPortSetting) {
    // A port the system gave and took back: nothing listens there.
    std::uint16_t port = 0;
    {
        testing_support::LoopbackServer gone(testing_support::LoopbackServer::readAll);
        port = gone.port();
    }
    sys::setSerialDevice(0, "rfc2217://127.0.0.1:" + std::to_string(port));
    send();
    EXPECT_TRUE(messageSays("Błędne ustawienie portu COM")) << messageShown;
    EXPECT_TRUE(messageSays("odrzucone")) << messageShown;
    EXPECT_TRUE(clock.deadlines.empty()) << "the sending ends at once, without a pause for each frame";
}

TEST_F(SendOverTheNetwork, AMalformedAddressIsRefusedAtOnceSayingWhatIsWrong) {
    sys::setSerialDevice(0, "tcp://tablica:65536");
    send();
    EXPECT_TRUE(messageSays("Błędne ustawienie portu COM")) << messageShown;
    EXPECT_TRUE(messageSays("65535")) << messageShown;
    EXPECT_TRUE(clock.deadlines.empty());
}
