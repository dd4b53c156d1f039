/*
 * Defines the program-wide state and two separate message lists, which grow through the report
 * functions and are handed out by reference until cleared.
 */
#include "shared/program_state.h"

shared::DutyAppFields DutyApp;
std::uint8_t OperatingMode = 0;
shared::DutyRecord CurrentDuty;
bool FileEntryUsable = false;
std::uint8_t LineStatus = 0;

namespace shared {

bool NewDataFolder = false;

namespace {
// The list is built on first use, so a report made while another file's globals are being
// initialised already finds it.
std::vector<std::string>& errors() {
    static std::vector<std::string> list;
    return list;
}
std::vector<std::string>& notices() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void reportEndNotice(std::string message) {
    notices().push_back(std::move(message));
}
const std::vector<std::string>& endNotices() {
    return notices();
}
void clearEndNotices() {
    notices().clear();
}

void reportShutdownError(std::string message) {
    errors().push_back(std::move(message));
}
const std::vector<std::string>& shutdownErrors() {
    return errors();
}
void clearShutdownErrors() {
    errors().clear();
}

}  // namespace shared
