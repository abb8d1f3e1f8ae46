// The machine and port behind a server address: the `_minecraft._tcp` SRV
// record, asked of this computer's DNS servers by a small client of our own
// (one datagram over UDP, TCP when the answer is truncated). Nothing here
// reports an error: whatever fails, the caller's address comes back.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net_exchange.hpp"

namespace server_address {

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const HostPort&) const = default;
};

using DnsServer = platform::net::IpEndpoint;

struct LookupSettings {
    std::filesystem::path resolv_conf = "/etc/resolv.conf";
    std::chrono::milliseconds timeout{1000};
    std::uint16_t dns_port = 53;  // the port of every server resolv.conf names
};

// Only addresses on the default port 25565 are looked up; IP literals and "localhost" never are.
HostPort resolve_server_address(std::string_view host, std::uint16_t port, const LookupSettings& settings = {});

// The `nameserver` lines of resolv.conf in order, without duplicates; link-local
// and site-local IPv6 servers (fe80::/9) are skipped. Empty when the file cannot be read.
std::vector<DnsServer> system_dns_servers(const std::filesystem::path& resolv_conf = "/etc/resolv.conf",
                                          std::uint16_t port = 53);

std::optional<HostPort> query_srv_record(std::string_view name, const std::vector<DnsServer>& servers,
                                         std::chrono::milliseconds timeout);

// The query message for an SRV record of `name`, or none when a label is empty,
// longer than 63 bytes, or the name longer than 255 bytes.
std::optional<std::string> srv_query_message(std::uint16_t id, std::string_view name);

struct Found {
    HostPort target;
};
struct NoRecord {};
struct Truncated {};
struct Invalid {};
using Answer = std::variant<Found, NoRecord, Truncated, Invalid>;

Answer parse_srv_response(std::uint16_t id, std::string_view message);

struct DnsName {
    std::string name;   // labels each followed by "."; the root reads "."
    std::size_t after;  // just after the first pointer followed, else after the zero byte
};
// Pointers may only go backwards and the work is bounded, so no message can loop.
std::optional<DnsName> read_dns_name(std::string_view message, std::size_t offset);

}  // namespace server_address
