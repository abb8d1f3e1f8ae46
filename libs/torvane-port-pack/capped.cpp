/*
 * Reads an archive entry in pieces into one string, under a limit that is the smaller of the
 * entry's cap and what is left of the shared budget. The declared size is only a first filter and
 * a hint for the buffer; the bytes that arrive decide. The text forms add a UTF-8 check on top of
 * the same read.
 */
#include "torvane-port-pack/capped.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/files.hpp"

namespace torvane_port_pack {
namespace {

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::size_t piece = 64 * 1024;

}  // namespace

std::string limit_text(std::uint64_t limit) {
    if (limit < mib) return fmt::format("{} bytes", limit);
    // The division drops the rest: a limit of one and a half MiB reads "1 MiB".
    return fmt::format("{} MiB", limit / mib);
}

base::Error entry_too_large_error(std::uint64_t limit) {
    return base::Error(base::ErrorKind::TooLarge,
                       fmt::format("an entry unpacks to more than {}: refused", limit_text(limit)));
}

bool is_entry_too_large(const base::Error& error) { return error.kind() == base::ErrorKind::TooLarge; }

base::Result<std::string> read_entry_capped(std::uint64_t& budget, const EntryReader& read,
                                            std::uint64_t declared_size, std::uint64_t cap) {
    const std::uint64_t limit = std::min(cap, budget);
    if (declared_size > limit) return base::fail(entry_too_large_error(limit));
    std::string bytes;
    base::Result<void> failed;
    // limit + 1 bytes tell an entry that lied about its size from one that fits.
    // The first piece is what the entry declares and one more; after a short
    // read only a small probe looks for more, so a small entry neither zeroes
    // nor allocates a full piece it never fills.
    constexpr std::size_t probe = 16;
    // An entry declaring 100 bytes under a 16 MiB cap asks for 101 and reserves 117. The read
    // gives 100, which is short, so the next asks for 16 more, fits the reserved space and finds
    // the end.
    std::uint64_t next = std::min<std::uint64_t>(piece, declared_size + 1);
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, next + probe)));
    while (bytes.size() <= limit) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(next, limit + 1 - bytes.size()));
        const std::size_t at = bytes.size();
        base::Result<std::size_t> got = std::size_t{0};
        bytes.resize_and_overwrite(at + want, [&](char* data, std::size_t) {
            got = read(data + at, want);
            // A failed read adds nothing, but the bytes of earlier pieces stay and are still
            // charged below.
            return at + (got ? *got : 0);
        });
        if (!got) {
            failed = base::fail(got.error());
            break;
        }
        if (*got == 0) break;
        next = *got < want ? probe : piece;
    }
    // The bytes held can be one more than the budget, so the min keeps the unsigned subtraction
    // from wrapping.
    budget -= std::min<std::uint64_t>(budget, bytes.size());
    if (!failed) return base::fail(failed.error());
    if (bytes.size() > limit) return base::fail(entry_too_large_error(limit));
    return bytes;
}

base::Result<std::string> read_entry_text_capped(std::uint64_t& budget, const EntryReader& read,
                                                 std::uint64_t declared_size, std::uint64_t cap) {
    TORVANE_TRY_ASSIGN(std::string bytes, read_entry_capped(budget, read, declared_size, cap));
    if (!base::is_utf8(bytes)) return base::fail(std::string(platform::not_utf8_text));
    return bytes;
}

base::Result<std::string> read_entry_text_once(const EntryReader& read, std::uint64_t declared_size,
                                               std::uint64_t cap) {
    // A budget equal to the cap makes the cap the only limit.
    std::uint64_t budget = cap;
    return read_entry_text_capped(budget, read, declared_size, cap);
}

}  // namespace torvane_port_pack
