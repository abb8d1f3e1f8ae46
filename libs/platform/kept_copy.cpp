/*
 * Keeps an unreadable record by giving it a second name, and reports that on standard error.
 * Numbered names are tried in order until one already holds the same content or is free; a free
 * one is claimed by a hard link first and by writing the given bytes second. The reporting
 * function makes the copy on each call but remembers, for the whole process, which files it has
 * spoken of.
 */
#include "platform/kept_copy.hpp"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"

namespace platform {
namespace fs = std::filesystem;
namespace {

// For "a.json": n = 1 gives "a.json.broken", n = 2 gives "a.json.broken-2".
fs::path copy_name(const fs::path& file, int n) {
    fs::path name = file;
    name += kept_copy_suffix;
    if (n > 1) name += fmt::format("-{}", n);
    return name;
}

// A copy made by hard link is the same file as the original, so it is recognised even when
// unreadable. Without `bytes` that is the only match possible; an error from the comparison counts
// as no match.
bool holds_already(const fs::path& file, const fs::path& copy, const std::optional<std::string_view>& bytes) {
    std::error_code ec;
    if (fs::equivalent(file, copy, ec)) return true;
    if (!bytes) return false;
    auto kept = read_bytes(copy);
    return kept && *kept == *bytes;
}

}  // namespace

base::Result<fs::path> keep_copy(const fs::path& file, const std::optional<std::string_view>& bytes) {
    for (int n = 1; n < 1000; ++n) {
        const fs::path copy = copy_name(file, n);
        auto info = entry_info(copy);
        if (!info) return base::unexpected(info.error());
        if (info->kind != EntryKind::Missing) {
            if (holds_already(file, copy, bytes)) return copy;
            continue;
        }
        // A second name claims the copy's name atomically and keeps the file
        // exactly as it is, even one this user may not read.
        auto linked = hard_link(file, copy);
        // Both names now share one inode: a later save has to put a new file in place, since
        // writing into the old one would change the copy too.
        if (linked) return copy;
        if (linked.error().os_code() == EEXIST) {
            --n;  // another launcher took the name just now: look at it again
            continue;
        }
        // The original or its folder is gone, so the bytes are not written out in its stead.
        if (linked.error().os_code() == ENOENT) return base::unexpected(linked.error());
        // Any other refusal, such as a file system without hard links, can only be met by writing
        // the bytes.
        if (!bytes) return base::unexpected(linked.error());
        auto written = write_new_file(copy, *bytes, 0600);
        if (written) return copy;
        if (written.error().os_code() == EEXIST) {
            // Undoes the loop's ++n, so the name just taken is examined before a higher number is
            // tried.
            --n;
            continue;
        }
        return base::unexpected(written.error());
    }
    return base::fail(fmt::format("{}: no free name for a copy of it", base::display(file)));
}

bool holds_a_file_to_keep(const fs::path& file) {
    const auto info = entry_info(file);
    // entry_info does not follow links, so a link counts as something to keep even when its target
    // is a folder or missing.
    return info && info->kind != EntryKind::Missing && info->kind != EntryKind::Folder;
}

base::Result<fs::path> keep_unreadable(const fs::path& file, const std::optional<std::string_view>& bytes,
                                       std::string_view consequence) {
    auto copy = keep_copy(file, bytes);
    // Said once a run: a command reads these records several times.
    static std::mutex lock;
    static std::set<fs::path> said;
    // Held until the line is written, so two threads cannot both report the same file.
    std::lock_guard held(lock);
    if (!said.insert(file).second) return copy;
    const std::string line =
        copy ? fmt::format("Torvane: {} could not be read, so {}; it is kept as {}.\n", base::display(file),
                           consequence, base::display(*copy))
             : fmt::format("Torvane: {} could not be read, and no copy of it could be kept ({}), so the launcher "
                           "does not write over it.\n",
                           base::display(file), copy.error().message());
    std::fputs(line.c_str(), stderr);
    return copy;
}

}  // namespace platform
