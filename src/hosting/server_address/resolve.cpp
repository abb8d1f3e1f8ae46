// Which address to connect to for a server: its SRV record when the player
// gave no port of their own, asked of the DNS servers in resolv.conf.
#include <algorithm>

#include "base/unicode.hpp"
#include "base/lines.hpp"
#include "platform/files.hpp"
#include "server_address/server_address.hpp"

namespace server_address {
namespace {

constexpr std::uint16_t default_game_port = 25565;

bool is_ip_literal(std::string_view host) { return platform::net::parse_ip_address(host, 0).has_value(); }

std::optional<DnsServer> nameserver(std::string_view text, std::uint16_t port) {
    // An IPv6 server may carry its interface ("fe80::1%eth0"); those are skipped below anyway.
    auto server = platform::net::parse_ip_address(text.substr(0, text.find('%')), port);
    if (server && server->ipv6 && server->ip[0] == 0xFE && (server->ip[1] & 0x80)) return std::nullopt;  // fe80::/9
    return server;
}

}  // namespace

std::vector<DnsServer> system_dns_servers(const std::filesystem::path& resolv_conf, std::uint16_t port) {
    std::vector<DnsServer> out;
    auto text = platform::read_bytes(resolv_conf);
    if (!text) return out;
    base::for_each_line(*text, [&](std::string_view line) {
        auto words = base::unicode::split_whitespace(line);
        if (words.size() < 2 || words[0] != "nameserver") return;
        auto server = nameserver(words[1], port);
        if (server && std::find(out.begin(), out.end(), *server) == out.end()) out.push_back(*server);
    });
    return out;
}

HostPort resolve_server_address(std::string_view host, std::uint16_t port, const LookupSettings& settings) {
    HostPort given{std::string(host), port};
    if (port != default_game_port) return given;
    if (host == "localhost" || is_ip_literal(given.host)) return given;
    std::string_view bare = host;
    while (bare.ends_with('.')) bare.remove_suffix(1);
    const std::string name = "_minecraft._tcp." + std::string(bare) + ".";
    auto found = query_srv_record(name, system_dns_servers(settings.resolv_conf, settings.dns_port), settings.timeout);
    return found ? *found : given;
}

}  // namespace server_address
