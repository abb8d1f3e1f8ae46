/*
 * Fills a buffer from getrandom, looping until every byte is written.
 */
#include "platform/random.hpp"

#include <cerrno>
#include <sys/random.h>

namespace platform {

base::Result<void> random_bytes(std::span<std::uint8_t> bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const auto n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(base::system_text(errno), errno);
        }
        // A call may return fewer bytes than asked; the next one continues after them.
        got += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace platform
