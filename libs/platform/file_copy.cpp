/*
 * Copies a file in pieces between two open descriptors, and builds on that to place a flushed copy
 * under a free numbered name beside a target. The two path helpers call std::filesystem with an
 * error code and turn a failure into an error naming the path they were given.
 */
#include "platform/file_copy.hpp"

#include <cerrno>
#include <vector>

#include "platform/entries.hpp"
#include "platform/process.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace platform {

base::Result<void> copy_file_new(const std::filesystem::path& from, const std::filesystem::path& to) {
    TORVANE_TRY_ASSIGN(auto source, open_file(from, Access::Read, {.no_follow = true, .no_wait = true}));
    TORVANE_TRY_ASSIGN(auto info, descriptor_info(source.get(), from));
    if (info.kind != EntryKind::File) return base::fail(base::display(from) + ": not a regular file");
    // Made only after the source has passed its checks, so a refused source leaves no target. The
    // mask drops the set-id and sticky bits: 04755 becomes 0755.
    TORVANE_TRY_ASSIGN(auto target, create_new_file(to, info.mode & 0777));
    std::vector<char> buffer(1 << 20);
    for (;;) {
        auto got = read_some(source.get(), buffer.data(), buffer.size(), from);
        // Holds a read's error or, below, a write's result, so both failures share one cleanup.
        base::Result<void> step = got ? base::Result<void>{} : base::Result<void>(base::unexpected<base::Error>(got.error()));
        if (got && *got == 0) break;
        if (got) step = write_all(target.get(), std::string_view(buffer.data(), *got), to);
        if (!step) {
            target.reset();
            (void)remove_file(to);
            return step;
        }
    }
    return {};
}

base::Result<std::filesystem::path> followed_path(const std::filesystem::path& path) {
    std::error_code ec;
    auto followed = std::filesystem::canonical(path, ec);
    if (ec) return base::fail(base::file_error(path, ec.value()));
    return followed;
}

base::Result<std::filesystem::path> copy_beside(const std::filesystem::path& from,
                                                const std::filesystem::path& target, std::string_view infix) {
    const auto folder = target.parent_path();
    // With target "a.bin", infix ".new-" and process id 42 the first name tried is
    // "a.bin.new-42-0".
    const auto stem = target.filename().native() + std::string(infix) + std::to_string(own_pid()) + "-";
    for (unsigned n = 0; n < 1000; ++n) {
        const auto copy = folder / (stem + std::to_string(n));
        auto copied = copy_file_new(from, copy);
        if (!copied && copied.error().os_code() == EEXIST) continue;
        TORVANE_TRY(copied);
        // Flushed before the path is handed out, so a later rename does not put unflushed data in
        // place.
        if (auto synced = sync_file(copy); !synced) {
            (void)remove_file(copy);
            return base::fail(synced.error());
        }
        return copy;
    }
    // Reached only when all 1000 names, 0 to 999, were taken.
    return base::fail(base::file_error(folder / (stem + "999"), EEXIST));
}

base::Result<void> create_folders(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return base::fail(base::file_error(path, ec.value()));
    return {};
}

}  // namespace platform
