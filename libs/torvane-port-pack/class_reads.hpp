// Many class entries of one jar unpacked at once. The zip library turns each
// entry's timestamp into local time under a process-wide lock whenever it
// opens one, which costs more than the class itself; here the jar's
// directory is read once and plain stored or deflated entries are unpacked
// by position. Anything not plainly sound (a
// directory that does not match the library's, an encrypted or otherwise
// packed entry, a size or checksum that disagrees) is left unread, for the
// caller to read through the library as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip_archive.hpp"
#include "torvane-port-pack/classes.hpp"

namespace torvane_port_pack {

struct ClassRead {
    enum class Kind : std::uint8_t { unread, read } kind = Kind::unread;
    std::optional<ClassInfo> info;  // none when the bytes are no class file
    std::uint64_t consumed = 0;     // the entry's size, which comes off the budget
};

// One result per index of `indices` (entries of `archive`, whose decoded
// names are `names`). Reading stops once what it took nears `budget`.
std::vector<ClassRead> read_classes_at_once(const platform::zip::Archive& archive,
                                            const std::vector<std::string>& names,
                                            const std::vector<std::uint64_t>& indices, std::uint64_t budget);

}  // namespace torvane_port_pack
