#include "sys/port/network_address.h"

#include <arpa/inet.h>

#include <cerrno>

#include "sys/ascii_case.h"
#include "text/cp852.h"
#include "text/trimmed.h"

namespace sys {

namespace {

using namespace text::literals;

constexpr std::string_view kSchemeMark = "://";
constexpr std::size_t kMaxHostName = 253;

// why is UTF-8, as written here; the setting is code page 852, as the settings file has it.
Error malformed(std::string_view setting, std::string_view why) {
    return Error{
        EINVAL, std::string("błędny adres portu "_cp) + std::string(setting) + ": " + text::utf8ToCp852(why)};
}

// The ranges are spelt out so that the locale has no say; letters outside ASCII are refused.
bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

}  // namespace

// A colon in the host marks IPv6, and the brackets keep its colons apart from the port's: host ::1
// with port 4001 gives [::1]:4001.
std::string NetworkAddress::hostAndPort() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string NetworkAddress::text() const {
    return std::string(scheme == NetworkScheme::Rfc2217 ? "rfc2217" : "tcp") + "://" + hostAndPort();
}

bool isNetworkSetting(std::string_view setting) {
    return text::trimmed(setting).find(kSchemeMark) != std::string_view::npos;
}

Result<NetworkAddress> parseNetworkAddress(std::string_view untrimmed) {
    const std::string_view setting = text::trimmed(untrimmed);
    const auto mark = setting.find(kSchemeMark);
    if (mark == std::string_view::npos) return malformed(setting, "brak tcp:// albo rfc2217://");
    NetworkAddress address;
    const std::string scheme = lowerCase(setting.substr(0, mark));
    if (scheme == "tcp")
        address.scheme = NetworkScheme::Tcp;
    else if (scheme == "rfc2217")
        address.scheme = NetworkScheme::Rfc2217;
    else
        return malformed(setting, "nieznany rodzaj portu (tylko tcp:// i rfc2217://)");

    std::string_view rest = setting.substr(mark + kSchemeMark.size());
    if (rest.find_first_of(" \t") != std::string_view::npos) return malformed(setting, "spacja w adresie");
    std::string_view host;
    std::string_view port;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return malformed(setting, "brak ] po adresie IPv6");
        host = rest.substr(1, close - 1);
        in6_addr ignored{};
        if (::inet_pton(AF_INET6, std::string(host).c_str(), &ignored) != 1)
            return malformed(setting, "błędny adres IPv6");
        rest = rest.substr(close + 1);
        if (!rest.starts_with(':')) return malformed(setting, "brak numeru portu");
        port = rest.substr(1);
    } else {
        const auto colon = rest.rfind(':');
        if (colon == std::string_view::npos) return malformed(setting, "brak numeru portu");
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.find(':') != std::string_view::npos)
            return malformed(setting, "adres IPv6 trzeba ująć w nawiasy [ ]");
        if (host.empty() || host.size() > kMaxHostName) return malformed(setting, "brak nazwy komputera");
        for (char c : host)
            if (!nameCharacter(c)) return malformed(setting, "niedozwolony znak w nazwie komputera");
    }
    if (port.empty()) return malformed(setting, "brak numeru portu");
    unsigned long number = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return malformed(setting, "numer portu to nie liczba");
        number = number * 10 + static_cast<unsigned long>(c - '0');
        if (number > 65535) return malformed(setting, "numer portu większy niż 65535");
    }
    if (number == 0) return malformed(setting, "numer portu 0");
    address.host = lowerCase(host);
    address.port = static_cast<std::uint16_t>(number);
    return address;
}

}  // namespace sys
