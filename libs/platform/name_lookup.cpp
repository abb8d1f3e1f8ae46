/*
 * Turns a host name into endpoints ready to connect to. Numeric text is settled by
 * parse_ip_address without asking the resolver; anything else goes through getaddrinfo, whose
 * linked list is copied into plain values before it is freed.
 */
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/net_exchange.hpp"

namespace platform::net {

base::Result<std::vector<IpEndpoint>> lookup_host(const std::string& host, std::uint16_t port) {
    if (auto literal = parse_ip_address(host, port)) return std::vector<IpEndpoint>{*literal};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver would list an address once per type, giving duplicates.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // EAI_SYSTEM means that the real cause is in errno; the other codes have texts of their own.
    if (const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); code != 0)
        return base::fail(code == EAI_SYSTEM ? base::system_text(errno) : std::string(::gai_strerror(code)));
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
    std::vector<IpEndpoint> endpoints;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        IpEndpoint endpoint;
        endpoint.port = port;
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            std::memcpy(endpoint.ip.data(), &in->sin_addr, 4);
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            endpoint.ipv6 = true;
            std::memcpy(endpoint.ip.data(), &in6->sin6_addr, 16);
        } else {
            // Other families are skipped, so a success can still carry an empty list.
            continue;
        }
        endpoints.push_back(endpoint);
    }
    return endpoints;
}

}  // namespace platform::net
