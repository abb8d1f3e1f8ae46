// The one way a verified file arrives on disk: its bytes go into a part file
// beside the destination, hashed on the way, and the part file is flushed and
// renamed over the destination only when size and digest match. Whatever
// stops it (a failed read or write, too many bytes, a wrong digest, a cancel)
// removes the part file, so the destination's name never holds half a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/expected.hpp"
#include "platform/digest.hpp"

namespace http_agent {

// What the received bytes must be.
struct Expected {
    platform::digest::Algorithm algorithm = platform::digest::Algorithm::sha256;
    std::string_view digest{};  // hexadecimal
    // Pins compared byte for byte take their letters as they are written.
    bool digest_case_counts = false;
    // The exact size, when the source lists one.
    std::optional<std::uint64_t> size{};
    // Never more than this, whatever the size says.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
};

// Up to `buffer.size()` bytes of the source (at most 64 KiB are asked for at
// once); 0 at its end.
using ReadSome = std::function<base::Result<std::size_t>(std::span<char> buffer)>;

struct ReceiveOptions {
    // After every chunk is written, with the bytes received so far.
    std::function<void(std::uint64_t received)> progress{};
    // Looked at before every read.
    const std::atomic<bool>* cancel = nullptr;
    // False: the placed file and its folder are not flushed; the caller
    // flushes them (with the other files it places) before relying on them.
    bool flush = true;
};

// Why nothing was placed. Each caller words it for its own players.
struct ReceiveFault {
    enum class Kind {
        read,       // the source failed: `cause`
        write,      // the part file or its rename failed: `cause`
        too_large,  // more bytes than the size or the limit allows
        short_size, // fewer bytes than the size
        digest,     // `actual` is the received bytes' digest
        cancelled,
    };
    Kind kind = Kind::read;
    std::optional<base::Error> cause{};
    // For `write`: writing or flushing the bytes failed, not creating the
    // part file or renaming it (those name their path; some callers word
    // these apart).
    bool writing = false;
    std::uint64_t received = 0;
    std::string actual{};
};

// "{destination}.part-{pid}": one part file per launcher for a destination.
std::filesystem::path part_path_for(const std::filesystem::path& destination);
// "{destination}.part-{pid}-{n}", new on every call: for destinations that two
// threads of one launcher may receive at once.
std::filesystem::path unique_part_path_for(const std::filesystem::path& destination);

// Reads `read` to its end into `part` (a leftover entry of that name, a link
// included, is removed, never written through), then places it at
// `destination`. Gives the number of bytes placed.
[[nodiscard]] base::expected<std::uint64_t, ReceiveFault> receive_verified(
    const ReadSome& read, const std::filesystem::path& part, const std::filesystem::path& destination,
    const Expected& expected, const ReceiveOptions& options = {});

}  // namespace http_agent
