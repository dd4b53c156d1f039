// What reaches the program from a network board's setting and from its server: the address in a COM1=
// line, and the Telnet bytes an RFC 2217 server sends back.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sys/port/com_port_control.h"
#include "sys/port/network_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    if (auto address = sys::parseNetworkAddress(text)) {
        FUZZ_CHECK(address->port != 0);
        FUZZ_CHECK(!address->host.empty());
        // The address written back is read as the same address.
        auto again = sys::parseNetworkAddress(address->text());
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again->host == address->host && again->port == address->port &&
                   again->scheme == address->scheme);
    } else {
        FUZZ_CHECK(!address.error().reason.empty());
    }

    // Fed whole and byte by byte, the server's bytes mean the same; the only answers are refusals.
    sys::ComPortControl whole;
    sys::ComPortControl bytewise;
    std::vector<std::uint8_t> repliesWhole;
    std::vector<std::uint8_t> repliesBytewise;
    whole.receive(std::span(data, size), repliesWhole);
    for (std::size_t i = 0; i < size; ++i) bytewise.receive(std::span(data + i, 1), repliesBytewise);
    FUZZ_CHECK(repliesWhole == repliesBytewise);
    FUZZ_CHECK(whole.comPortRefused() == bytewise.comPortRefused());
    FUZZ_CHECK(whole.settingsAnswered() == bytewise.settingsAnswered());
    FUZZ_CHECK(whole.refusedSetting() == bytewise.refusedSetting());
    FUZZ_CHECK(repliesWhole.size() % 3 == 0);
    for (std::size_t i = 0; i < repliesWhole.size(); i += 3) {
        FUZZ_CHECK(repliesWhole[i] == sys::telnet::kIac);
        FUZZ_CHECK(repliesWhole[i + 1] == sys::telnet::kWont || repliesWhole[i + 1] == sys::telnet::kDont);
    }
    return 0;
}
