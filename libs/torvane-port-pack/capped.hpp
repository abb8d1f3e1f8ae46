// Archive entries from outside can unpack to far more than they take: every
// entry is read under a cap of its own and a budget shared by all reads of
// one archive, and anything beyond is refused with one error of its own kind.
#pragma once

#include <cstdint>
#include <string>

#include "base/error.hpp"
#include "torvane-port-pack/pack_tree.hpp"

namespace torvane_port_pack {

inline constexpr std::uint64_t entry_cap = 16 * 1024 * 1024;
inline constexpr std::uint64_t archive_budget = 1024ull * 1024 * 1024;
// A file of the player's own folder or choice (not an archive entry) is read
// whole, however large.
inline constexpr std::uint64_t whole_file = UINT64_MAX;

// "{n} bytes" below 1 MiB, else whole MiB ("16 MiB").
std::string limit_text(std::uint64_t limit);
// "an entry unpacks to more than {limit}: refused", of kind TooLarge.
base::Error entry_too_large_error(std::uint64_t limit);
bool is_entry_too_large(const base::Error& error);

// At most the smaller of `cap` and `budget` bytes: an entry declaring more is
// refused before anything is read, one yielding more after limit + 1 bytes.
// What was read comes off the budget, also when the read fails.
base::Result<std::string> read_entry_capped(std::uint64_t& budget, const EntryReader& read,
                                            std::uint64_t declared_size, std::uint64_t cap);
// The same, as UTF-8 text: "stream did not contain valid UTF-8" otherwise.
base::Result<std::string> read_entry_text_capped(std::uint64_t& budget, const EntryReader& read,
                                                 std::uint64_t declared_size, std::uint64_t cap);
// Text under the cap alone.
base::Result<std::string> read_entry_text_once(const EntryReader& read, std::uint64_t declared_size,
                                               std::uint64_t cap);

}  // namespace torvane_port_pack
