/*
 * Listens on a loopback port that the system picks and serves connections one at a time on a
 * background thread: one read, the scripted answer, then close. The thread and the test share the
 * connection count, which is atomic, and the bytes of the latest read, which a mutex guards. The
 * destructor shuts the socket down to end the loop and then joins the thread.
 */
#pragma once
// A game's control port for the tests of the control file and the relay.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A game's control port on 127.0.0.1: records the first line, answers with `answer`.
class FakeGame {
public:
    explicit FakeGame(std::string answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The port was left at 0, so bind chose a free one; it has to be read back here.
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                ++connections_;
                char buffer[512];
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got > 0) {
                    std::lock_guard hold(lock_);
                    received_.assign(buffer, static_cast<std::size_t>(got));
                }
                // With an empty answer the client just sees the connection close.
                if (!answer_.empty()) (void)!::write(client, answer_.data(), answer_.size());
                ::close(client);
            }
        });
    }
    ~FakeGame() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    int connections() const { return connections_; }
    std::string received() const {
        std::lock_guard hold(lock_);
        return received_;
    }

private:
    std::string answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    mutable std::mutex lock_;
    std::string received_;
    std::thread thread_;
};

}  // namespace
