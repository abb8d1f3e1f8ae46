// Small socket questions about this computer: a free TCP port, the routed
// local address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A TCP listener could be opened on the IPv4 address and port; it is closed
// at once. Address reuse is on, as servers bind, so a port in TIME_WAIT is free.
bool tcp_port_free(std::string_view ipv4, std::uint16_t port);

// The local address that a UDP socket connected to `ipv4:port` gets: the one
// the system routes from. Connecting sends no packet. None on any failure.
std::optional<std::string> routed_local_address(std::string_view ipv4, std::uint16_t port);

}  // namespace platform
