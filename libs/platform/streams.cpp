#include "platform/streams.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include <pthread.h>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

// The line [start_, end), its "\r" dropped, or a refusal; the next starts at `next_start`.
std::optional<std::string> LineReader::take(std::size_t end, std::size_t next_start) {
    std::size_t length = end - start_;
    if (end < next_start && length > 0 && buffer_[end - 1] == '\r') --length;
    std::string line;
    if (dropping_ || length > limit_) {
        refused_ = true;
    } else if (start_ == 0 && buffer_.size() - next_start < length) {
        // A long line at the front: hand the buffer over and keep the shorter rest.
        std::string rest = buffer_.substr(next_start);
        line = std::move(buffer_);
        line.resize(length);
        buffer_ = std::move(rest);
        dropping_ = false;
        start_ = scanned_ = 0;
        return line;
    } else {
        line.assign(buffer_, start_, length);
    }
    dropping_ = false;
    start_ = scanned_ = next_start;
    return line;
}

std::optional<std::string> LineReader::next() {
    refused_ = false;
    for (;;) {
        const auto end = buffer_.find('\n', scanned_);
        if (end != std::string::npos) return take(end, end + 1);
        scanned_ = buffer_.size();
        // Past the limit (a "\r" aside) the line is refused whatever follows:
        // keep none of it.
        if (const auto pending = buffer_.size() - start_; pending > 0 && pending - 1 > limit_) {
            dropping_ = true;
            buffer_.clear();
            start_ = scanned_ = 0;
        }
        if (ended_) {
            if (start_ >= buffer_.size() && !dropping_) return std::nullopt;
            auto line = take(buffer_.size(), buffer_.size());
            buffer_.clear();
            start_ = scanned_ = 0;
            return line;
        }
        // Keep the buffer from growing with what was handed out already.
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        constexpr std::size_t chunk = 65536;
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + chunk);
        const ssize_t got = ::read(fd_, buffer_.data() + kept, chunk);
        const int error = errno;
        buffer_.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && error == EINTR) continue;
        if (got < 0) {
            // A failed read ends the input without its unfinished line.
            buffer_.clear();
            start_ = scanned_ = 0;
            dropping_ = false;
            ended_ = true;
            return std::nullopt;
        }
        if (got == 0) ended_ = true;
    }
}

base::Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return base::fail(base::system_text(errno), errno);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

long write_without_sigpipe(int fd, const char* data, std::size_t size) {
    // The signal is blocked for the write, and one it left pending is taken back.
    sigset_t pipe_only, old_mask;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
    const ssize_t written = ::write(fd, data, size);
    const int saved = errno;
    if (written < 0 && saved == EPIPE && !was_pending) {
        const timespec none{};
        while (sigtimedwait(&pipe_only, nullptr, &none) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    errno = saved;
    return written;
}

base::Result<void> write_all_to_pipe(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long put = write_without_sigpipe(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return base::fail(base::system_text(errno), errno);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

base::Result<FileDescriptor> take_standard_output() {
    std::signal(SIGPIPE, SIG_IGN);
    std::fflush(stdout);
    const int copy = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) return base::fail(base::system_text(errno), errno);
    FileDescriptor answers(copy);
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return base::fail(base::system_text(errno), errno);
    return answers;
}

}  // namespace platform
