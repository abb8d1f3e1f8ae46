/*
 * Supplies random hex names, whole-file replacement and the clock reading in seconds.
 * write_atomically draws on random_hex for its temporary name and leaves the writing to the
 * platform layer.
 */
#include "torvane-telemetry/files.hpp"

#include <chrono>
#include <system_error>
#include <vector>

#include "platform/files.hpp"
#include "platform/random.hpp"

namespace telemetry {

base::Result<std::string> random_hex(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    TORVANE_TRY(platform::random_bytes(bytes));
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::uint8_t b : bytes) {
        // High half first: the byte 0xAF gives "a", then "f".
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

base::Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) {
        std::error_code made;
        std::filesystem::create_directories(path.parent_path(), made);
        // A folder that already exists sets no error, so only a real failure ends the write here.
        if (made) return base::fail(base::file_error(path.parent_path(), made.value()));
    }
    TORVANE_TRY_ASSIGN(auto suffix, random_hex(4));
    auto temp = path;
    // This swaps the extension and keeps the folder: consent.json becomes something like
    // consent.tmp-1a2b3c4d beside it.
    temp.replace_extension("tmp-" + suffix);
    return platform::write_atomically(path, bytes, platform::WriteOptions{.temp = temp});
}

std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

}  // namespace telemetry
