#include "sys/port/com_port_control.h"

#include "text/cp852.h"

namespace sys {

using namespace telnet;

namespace {

// Longest subnegotiation kept; anything longer is nothing the client asked for.
constexpr std::size_t kMaxSubnegotiation = 64;

void sub(std::vector<std::uint8_t>& out, std::uint8_t command, std::span<const std::uint8_t> value) {
    // A false -Wstringop-overflow of GCC 12 at -O3 inside std::vector's insert; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    out.insert(out.end(), {kIac, kSb, kComPortOption, command});
#pragma GCC diagnostic pop
    for (std::uint8_t b : value) ComPortControl::appendData(b, out);
    out.insert(out.end(), {kIac, kSe});
}

struct Setting {
    std::uint8_t command;
    std::uint32_t wanted;
    const char* name;
};
constexpr Setting kSettings[] = {
    {kSetBaudRate, kBoardBaudRate, "prędkość"},
    {kSetDataSize, kBoardDataSize, "liczba bitów danych"},
    {kSetParity, kParityOdd, "parzystość"},
    {kSetStopSize, kOneStopBit, "liczba bitów stopu"},
};

}  // namespace

std::vector<std::uint8_t> ComPortControl::greeting() {
    return {kIac, kWill, kComPortOption, kIac, kWill, kBinary, kIac, kDo, kBinary};
}

std::vector<std::uint8_t> ComPortControl::settingsRequest() {
    std::vector<std::uint8_t> out;
    const std::uint8_t baud[] = {
        static_cast<std::uint8_t>(kBoardBaudRate >> 24), static_cast<std::uint8_t>(kBoardBaudRate >> 16),
        static_cast<std::uint8_t>(kBoardBaudRate >> 8), static_cast<std::uint8_t>(kBoardBaudRate)};
    sub(out, kSetBaudRate, baud);
    sub(out, kSetDataSize, std::span<const std::uint8_t>(&kBoardDataSize, 1));
    sub(out, kSetParity, std::span<const std::uint8_t>(&kParityOdd, 1));
    sub(out, kSetStopSize, std::span<const std::uint8_t>(&kOneStopBit, 1));
    return out;
}

void ComPortControl::appendData(std::uint8_t byte, std::vector<std::uint8_t>& out) {
    out.push_back(byte);
    if (byte == kIac) out.push_back(kIac);
}

void ComPortControl::receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& replies) {
    for (std::uint8_t b : bytes) {
        switch (state_) {
            case State::Data:
                if (b == kIac) state_ = State::Iac;
                break;
            case State::Iac:
                if (b == kWill || b == kWont || b == kDo || b == kDont) {
                    verb_ = b;
                    state_ = State::Option;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::SubOption;
                } else {
                    // IAC IAC is a data byte; other commands (NOP, GA, ...) carry nothing for us.
                    state_ = State::Data;
                }
                break;
            case State::Option:
                option(verb_, b, replies);
                state_ = State::Data;
                break;
            case State::SubOption:
                sub_.push_back(b);
                state_ = State::SubData;
                break;
            case State::SubData:
                if (b == kIac)
                    state_ = State::SubIac;
                else if (sub_.size() < kMaxSubnegotiation)
                    sub_.push_back(b);
                break;
            case State::SubIac:
                if (b == kSe) {
                    subnegotiation();
                    state_ = State::Data;
                } else {
                    if (sub_.size() < kMaxSubnegotiation) sub_.push_back(b);
                    state_ = State::SubData;
                }
                break;
        }
    }
}

void ComPortControl::option(std::uint8_t verb, std::uint8_t code, std::vector<std::uint8_t>& replies) {
    // The options the greeting offered or asked for: the server's answer needs no reply.
    const bool ours = code == kComPortOption || code == kBinary;
    if (verb == kDo) {
        if (!ours) replies.insert(replies.end(), {kIac, kWont, code});
    } else if (verb == kWill) {
        if (code != kBinary) replies.insert(replies.end(), {kIac, kDont, code});
    } else if (verb == kDont && code == kComPortOption) {
        comPortRefused_ = true;
    }
    // WONT and other DONTs: the option stays off, as we have it.
}

void ComPortControl::subnegotiation() {
    if (sub_.size() < 2 || sub_[0] != kComPortOption) return;
    const std::uint8_t command = sub_[1];
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        if (command != kSettings[i].command + kServerReplyOffset) continue;
        std::uint32_t value = 0;
        for (std::size_t k = 2; k < sub_.size(); ++k) value = (value << 8) | sub_[k];
        if (sub_.size() > 2) answers_[i] = value;
    }
}

bool ComPortControl::settingsAnswered() const {
    for (const auto& a : answers_)
        if (!a) return false;
    return true;
}

std::optional<std::string> ComPortControl::refusedSetting() const {
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        if (!answers_[i] || *answers_[i] == kSettings[i].wanted) continue;
        return text::utf8ToCp852(kSettings[i].name) + " " + std::to_string(*answers_[i]) + " zamiast " +
               std::to_string(kSettings[i].wanted);
    }
    return std::nullopt;
}

}  // namespace sys
