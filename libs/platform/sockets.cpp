/*
 * Answers two questions about IPv4 by trying them on short-lived sockets: whether a TCP port can
 * be listened on, and which local address the system would use to reach a remote one.
 */
#include "platform/sockets.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/descriptor.hpp"

namespace platform {
namespace {

std::optional<sockaddr_in> ipv4_address(std::string_view ipv4, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton needs a terminated string, which a view doesn't promise. It takes dotted numbers
    // only, not host names.
    const std::string text(ipv4);
    if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) return std::nullopt;
    return address;
}

}  // namespace

// The answer holds for the moment of the call, as nothing keeps the port reserved afterwards. An
// invalid address also gives false.
bool tcp_port_free(std::string_view ipv4, std::uint16_t port) {
    const auto address = ipv4_address(ipv4, port);
    if (!address) return false;
    FileDescriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.is_open()) return false;
    // Lets the bind succeed while old connections on the port are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return false;
    // With SO_REUSEADDR, bind alone can succeed on a port another socket has bound too; listen
    // settles it.
    return ::listen(fd.get(), 128) == 0;
}

std::optional<std::string> routed_local_address(std::string_view ipv4, std::uint16_t port) {
    const auto remote = ipv4_address(ipv4, port);
    const auto any = ipv4_address("0.0.0.0", 0);
    if (!remote || !any) return std::nullopt;
    FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.is_open()) return std::nullopt;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*any), sizeof *any) != 0) return std::nullopt;
    // Connecting a UDP socket sends nothing; it makes the kernel choose a route and with it the
    // source address, which getsockname then reads.
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*remote), sizeof *remote) != 0) return std::nullopt;
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(local);
        if (!::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text)) return std::nullopt;
    } else if (local.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(local);
        if (!::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace platform
