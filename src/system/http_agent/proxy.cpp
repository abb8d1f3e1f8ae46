// Proxy addresses and the rules that decide which URLs go through one.
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "base/text.hpp"
#include "http_agent/text.hpp"
#include "platform/environment.hpp"

namespace http_agent {

// The view points into `url`, so the caller's string must outlive it. Letter case is kept, and an
// address such as "localhost:8080" has no "://" and gives none.
std::optional<std::string_view> url_scheme(std::string_view url) {
    auto at = url.find("://");
    if (at == std::string_view::npos) return std::nullopt;
    return url.substr(0, at);
}

std::string_view url_host(std::string_view url) {
    if (auto at = url.find("://"); at != std::string_view::npos) url.remove_prefix(at + 3);
    // The path is cut off before the search for '@', so an '@' in a path or query is not taken for
    // the end of user information.
    url = url.substr(0, url.find_first_of("/?#"));
    if (auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    // A last colon with no ']' after it starts a port. "[::1]:8080" becomes "[::1]", while the
    // colons inside a bare "[::1]" are left alone.
    if (auto colon = url.rfind(':'); colon != std::string_view::npos &&
                                     url.find(']', colon) == std::string_view::npos)
        url = url.substr(0, colon);
    return url;
}

std::string redact_proxy_url(std::string_view address) {
    std::string_view prefix, rest = address;
    if (auto at = address.find("://"); at != std::string_view::npos) {
        prefix = address.substr(0, at + 3);
        rest = address.substr(at + 3);
    }
    auto at = rest.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    return fmt::format("{}***@{}", prefix, rest.substr(at + 1));
}

std::string Proxy::address() const {
    std::string_view scheme = "http";
    switch (protocol) {
        case Protocol::Http: scheme = "http"; break;
        case Protocol::Socks4: scheme = "socks4"; break;
        case Protocol::Socks4a: scheme = "socks4a"; break;
        case Protocol::Socks5: scheme = remote_dns ? "socks5h" : "socks5"; break;
    }
    // `host` is stored without brackets, so a colon in it means an IPv6 literal. The brackets go
    // back on here to keep its colons apart from the port's.
    bool ipv6 = host.find(':') != std::string::npos;
    return fmt::format("{}://{}{}{}:{}", scheme, ipv6 ? "[" : "", host, ipv6 ? "]" : "", port);
}

namespace {

struct Scheme {
    std::string_view name;
    Proxy::Protocol protocol;
    bool remote_dns;
};
// "socks" is another spelling of "socks5", so `Proxy::address` writes it back as "socks5". Names
// are matched exactly, letter case included.
constexpr Scheme schemes[] = {
    {"http", Proxy::Protocol::Http, false},       {"socks4", Proxy::Protocol::Socks4, false},
    {"socks4a", Proxy::Protocol::Socks4a, false}, {"socks", Proxy::Protocol::Socks5, false},
    {"socks5", Proxy::Protocol::Socks5, false},   {"socks5h", Proxy::Protocol::Socks5, true},
};

// The grammar of a proxy address; the error says what is wrong with it.
base::Result<Proxy> parse_address(std::string_view text) {
    // Without a scheme the defaults of `Proxy` stand, so "host:8080" is an HTTP proxy.
    Proxy proxy;
    std::string_view rest = text;
    if (auto at = text.find("://"); at != std::string_view::npos) {
        auto name = text.substr(0, at);
        const Scheme* found = nullptr;
        for (const auto& s : schemes)
            if (s.name == name) found = &s;
        if (!found) return base::fail(fmt::format("unknown proxy scheme \"{}\"", name));
        proxy.protocol = found->protocol;
        proxy.remote_dns = found->remote_dns;
        rest = text.substr(at + 3);
    }
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (auto at = rest.rfind('@'); at != std::string_view::npos) {
        auto info = rest.substr(0, at);
        // The user name ends at the first colon, while the host starts after the last '@', so a
        // password may hold both characters: "u:p:q@h" gives user "u", password "p:q" and host
        // "h".
        auto colon = info.find(':');
        if (colon == std::string_view::npos)
            return base::fail("the user information has no password");
        proxy.user = std::string(info.substr(0, colon));
        proxy.password = std::string(info.substr(colon + 1));
        rest = rest.substr(at + 1);
    }
    // The default port depends on the scheme, so it is set once that is known. A port in the
    // address replaces it below.
    proxy.port = proxy.protocol == Proxy::Protocol::Http ? 80 : 1080;
    std::string_view host = rest;
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        if (close == std::string_view::npos) return base::fail("invalid IPv6 address");
        host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return base::fail("invalid proxy address");
    } else if (auto colon = rest.rfind(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        rest = rest.substr(colon);
        // An IPv6 address must be in brackets. In "::1:8080" the text before the last colon still
        // holds colons, and the port could not be told from the address.
        if (host.find(':') != std::string_view::npos) return base::fail("invalid proxy address");
    } else {
        rest = {};
    }
    // Every branch above leaves `rest` either empty or starting with the port's colon, which is
    // why one character is skipped without a check.
    if (!rest.empty()) {
        auto digits = rest.substr(1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The number must use up all the digits, so "80x" and a bare "host:" both fail. The upper
        // bound keeps the cast to 16 bits from wrapping.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 65535)
            return base::fail("invalid port number");
        proxy.port = static_cast<std::uint16_t>(value);
    }
    if (host.find_first_of(" \t/?#@") != std::string_view::npos)
        return base::fail("invalid host name");
    proxy.host = std::string(host);
    return proxy;
}

bool loopback_host(std::string_view host) {
    if (host == "localhost" || host.ends_with(".localhost") || host == "::1" || host == "0.0.0.0")
        return true;
    if (!host.starts_with("127.")) return false;
    bool group_empty = true;
    for (char c : host) {
        if (c == '.') {
            if (group_empty) return false;
            group_empty = true;
        } else if (c >= '0' && c <= '9') {
            group_empty = false;
        } else {
            return false;
        }
    }
    return !group_empty;
}

std::string_view strip_brackets(std::string_view s) {
    while (!s.empty() && (s.front() == '[' || s.front() == ']')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '[' || s.back() == ']')) s.remove_suffix(1);
    return s;
}

// Tests one entry of the list against a lower-case host without brackets. ".example.com",
// "*.example.com" and "example.com" mean the same: that host and its subdomains.
bool entry_matches(std::string_view entry, std::string_view host) {
    entry = base::trim_ascii(entry);
    if (entry.empty()) return false;
    if (entry == "*") return true;
    while (!entry.empty() && entry.front() == '*') entry.remove_prefix(1);
    while (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
    // A port in an entry is dropped, so the entry covers all ports of its host. An unbracketed
    // IPv6 address such as "::1" has several colons and stays whole.
    if (auto colon = entry.rfind(':'); colon != std::string_view::npos &&
                                       entry.find(']', colon) == std::string_view::npos) {
        if (colon == 0)
            entry = {};
        else if (entry[colon - 1] == ']' || entry.find(':') == colon)
            entry = entry.substr(0, colon);
    }
    auto name = text::lower(strip_brackets(base::trim_ascii(entry)));
    if (name.empty()) return false;
    // The character before the suffix must be a dot, so "example.com" matches "a.example.com" but
    // not "badexample.com".
    return host == name || (host.size() > name.size() && host.ends_with(name) &&
                            host[host.size() - name.size() - 1] == '.');
}

}  // namespace

base::Result<Proxy> parse_proxy_address(std::string_view address) {
    // "socks5h" keeps its own meaning (the proxy resolves the name, so no
    // local lookup leaks it) rather than being read as plain socks5.
    return parse_address(address);
}

bool no_proxy_applies(std::string_view url) {
    auto host = text::lower(strip_brackets(base::trim_ascii(url_host(url))));
    // Loopback hosts are settled before the environment is read, so they go direct whatever the
    // list says.
    if (loopback_host(host)) return true;
    auto list = platform::env::text_if_set("NO_PROXY");
    // The two lists are never merged: the lower-case name is read only when the upper-case one
    // gives nothing.
    if (!list) list = platform::env::text_if_set("no_proxy");
    if (!list) return false;
    std::string_view rest = *list;
    while (true) {
        auto comma = rest.find(',');
        if (entry_matches(rest.substr(0, comma), host)) return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

std::optional<std::string> proxy_from_env(std::string_view scheme) {
    static constexpr const char* http_vars[] = {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"};
    static constexpr const char* other_vars[] = {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"};
    // Every scheme other than "http" takes the HTTPS variables.
    const auto& vars = text::lower(scheme) == "http" ? http_vars : other_vars;
    for (const char* name : vars) {
        auto value = platform::env::text(name);
        if (!value) continue;
        auto trimmed = base::trim_ascii(*value);
        // A blank value doesn't end the search, so a blank HTTP_PROXY still lets ALL_PROXY answer.
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::nullopt;
}

base::Result<void> validate_proxy_address(std::string_view typed) {
    auto text = base::trim_ascii(typed);
    if (text.empty()) return {};
    if (parse_proxy_address(text) && !url_host(text).empty()) return {};
    return base::fail(fmt::format(
        "{} isn't a proxy address. Write it as http://host:port or socks5://host:port.",
        redact_proxy_url(text)));
}

}  // namespace http_agent
