/*
 * Strips the structure prefix from a jar entry's name and checks that the rest is a relative path,
 * and only then reads the entry and writes it under the bundle.
 */
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"

namespace torvane_prepare {

base::Result<std::filesystem::path> copy_structure(const Archive& server_jar, std::string_view entry,
                                      const std::filesystem::path& bundle) {
    // The cut is clamped because substr throws when its start lies past the end. The prefix itself
    // is not compared, so the entry must already begin with it.
    const std::string_view rest = entry.substr(std::min(entry.size(), structure_prefix.size()));
    TORVANE_TRY_ASSIGN(const auto relative, require_relative(std::string(rest), "Invalid structure path"));
    TORVANE_TRY_ASSIGN(const auto bytes, read_entry(server_jar, entry));
    const auto file = bundle / "structure/minecraft" / relative;
    TORVANE_TRY(write_if_changed(file, bytes));
    return file;
}

}  // namespace torvane_prepare
