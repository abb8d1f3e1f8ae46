// Line-by-line reading and whole writes on descriptors, for a front end that
// talks to another program over its standard streams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// Reads lines from a descriptor it does not own. A line ends at "\n" (removed,
// with one "\r" before it); a last line without one is given as it is. Each
// byte is searched once, so a long line costs its length, not its square.
class LineReader {
public:
    // A line longer than `limit` bytes is not kept: its bytes are dropped as
    // they come and it is given as an empty, refused line.
    explicit LineReader(int fd, std::size_t limit = SIZE_MAX) : fd_(fd), limit_(limit) {}
    // None at the end of input or when reading fails.
    std::optional<std::string> next();
    // Whether the line next() gave last was over the limit.
    bool refused() const { return refused_; }

private:
    std::optional<std::string> take(std::size_t end, std::size_t next_start);

    int fd_;
    std::size_t limit_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;  // no "\n" in [start_, scanned_)
    bool ended_ = false;
    bool dropping_ = false;  // inside a line over the limit
    bool refused_ = false;
};

// Writes all of `bytes`, going on after short writes and interruptions; the
// failure is the system text.
base::Result<void> write_all(int fd, std::string_view bytes);

// One write(2) into a pipe whose reader may be gone: the EPIPE comes back
// as the result, never as a SIGPIPE that would end this process.
long write_without_sigpipe(int fd, const char* data, std::size_t size);
// `write_all` over `write_without_sigpipe`.
base::Result<void> write_all_to_pipe(int fd, std::string_view bytes);

// Keeps answers on a private copy of standard output and points descriptor 1
// at standard error, so whatever else prints cannot break the framing. SIGPIPE
// is ignored from here on, so a closed output is a write error.
base::Result<FileDescriptor> take_standard_output();

}  // namespace platform
