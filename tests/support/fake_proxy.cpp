/*
 * Accepts loopback connections on one thread and gives each its own worker, which speaks HTTP
 * proxy or SOCKS5 with the client, logs the request, then relays bytes to the fixed backend port.
 * The log entry is made before the backend is dialled, so a request is listed even when nothing
 * answers there. One mutex guards the log and the worker list, while the stop flag is atomic.
 * Destruction sets the flag, joins the acceptor, then the workers, and closes the listening socket
 * last.
 */
#include "support/fake_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace support {
namespace {

// TCP may deliver fewer bytes than asked for, so this loops until all have come. False means the
// stream ended or failed first, with `out` perhaps partly filled. A size of 0 succeeds without
// touching the socket.
bool read_exact(int fd, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        auto n = ::recv(fd, p, size, 0);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer fail here; without it SIGPIPE would by
        // default end the whole test process.
        auto n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Returns a connected descriptor the caller must close, or -1 when the connection fails.
int connect_loopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Each character adds 6 bits, and whenever 8 or more are held the top 8 leave as a byte: "YTpi"
// becomes "a:b". Decoding stops at the first character outside the table, so "=" padding ends it.
std::string base64_decode(std::string_view in) {
    static constexpr std::string_view table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : in) {
        auto at = table.find(c);
        if (at == std::string_view::npos) break;
        buffer = (buffer << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace

struct FakeProxy::Impl {
    Kind kind;
    int backend_port;
    int listen_fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    mutable std::mutex mutex;
    std::vector<std::thread> workers;
    std::vector<Carried> log;

    void record(Carried c) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(c));
    }

    void accept_loop() {
        while (!stopping) {
            pollfd p{listen_fd, POLLIN, 0};
            // The timeout lets the loop look at `stopping` again; a blocking accept would hold up
            // the destructor until another client came.
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex);
            workers.emplace_back([this, fd] {
                if (kind == Kind::Http)
                    serve_http(fd);
                else
                    serve_socks(fd);
                ::close(fd);
            });
        }
    }

    // Copies bytes both ways until one side ends or the proxy stops.
    void pipe(int a, int b) {
        char buffer[65536];
        while (!stopping) {
            pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                // Hang-ups and errors go on to recv too, which reports them and ends the relay.
                // Skipping them would leave poll returning at once, over and over.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                auto n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
                // p[1 - i] is the opposite side. An end of stream in either direction ends both.
                if (n <= 0 || !write_all(p[1 - i].fd, buffer, static_cast<std::size_t>(n))) return;
            }
        }
    }

    void serve_http(int client) {
        std::string head;
        char c;
        // Reads one byte at a time so that nothing after the blank line is consumed: a request
        // body or tunnelled bytes must still be in the socket when `pipe` takes over.
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (::recv(client, &c, 1, 0) != 1 || head.size() > 65536) return;
            head += c;
        }
        Carried carried;
        auto first_end = head.find("\r\n");
        std::string_view first(head.data(), first_end);
        auto sp1 = first.find(' ');
        auto sp2 = first.find(' ', sp1 + 1);
        carried.how = std::string(first.substr(0, sp1));
        carried.target = std::string(first.substr(sp1 + 1, sp2 - sp1 - 1));
        for (std::string_view rest(head); !rest.empty();) {
            auto end = rest.find("\r\n");
            auto line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
            constexpr std::string_view auth = "Proxy-Authorization: Basic ";
            // The size check keeps the comparison inside the line, which has no terminator of its
            // own. Case is ignored for the header name and the scheme.
            if (line.size() > auth.size() && strncasecmp(line.data(), auth.data(), auth.size()) == 0) {
                auto decoded = base64_decode(line.substr(auth.size()));
                // Keeps what precedes the first colon, so the password stays out of the log.
                carried.user = decoded.substr(0, decoded.find(':'));
            }
        }
        record(carried);
        int backend = connect_loopback(backend_port);
        if (backend < 0) return;
        // The proxy answers CONNECT itself and the backend sees just the tunnelled bytes. For
        // other methods the head is passed on unchanged, proxy headers included.
        if (carried.how == "CONNECT") {
            constexpr std::string_view ok = "HTTP/1.1 200 Connection established\r\n\r\n";
            if (write_all(client, ok.data(), ok.size())) pipe(client, backend);
        } else if (write_all(backend, head.data(), head.size())) {
            pipe(client, backend);
        }
        ::close(backend);
    }

    // Runs the SOCKS5 exchange in its fixed order: greeting, method choice, optional login,
    // request, reply, relay. A short read or an unsupported value returns early, and the worker
    // closes the client; nothing is logged until the target is known.
    void serve_socks(int client) {
        unsigned char hello[2];
        if (!read_exact(client, hello, 2) || hello[0] != 5) return;
        unsigned char methods[255];
        if (!read_exact(client, methods, hello[1])) return;
        // Method 2 is user name and password. It is chosen whenever offered, since the login is
        // where the user name for the log comes from.
        bool password = std::memchr(methods, 2, hello[1]) != nullptr;
        unsigned char choice[2] = {5, static_cast<unsigned char>(password ? 2 : 0)};
        if (!write_all(client, choice, 2)) return;
        Carried carried;
        carried.how = "SOCKS5";
        if (password) {
            unsigned char ver_len[2];
            if (!read_exact(client, ver_len, 2)) return;
            std::string user(ver_len[1], '\0');
            unsigned char plen;
            if (!read_exact(client, user.data(), user.size()) || !read_exact(client, &plen, 1)) return;
            // The password must be read even though it is dropped, or its bytes would be taken for
            // the request that follows.
            std::string secret(plen, '\0');
            if (!read_exact(client, secret.data(), secret.size())) return;
            carried.user = user;
            unsigned char ok[2] = {1, 0};
            if (!write_all(client, ok, 2)) return;
        }
        unsigned char request[4];
        // Command 1 is CONNECT; the other SOCKS5 commands are dropped without a reply.
        if (!read_exact(client, request, 4) || request[1] != 1) return;
        std::string host;
        if (request[3] == 1) {
            unsigned char ip[4];
            if (!read_exact(client, ip, 4)) return;
            char text[INET_ADDRSTRLEN];
            host = ::inet_ntop(AF_INET, ip, text, sizeof text);
            carried.address_kind = "ipv4";
        } else if (request[3] == 3) {
            unsigned char len;
            if (!read_exact(client, &len, 1)) return;
            host.assign(len, '\0');
            if (!read_exact(client, host.data(), len)) return;
            carried.address_kind = "domain";
        } else if (request[3] == 4) {
            unsigned char ip[16];
            if (!read_exact(client, ip, 16)) return;
            char text[INET6_ADDRSTRLEN];
            // Brackets keep the address apart from the port added below, as in "[::1]:443".
            host = std::string("[") + ::inet_ntop(AF_INET6, ip, text, sizeof text) + "]";
            carried.address_kind = "ipv6";
        } else {
            return;
        }
        unsigned char port_bytes[2];
        if (!read_exact(client, port_bytes, 2)) return;
        // The port comes high byte first: 1 and 187 give 1 * 256 + 187 = 443.
        carried.target = host + ":" + std::to_string(port_bytes[0] * 256 + port_bytes[1]);
        record(carried);
        int backend = connect_loopback(backend_port);
        unsigned char reply[10] = {5, static_cast<unsigned char>(backend < 0 ? 5 : 0), 0, 1, 0, 0, 0, 0, 0, 0};
        if (write_all(client, reply, sizeof reply) && backend >= 0) pipe(client, backend);
        if (backend >= 0) ::close(backend);
    }
};

FakeProxy::FakeProxy(Kind kind, int backend_port) : impl_(std::make_unique<Impl>()) {
    impl_->kind = kind;
    impl_->backend_port = backend_port;
    impl_->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one and getsockname reads it back into `addr`.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(impl_->listen_fd, 64) != 0 ||
        ::getsockname(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("fake proxy: no free port");
    impl_->port = ntohs(addr.sin_port);
    // Started last, because the threads read the kind, backend port and listening socket without a
    // lock.
    impl_->acceptor = std::thread([this] { impl_->accept_loop(); });
}

FakeProxy::~FakeProxy() {
    impl_->stopping = true;
    impl_->acceptor.join();
    // The acceptor is the one thread that adds workers, so once it is joined the list can be
    // walked without the mutex. Holding the mutex here would block a worker still waiting in
    // `record`.
    for (auto& worker : impl_->workers) worker.join();
    ::close(impl_->listen_fd);
}

int FakeProxy::port() const { return impl_->port; }

std::string FakeProxy::url() const {
    return (impl_->kind == Kind::Http ? "http://127.0.0.1:" : "socks5://127.0.0.1:") + std::to_string(impl_->port);
}

// Returns a copy, as workers may append while the caller reads.
std::vector<Carried> FakeProxy::carried() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

}  // namespace support
