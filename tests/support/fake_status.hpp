// A game server's status answer on 127.0.0.1: every connection gets the
// same status JSON after its handshake and request, as a server in the
// game's Multiplayer list would answer its ping.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

namespace support {

class FakeStatusServer {
public:
    FakeStatusServer(std::uint64_t online, std::uint64_t max);
    ~FakeStatusServer();
    FakeStatusServer(const FakeStatusServer&) = delete;
    FakeStatusServer& operator=(const FakeStatusServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "127.0.0.1:{port}".
    std::string address() const;

private:
    void serve();
    std::string answer_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// A loopback port nobody listens on: a ping there is refused at once.
std::uint16_t closed_port();

}  // namespace support
