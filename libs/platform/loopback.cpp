/*
 * Sends one request to a TCP port on this machine and collects a one-line answer, with separate
 * time limits for connecting and for reading. Failure at any step gives none, and the socket is
 * closed by its owner on every return. A separate check judges a file by its type, owner and write
 * permissions.
 */
#include "platform/loopback.hpp"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.hpp"

namespace platform {
namespace {

bool wait_for(int fd, short events, std::chrono::milliseconds wait) {
    pollfd one{fd, events, 0};
    for (;;) {
        const int got = ::poll(&one, 1, static_cast<int>(wait.count()));
        if (got < 0 && errno == EINTR) continue;
        // poll returns 0 on timeout. An error or hang-up on the socket also counts as ready, so
        // the caller's next call has to tell what happened.
        return got > 0;
    }
}

}  // namespace

std::optional<std::string> loopback_exchange(std::uint16_t port, std::string_view line,
                                             std::chrono::milliseconds connect_wait,
                                             std::chrono::milliseconds read_wait) {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.is_open()) return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS || !wait_for(socket.get(), POLLOUT, connect_wait)) return std::nullopt;
        int error = 0;
        socklen_t size = sizeof error;
        // A refused connection makes the socket writable too; only SO_ERROR tells it from success.
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return std::nullopt;
    }
    // The request is a short line: one blocking write is enough.
    const int flags = ::fcntl(socket.get(), F_GETFL);
    ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK);
    for (std::string_view rest = line; !rest.empty();) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that could end the process.
        const ssize_t put = ::send(socket.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
    std::string answer;
    // One deadline covers the whole answer: with a 500 ms wait, a first piece after 300 ms leaves
    // 200 ms for the rest.
    const auto deadline = std::chrono::steady_clock::now() + read_wait;
    while (answer.size() < 8192) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !wait_for(socket.get(), POLLIN, left)) return std::nullopt;
        char chunk[8192];
        // Asks for no more than the room left below 8192: with 8000 bytes held, at most 192. The
        // loop condition keeps this above zero.
        const ssize_t got = ::recv(socket.get(), chunk, sizeof chunk - answer.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // The peer closed: what has arrived is returned, possibly empty or without a newline.
        if (got == 0) break;
        answer.append(chunk, static_cast<std::size_t>(got));
        if (const auto end = answer.find('\n'); end != std::string::npos) {
            answer.resize(end + 1);
            break;
        }
    }
    return answer;
}

bool is_own_private_file(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    // lstat describes a link itself, so links fail the regular-file test. Only writing by others
    // matters: mode 0644 passes, 0664 does not.
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace platform
