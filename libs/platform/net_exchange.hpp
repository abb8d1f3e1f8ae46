// One question and its answer over the network: a datagram each way, or a
// TCP connection with time-outs on connecting and on every read.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform::net {

// An IPv4 (first 4 bytes used) or IPv6 address with a port.
struct IpEndpoint {
    bool ipv6 = false;
    std::array<std::uint8_t, 16> ip{};
    std::uint16_t port = 0;
    bool operator==(const IpEndpoint&) const = default;
};

// A numeric IPv4 or IPv6 address (no brackets, no zone); none for anything else.
std::optional<IpEndpoint> parse_ip_address(std::string_view text, std::uint16_t port);

// The addresses the system resolver gives for a host name, in its order (a
// numeric address is taken as it is); the resolver's own words on failure.
base::Result<std::vector<IpEndpoint>> lookup_host(const std::string& host, std::uint16_t port);

// Sends `message` as one datagram from a fresh socket bound to port 0 and waits up to
// `timeout` for one datagram back; a longer answer is cut to `receive_size` bytes.
base::Result<std::string> datagram_exchange(const IpEndpoint& to, std::string_view message, std::size_t receive_size,
                                      std::chrono::milliseconds timeout);

class StreamConnection {
public:
    // Connects within `timeout`; every later read or write waits at most `timeout` too.
    static base::Result<StreamConnection> open(const IpEndpoint& to, std::chrono::milliseconds timeout);
    // From now on no read or write waits past `deadline` either, so a peer
    // that drips its bytes cannot hold the exchange open.
    void set_deadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
    base::Result<void> send_all(std::string_view bytes);
    // Exactly `count` bytes; an early end of the stream fails.
    base::Result<std::string> receive_exactly(std::size_t count);

private:
    StreamConnection(FileDescriptor fd, std::chrono::milliseconds timeout) : fd_(std::move(fd)), timeout_(timeout) {}
    base::Result<void> limit_wait(int option);

    FileDescriptor fd_;
    std::chrono::milliseconds timeout_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace platform::net
