#include "platform/streams.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> LineReader::next() {
    for (;;) {
        const auto end = buffer_.find('\n', start_);
        if (end != std::string::npos) {
            std::string line = buffer_.substr(start_, end - start_);
            start_ = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (ended_) {
            if (start_ >= buffer_.size()) return std::nullopt;
            std::string line = buffer_.substr(start_);
            buffer_.clear();
            start_ = 0;
            return line;
        }
        // Keep the buffer from growing with what was handed out already.
        buffer_.erase(0, start_);
        start_ = 0;
        char chunk[65536];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // A failed read ends the input without its unfinished line.
            buffer_.clear();
            ended_ = true;
            return std::nullopt;
        }
        if (got == 0) ended_ = true;
        buffer_.append(chunk, static_cast<std::size_t>(got));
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
