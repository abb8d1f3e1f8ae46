/*
 * Answers each client on a loopback port with one status response built in advance, without
 * parsing what the client sent. A single thread serves clients in turn, so one that stays
 * connected holds up the next. The answer and the socket are ready before the thread starts, and
 * the destructor joins it before closing the socket.
 */
#include "support/fake_status.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

namespace support {
namespace {

// Writes 7 bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02. The do loop gives 0 its single zero byte.
std::string varint(std::uint32_t value) {
    std::string out;
    do {
        auto byte = static_cast<unsigned char>(value & 0x7f);
        value >>= 7;
        if (value) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (value);
    return out;
}

int loopback_socket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

FakeStatusServer::FakeStatusServer(std::uint64_t online, std::uint64_t max) {
    const auto json = fmt::format(R"({{"version":{{"name":"26.3","protocol":770}},"players":{{"online":{},"max":{}}}}})",
                                  online, max);
    // Packet id 0, then the JSON with its length in front. The outer length added next counts all
    // of this but not itself.
    const std::string body = varint(0) + varint(static_cast<std::uint32_t>(json.size())) + json;
    answer_ = varint(static_cast<std::uint32_t>(body.size())) + body;
    fd_ = loopback_socket(port_);
    ::listen(fd_, 16);
    thread_ = std::thread([this] { serve(); });
}

FakeStatusServer::~FakeStatusServer() {
    ::shutdown(fd_, SHUT_RDWR);  // the waiting accept returns
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

std::string FakeStatusServer::address() const { return fmt::format("127.0.0.1:{}", port_); }

void FakeStatusServer::serve() {
    for (;;) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        // The handshake and the status request come before the answer; the
        // client reads until its answer is whole, then closes.
        char buffer[512];
        (void)::recv(client, buffer, sizeof buffer, 0);
        (void)::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        // Waits for the client to close first; closing with unread input could reset the
        // connection and lose the answer.
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }
}

// The socket is bound to get a free port and closed without ever listening.
std::uint16_t closed_port() {
    std::uint16_t port = 0;
    ::close(loopback_socket(port));
    return port;
}

}  // namespace support
