// Line-by-line reading and whole writes on descriptors, for a front end that
// talks to another program over its standard streams.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "platform/descriptor.hpp"

namespace platform {

// Reads lines from a descriptor it does not own. A line ends at "\n" (removed,
// with one "\r" before it); a last line without one is given as it is.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // None at the end of input or when reading fails.
    std::optional<std::string> next();

private:
    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool ended_ = false;
};

// Writes all of `bytes`, going on after short writes and interruptions; the
// failure is the system text.
base::Result<void> write_all(int fd, std::string_view bytes);

// Keeps answers on a private copy of standard output and points descriptor 1
// at standard error, so whatever else prints cannot break the framing. SIGPIPE
// is ignored from here on, so a closed output is a write error.
base::Result<FileDescriptor> take_standard_output();

}  // namespace platform
