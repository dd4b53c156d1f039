// dyzury-wyslij: sends the duty in force to the display board with nobody at the keyboard (cron, systemd).

#include <iostream>
#include <string>
#include <vector>

#include "sender/run_sender.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sender::runSender(args, std::cout, std::cerr);
}
