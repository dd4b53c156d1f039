// dyzury-tablica: a display-board simulator. It reads the board's frames from a serial device or from a
// pseudo-terminal of its own and shows the two groups of lines as the board would hold them.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/frame_decoder.h"
#include "board/network_input.h"
#include "shared/program_version.h"
#include "sys/port/tty_port.h"
#include "sys/result.h"
#include "text/cp852.h"
#include "text/message_line.h"

namespace {

constexpr const char* kUsage =
    "Użycie: dyzury-tablica [OPCJE] [URZĄDZENIE]\n"
    "Symulator tablicy dyżurów: odbiera ramki z portu szeregowego i pokazuje tablicę.\n"
    "\n"
    "Bez URZĄDZENIA tworzy pseudoterminal i wypisuje jego ścieżkę; wpisz ją w apteka.ini\n"
    "jako COM1=/dev/pts/N (albo COM2=...).\n"
    "\n"
    "  --tcp PORT     udawaj serwer portów w sieci: słuchaj na 127.0.0.1:PORT i przyjmuj\n"
    "                 bajty wprost (COM1=tcp://127.0.0.1:PORT); PORT 0: wolny port\n"
    "  --rfc2217 PORT jak --tcp, ale z ustawianiem portu przez Telnet, RFC 2217\n"
    "                 (COM1=rfc2217://127.0.0.1:PORT)\n"
    "  --raz          zakończ po pierwszej ramce\n"
    "  --ramki N      zakończ po N ramkach\n"
    "  --log PLIK     dopisuj każdą ramkę i każdy błędny bajt do PLIKU\n"
    "  -h, --help     ten opis\n"
    "  --version      wersja programu\n"
    "  --             koniec opcji (urządzenie może się wtedy zaczynać od -)\n"
    "\n"
    "Kod wyjścia: 0 zakończono, 1 nie można otworzyć lub odczytać portu albo pliku\n"
    "dziennika albo słuchać na porcie sieci, 2 błędne opcje.\n";

// The number of recent log lines kept under the board; older ones drop off the screen.
constexpr std::size_t kLogShown = 12;
// How long to wait for bytes before the line counts as quiet and stray bytes are reported.
constexpr int kQuietMs = 300;

struct Options {
    std::string device;
    bool network = false;
    board::NetworkInput::Mode mode = board::NetworkInput::Mode::Tcp;
    long listenPort = 0;
    long frames = 0;  // 0: run until interrupted
    std::string logFile;
    bool help = false;
    bool version = false;
};

constexpr const char* kProgramName = "dyzury-tablica";

// One line on standard error, as every program of the package says what went wrong.
void complain(const std::string& what) {
    std::cerr << kProgramName << ": " << text::afterProgramName(what) << "\n";
}

// A whole number from min to max, or none.
std::optional<long> wholeNumber(std::string_view text, long min, long max) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// What the command line asks for; the reason (UTF-8, one line) when it is wrong.
std::optional<std::string> parseArgs(const std::vector<std::string>& args, Options& opt) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            if (a.empty()) return "pusta nazwa urządzenia";
            if (!opt.device.empty())
                return "zbędny argument: " + a + " (urządzenie już podano: " + opt.device + ")";
            opt.device = a;
            continue;
        }
        const bool takesValue = a == "--ramki" || a == "--tcp" || a == "--rfc2217" || a == "--log";
        if (takesValue && i + 1 >= args.size()) return a + " wymaga wartości";
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            opt.help = true;
        } else if (a == "--version") {
            opt.version = true;
        } else if (a == "--raz") {
            opt.frames = 1;
        } else if (a == "--ramki") {
            const auto n = wholeNumber(args[++i], 1, LONG_MAX);
            if (!n) return "--ramki przyjmuje liczbę ramek od 1, nie " + args[i];
            opt.frames = *n;
        } else if (a == "--tcp" || a == "--rfc2217") {
            if (opt.network) return "--tcp i --rfc2217 podano razem albo więcej niż raz";
            opt.network = true;
            opt.mode = a == "--tcp" ? board::NetworkInput::Mode::Tcp : board::NetworkInput::Mode::Rfc2217;
            const auto port = wholeNumber(args[++i], 0, 65535);
            if (!port) return a + " przyjmuje numer portu od 0 do 65535, nie " + args[i];
            opt.listenPort = *port;
        } else if (a == "--log") {
            opt.logFile = args[++i];
            if (opt.logFile.empty()) return "--log wymaga nazwy pliku";
        } else {
            return "nieznana opcja: " + a;
        }
    }
    if (opt.network && !opt.device.empty())
        return "urządzenie " + opt.device + " i --tcp/--rfc2217 wykluczają się";
    return std::nullopt;
}

// Returns 0 or the errno of the call that failed. The current settings are read first, so
// makeLineSettings works on what the device already has.
int configure(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return errno;
    sys::makeLineSettings(t);
    if (tcsetattr(fd, TCSANOW, &t) != 0) return errno;
    return 0;
}

// Error reasons are in code page 852, while the terminal gets UTF-8.
std::string polish(const sys::Error& e) {
    return text::cp852ToUtf8(e.reason);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

class Screen {
  public:
    // Whether standard output is a terminal is asked once; it decides if draw() may send escape
    // sequences.
    explicit Screen(std::string port) : port_(std::move(port)), ansi_(::isatty(STDOUT_FILENO) != 0) {}

    void log(const std::string& line) {
        log_.push_back(line);
        if (log_.size() > kLogShown) log_.pop_front();
    }

    void draw(const board::Board& b) const {
        std::string out;
        // Moves the cursor home and clears the screen, so each picture replaces the last. In a
        // file or a pipe the pictures follow one another instead, with a blank line between.
        if (ansi_) out += "\x1b[H\x1b[2J";
        out += "Tablica na porcie " + port_ + "\n";
        for (const auto& row : board::renderBoard(b)) out += row + "\n";
        for (const auto& line : log_) out += line + "\n";
        if (!ansi_) out += "\n";
        // The picture is written in one piece and flushed, since it has no other way of showing up
        // before the next one when the output is buffered.
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

  private:
    std::string port_;
    bool ansi_;
    std::deque<std::string> log_;
};

// Where the frames come from: a listener on the network, a serial device, or a pseudo-terminal of our own.
struct Input {
    int fd = -1;
    int ownSlave = -1;  // our own descriptor on the pseudo-terminal's slave
    std::string port;
    std::unique_ptr<board::NetworkInput> network;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (ownSlave >= 0) ::close(ownSlave);
        if (fd >= 0) ::close(fd);
    }
};

// Each opener says on standard error why it failed.
bool listenOnNetwork(const Options& opt, Input& in) {
    in.network = std::make_unique<board::NetworkInput>(opt.mode);
    if (sys::Status s = in.network->listen(static_cast<std::uint16_t>(opt.listenPort)); !s) {
        complain("nie można słuchać na 127.0.0.1:" + std::to_string(opt.listenPort) + ": " +
                 polish(s.error()));
        return false;
    }
    in.port = in.network->address();
    std::cout << "Port tablicy: " << in.port << " — wpisz w apteka.ini: COM1=" << in.port << std::endl;
    return true;
}

bool openDevice(const Options& opt, Input& in) {
    in.port = opt.device;
    in.fd = ::open(opt.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENODEV || code == ENXIO)
            complain("nie ma takiego urządzenia: " + opt.device);
        else
            complain("nie można otworzyć " + opt.device + ": " + polish(sys::errorFromErrno(code)));
        return false;
    }
    if (int code = configure(in.fd)) {
        complain("nie można ustawić " + opt.device + ": " + polish(sys::errorFromErrno(code)));
        return false;
    }
    return true;
}

bool openOwnPseudoTerminal(Input& in) {
    in.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0 || ::grantpt(in.fd) != 0 || ::unlockpt(in.fd) != 0 || ::ptsname(in.fd) == nullptr) {
        complain("nie można utworzyć pseudoterminala: " + polish(sys::errorFromErrno(errno)));
        return false;
    }
    in.port = ::ptsname(in.fd);
    // Our own descriptor on the slave keeps the master readable while the program has the port closed.
    in.ownSlave = ::open(in.port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (in.ownSlave < 0 || configure(in.ownSlave) != 0) {
        complain("nie można otworzyć " + in.port + ": " + polish(sys::errorFromErrno(errno)));
        return false;
    }
    std::cout << "Port tablicy: " << in.port << " — wpisz w apteka.ini: COM1=" << in.port << std::endl;
    return true;
}

bool openInput(const Options& opt, Input& in) {
    if (opt.network) return listenOnNetwork(opt, in);
    if (!opt.device.empty()) return openDevice(opt, in);
    return openOwnPseudoTerminal(in);
}

// The board as the frames leave it, on the screen and in the log file.
class Simulator {
  public:
    // Keeps a reference to the log stream, which therefore has to outlive the simulator.
    Simulator(const std::string& port, std::ofstream& logFile) : screen_(port), logFile_(logFile) {}

    Screen& screen() { return screen_; }
    void draw() const { screen_.draw(shown_); }
    long frames() const { return frames_; }

    // Handles one batch of events: each goes to the board if it is a frame, then to the screen's
    // log and the log file. The screen is drawn once per batch, and not at all for an empty one.
    void handle(const std::vector<board::DecoderEvent>& events) {
        for (const auto& e : events) {
            std::string line = timestamp() + " " + board::describe(e);
            if (e.kind == board::DecoderEvent::Kind::Frame) {
                // Counted before the board accepts it, so a frame for a line outside the board
                // still counts towards --ramki.
                ++frames_;
                if (!shown_.show(e.frame)) line += " — linia poza tablicą";
            }
            screen_.log(line);
            // Flushed line by line, so the file holds the events up to the last one even when the
            // program is interrupted.
            if (logFile_) logFile_ << line << std::endl;
        }
        if (!events.empty()) draw();
    }
    void feed(std::span<const std::uint8_t> bytes) { handle(decoder_.feed(bytes)); }
    // A quiet line ends the frame being read.
    void quiet() { handle(decoder_.flush()); }

  private:
    board::FrameDecoder decoder_;
    board::Board shown_;
    Screen screen_;
    std::ofstream& logFile_;
    long frames_ = 0;
};

bool enoughFrames(const Options& opt, const Simulator& sim) {
    // 0 means no limit. One read can bring several frames, so the count may pass the number asked
    // for, hence >= and not ==.
    return opt.frames != 0 && sim.frames() >= opt.frames;
}

// Reads until enough frames came or the connection failed; the exit code.
int readNetwork(const Options& opt, board::NetworkInput& network, Simulator& sim) {
    std::string settingsShown;
    while (!enoughFrames(opt, sim)) {
        auto bytes = network.read(kQuietMs);
        if (!bytes) {
            complain("błąd odczytu portu: " + polish(bytes.error()));
            return 1;
        }
        if (network.lineSettings() != settingsShown) {
            settingsShown = network.lineSettings();
            sim.screen().log(timestamp() + " ustawienie portu: " + settingsShown);
            sim.draw();
        }
        if (bytes->empty())
            sim.quiet();
        else
            sim.feed(*bytes);
    }
    return 0;
}

// Reads until enough frames came or the device ended; the exit code.
int readDevice(const Options& opt, int fd, Simulator& sim) {
    while (!enoughFrames(opt, sim)) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, kQuietMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            sim.quiet();
            continue;
        }
        std::uint8_t buf[256];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            complain("błąd odczytu portu: " + polish(sys::errorFromErrno(errno)));
            return 1;
        }
        if (n == 0) break;
        sim.feed(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (const auto wrong = parseArgs({argv + 1, argv + argc}, opt)) {
        complain(*wrong + " (zob. dyzury-tablica --help)");
        return 2;
    }
    if (opt.help) {
        std::cout << kUsage;
        return 0;
    }
    if (opt.version) {
        std::cout << shared::versionText(kProgramName);
        return 0;
    }
    Input in;
    if (!openInput(opt, in)) return 1;

    std::ofstream logFile;
    if (!opt.logFile.empty()) {
        logFile.open(opt.logFile, std::ios::app);
        if (!logFile) {
            complain("nie można otworzyć pliku " + opt.logFile);
            return 1;
        }
    }

    Simulator sim(in.port, logFile);
    if (opt.device.empty())
        sim.screen().log("Port tablicy: " + in.port + " — wpisz w apteka.ini: COM1=" + in.port);
    sim.draw();
    const int code = in.network ? readNetwork(opt, *in.network, sim) : readDevice(opt, in.fd, sim);
    if (code != 0) return code;
    sim.quiet();
    return 0;
}
