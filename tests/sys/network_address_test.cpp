#include "sys/port/network_address.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace {

TEST(NetworkAddress, ReadsTheSchemeHostAndPortOfASetting) {
    struct Case {
        const char* setting;
        sys::NetworkScheme scheme;
        const char* host;
        int port;
        const char* text;
    } cases[] = {
        {"tcp://192.168.1.20:4001", sys::NetworkScheme::Tcp, "192.168.1.20", 4001, "tcp://192.168.1.20:4001"},
        {"rfc2217://tablica:2217", sys::NetworkScheme::Rfc2217, "tablica", 2217, "rfc2217://tablica:2217"},
        {"RFC2217://Tablica.Apteka.LAN:1", sys::NetworkScheme::Rfc2217, "tablica.apteka.lan", 1,
         "rfc2217://tablica.apteka.lan:1"},
        {"tcp://[::1]:65535", sys::NetworkScheme::Tcp, "::1", 65535, "tcp://[::1]:65535"},
        {"rfc2217://[fe80::1%25eth0]:7000", sys::NetworkScheme::Rfc2217, "", 0, nullptr},
        {"tcp://[2001:db8::7]:23", sys::NetworkScheme::Tcp, "2001:db8::7", 23, "tcp://[2001:db8::7]:23"},
        // Blanks around the setting, as a hand-edited settings file may have them.
        {"  tcp://tablica:4001 \t", sys::NetworkScheme::Tcp, "tablica", 4001, "tcp://tablica:4001"},
        {"\trfc2217://[::1]:4001  ", sys::NetworkScheme::Rfc2217, "::1", 4001, "rfc2217://[::1]:4001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_TRUE(sys::isNetworkSetting(c.setting));
        auto a = sys::parseNetworkAddress(c.setting);
        if (!c.text) {
            EXPECT_FALSE(a.ok());
            continue;
        }
        ASSERT_TRUE(a.ok()) << text::cp852ToUtf8(a.error().reason);
        EXPECT_EQ(a->scheme, c.scheme);
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->text(), c.text);
    }
}

TEST(NetworkAddress, TellsWhatIsWrongWithAMalformedSetting) {
    struct Case {
        const char* setting;
        const char* why;  // part of the reason, UTF-8
    } cases[] = {
        {"tcp://tablica", "brak numeru portu"},
        {"tcp://tablica:", "brak numeru portu"},
        {"tcp://:4001", "brak nazwy komputera"},
        {"tcp://tablica:0", "numer portu 0"},
        {"tcp://tablica:65536", "większy niż 65535"},
        {"tcp://tablica:99999999999999999999", "większy niż 65535"},
        {"tcp://tablica:-1", "to nie liczba"},
        {"tcp://tablica:40a1", "to nie liczba"},
        {"tcp://tablica:4001/", "to nie liczba"},
        {"udp://tablica:4001", "nieznany rodzaj portu"},
        {"telnet://tablica:23", "nieznany rodzaj portu"},
        {"://tablica:23", "nieznany rodzaj portu"},
        {"tcp://tab lica:4001", "spacja"},
        {"tcp://tablica :4001", "spacja"},
        {"tcp://tablica: 4001", "spacja"},
        {"tcp://tablica:4611x", "to nie liczba"},
        {"tcp:// tablica:4001", "spacja"},
        {"tcp://tablica:\t4001", "spacja"},
        {"tcp://::1:4001", "w nawiasy"},
        {"tcp://[::1:4001", "brak ]"},
        {"tcp://[::1]4001", "brak numeru portu"},
        {"tcp://[nie-ipv6]:4001", "błędny adres IPv6"},
        {"tcp://tab;lica:4001", "niedozwolony znak"},
        {"tcp://user@tablica:4001", "niedozwolony znak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto a = sys::parseNetworkAddress(c.setting);
        ASSERT_FALSE(a.ok());
        const std::string reason = text::cp852ToUtf8(a.error().reason);
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        if (std::string_view(c.setting).find('\t') == std::string_view::npos) {
            EXPECT_NE(reason.find(c.setting), std::string::npos) << "the setting is named: " << reason;
        }
    }
}

TEST(NetworkAddress, DevicePathsAreNoNetworkSettings) {
    // The last entry has one slash after the colon, so a scheme name alone doesn't make a network
    // setting.
    for (const char* path : {"/dev/ttyUSB0", "/dev/pts/3", "com1", "", "tcp:/x:1"})
        EXPECT_FALSE(sys::isNetworkSetting(path)) << path;
}

}  // namespace
