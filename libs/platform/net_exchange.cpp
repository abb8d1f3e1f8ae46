// Sockets for short exchanges; every wait is bounded by the caller's time-out.
#include "platform/net_exchange.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace platform::net {
namespace {

// Room for either address family. `length` must match the family that was filled in, since bind
// and connect are given it together with the storage.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// The port is turned into network byte order here, while the ip bytes are already in it and are
// copied as they stand: port 8080 (0x1F90) is stored as the bytes 1F 90.
SocketAddress socket_address(const IpEndpoint& endpoint) {
    SocketAddress out;
    if (endpoint.ipv6) {
        auto* six = reinterpret_cast<sockaddr_in6*>(&out.storage);
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(endpoint.port);
        std::memcpy(&six->sin6_addr, endpoint.ip.data(), 16);
        out.length = sizeof(sockaddr_in6);
    } else {
        auto* four = reinterpret_cast<sockaddr_in*>(&out.storage);
        four->sin_family = AF_INET;
        four->sin_port = htons(endpoint.port);
        std::memcpy(&four->sin_addr, endpoint.ip.data(), 4);
        out.length = sizeof(sockaddr_in);
    }
    return out;
}

// To be called directly after the failed call: errno is saved first, since building the text may
// change it.
base::unexpected<base::Error> system_failure() {
    const int code = errno;
    return base::fail(base::system_text(code), code);
}

// SOCK_CLOEXEC is part of the call that makes the socket, so a program started from another thread
// cannot inherit it in between.
base::Result<FileDescriptor> open_socket(const IpEndpoint& endpoint, int type) {
    FileDescriptor fd(::socket(endpoint.ipv6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, 0));
    if (!fd.is_open()) return system_failure();
    return fd;
}

// `option` is SO_RCVTIMEO or SO_SNDTIMEO. The kernel wants seconds and microseconds: 2500 ms
// becomes tv_sec 2 and tv_usec 500000. When the time runs out, the blocked call fails with EAGAIN,
// which callers pass on through system_failure.
base::Result<void> set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) return system_failure();
    return {};
}

base::Result<void> set_receive_timeout(int fd, std::chrono::milliseconds timeout) {
    return set_timeout(fd, SO_RCVTIMEO, timeout);
}

// A blocking connect would wait as long as the kernel sees fit, so the socket is made non-blocking
// and poll does the waiting. The old flags come back on success only; after a failure the socket
// is of no further use and `open` drops it.
base::Result<void> connect_within(int fd, const SocketAddress& remote, std::chrono::milliseconds timeout) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return system_failure();
    if (::connect(fd, remote.get(), remote.length) != 0) {
        if (errno != EINPROGRESS) return system_failure();
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        while (ready < 0 && errno == EINTR);
        if (ready < 0) return system_failure();
        if (ready == 0) return base::fail(base::system_text(ETIMEDOUT), ETIMEDOUT);
        // Writable only means that the attempt has ended. SO_ERROR tells how: 0 for connected,
        // else a code such as ECONNREFUSED.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return system_failure();
        if (error != 0) return base::fail(base::system_text(error), error);
    }
    // Blocking mode has to return, because the time-outs that `open` sets next act on blocking
    // calls.
    if (::fcntl(fd, F_SETFL, flags) != 0) return system_failure();
    return {};
}

}  // namespace

std::optional<IpEndpoint> parse_ip_address(std::string_view text, std::uint16_t port) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string address(text);
    IpEndpoint out;
    out.port = port;
    if (::inet_pton(AF_INET, address.c_str(), out.ip.data()) == 1) return out;
    if (::inet_pton(AF_INET6, address.c_str(), out.ip.data()) != 1) return std::nullopt;
    out.ipv6 = true;
    return out;
}

base::Result<std::string> datagram_exchange(const IpEndpoint& to, std::string_view message, std::size_t receive_size,
                                      std::chrono::milliseconds timeout) {
    TORVANE_TRY_ASSIGN(auto fd, open_socket(to, SOCK_DGRAM));
    // The all-zero address with port 0 lets the kernel pick the local port; the family must be the
    // socket's own.
    const SocketAddress local = socket_address(IpEndpoint{to.ipv6, {}, 0});
    if (::bind(fd.get(), local.get(), local.length) != 0) return system_failure();
    TORVANE_TRY(set_receive_timeout(fd.get(), timeout));
    const SocketAddress remote = socket_address(to);
    // Connecting a datagram socket sends nothing. It fixes the peer, so recv takes datagrams from
    // that address alone, and a closed port there can show up as an error instead of silence.
    if (::connect(fd.get(), remote.get(), remote.length) != 0) return system_failure();
    ssize_t sent;
    do sent = ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < 0) return system_failure();
    if (static_cast<std::size_t>(sent) != message.size()) return base::fail("the datagram went out short");
    std::string answer(receive_size, '\0');
    ssize_t got;
    do got = ::recv(fd.get(), answer.data(), answer.size(), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) return system_failure();
    // Zero bytes is a valid, empty datagram here, not the end of a stream.
    answer.resize(static_cast<std::size_t>(got));
    return answer;
}

base::Result<StreamConnection> StreamConnection::open(const IpEndpoint& to, std::chrono::milliseconds timeout) {
    TORVANE_TRY_ASSIGN(auto fd, open_socket(to, SOCK_STREAM));
    TORVANE_TRY(connect_within(fd.get(), socket_address(to), timeout));
    TORVANE_TRY(set_receive_timeout(fd.get(), timeout));
    TORVANE_TRY(set_timeout(fd.get(), SO_SNDTIMEO, timeout));
    return StreamConnection(std::move(fd), timeout);
}

// Sets the socket time-out anew before each send or recv, as the shorter of timeout_ and what is
// left until the deadline: with 5000 ms allowed and 1200 ms left it sets 1200. Less than a whole
// millisecond left rounds down to 0 and counts as timed out. Without a deadline the values from
// `open` stay in force.
base::Result<void> StreamConnection::limit_wait(int option) {
    if (!deadline_) return {};
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(*deadline_ - std::chrono::steady_clock::now());
    if (left <= milliseconds(0)) return base::fail(base::system_text(ETIMEDOUT), ETIMEDOUT);
    // A zero time-out would wait for ever.
    return set_timeout(fd_.get(), option, std::max(milliseconds(1), std::min(timeout_, left)));
}

// send may take only part of the bytes, so the view is shortened by what went out and the next
// round goes on from there. MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE,
// which would end the program by default.
base::Result<void> StreamConnection::send_all(std::string_view bytes) {
    while (!bytes.empty()) {
        TORVANE_TRY(limit_wait(SO_SNDTIMEO));
        const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) return system_failure();
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return {};
}

// A stream keeps no message borders: 10 bytes may arrive as 4 and then 6. Asking for `count -
// have` leaves the bytes of a following message unread. On failure the part already received is
// dropped, so the exchange cannot be resumed.
base::Result<std::string> StreamConnection::receive_exactly(std::size_t count) {
    std::string out(count, '\0');
    std::size_t have = 0;
    while (have < count) {
        TORVANE_TRY(limit_wait(SO_RCVTIMEO));
        const ssize_t got = ::recv(fd_.get(), out.data() + have, count - have, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return system_failure();
        if (got == 0) return base::fail("the connection closed early");
        have += static_cast<std::size_t>(got);
    }
    return out;
}

}  // namespace platform::net
