// dyzury-wyslij: sends the duty in force to the display board with nobody at the keyboard (cron, systemd).

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "sender/exit_codes.h"
#include "sender/options.h"
#include "sender/privileges.h"
#include "sender/run_sender.h"
#include "text/quoted.h"

int main(int argc, char** argv) {
    // Whatever goes wrong ends with a documented code and one line, never an abort: cron and the journal
    // see only the code and the line.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return sender::runSender(args, std::cout, std::cerr, [](const sender::Options& options) {
            return sender::becomeOwnerOfDataFolder(options.dataDir);
        });
    } catch (const std::bad_alloc&) {
        std::cerr << sender::kProgramName << ": za mało pamięci\n";
    } catch (const std::exception& e) {
        std::cerr << sender::kProgramName << ": nieoczekiwany błąd: " << text::quoted(e.what()) << "\n";
    } catch (...) {
        std::cerr << sender::kProgramName << ": nieoczekiwany błąd\n";
    }
    return sender::kExitFailure;
}
