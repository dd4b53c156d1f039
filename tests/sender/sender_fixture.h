#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "roster/duty_record.h"

namespace sender_test {

// One roster record as the program stores it; lines are code page 852.
inline std::string record(int day, int month, int year, std::array<std::string_view, 4> lines = {}) {
    roster::DutyRecord r;
    r.setDate({day, month, year});
    for (std::size_t i = 0; i < lines.size(); ++i) r.line(i).setText(lines[i]);
    const roster::RecordBytes bytes = roster::encodeRecord(r);
    return std::string(bytes.data(), bytes.size());
}

// A settings file as the program writes it, with the devices of both ports.
inline std::string settings(char port = '1', std::string_view com1 = "com1", std::string_view com2 = "com2") {
    return std::string("Port COM=") + port + "\r\nTryb=2\r\nCOM1=" + std::string(com1) +
           "\r\nCOM2=" + std::string(com2) + "\r\n";
}

// Every file under a directory with its bytes, to show that a run changed nothing.
inline std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_directory()) {
            files[entry.path().string() + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

}  // namespace sender_test
