/*
 * Copies a tree by recursion, sending each entry that isn't a folder through a temporary name
 * beside its target and then a rename. A reader of the target therefore doesn't see a half-written
 * file. An optional meter, shared by the whole recursion, adds up the bytes written and reports
 * the fraction done.
 */
#include "instances/copy.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/descriptor.hpp"
#include "platform/entries.hpp"
#include "platform/executable.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace instances {
namespace {

namespace fs = std::filesystem;

// The same folder keeps the rename within one file system, and the process id and counter keep
// simultaneous copies apart. For level.dat, process 812 and counter 0 the name is
// .level.dat.812.0.part.
fs::path temp_beside(const fs::path& to) {
    static std::atomic<unsigned> counter{0};
    return to.parent_path() / fmt::format(".{}.{}.{}.part", to.filename().string(), platform::process_id(), counter++);
}

base::Result<void> copy_bytes(int in, int out, const fs::path& from, const fs::path& temp, CopyMeter* meter) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        TORVANE_TRY_ASSIGN(std::size_t n, platform::read_some(in, buffer.data(), buffer.size(), from));
        if (n == 0) return {};
        TORVANE_TRY(platform::write_all(out, std::string_view(buffer.data(), n), temp));
        if (meter) meter->add(n);
    }
}

// An error ends the walk with the sum so far, so the total can be too low; CopyMeter::add caps its
// fraction for that.
std::uint64_t tree_bytes(const fs::path& tree) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(tree, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code size_ec;
        if (it->is_regular_file(size_ec) && !it->is_symlink(size_ec)) total += it->file_size(size_ec);
    }
    return total;
}

base::Result<void> place(const fs::path& temp, const fs::path& to) {
    auto renamed = platform::rename_entry(temp, to);
    if (!renamed) (void)platform::remove_file(temp);
    return renamed;
}

}  // namespace

// The test reads the member because the parameter has been moved from by then, which relies on
// progress_ being declared before total_. Without a progress the tree isn't walked at all.
CopyMeter::CopyMeter(const fs::path& tree, base::Progress progress)
    : progress_(std::move(progress)), total_(progress_ ? tree_bytes(tree) : 0) {}

void CopyMeter::add(std::uint64_t bytes) {
    done_ += bytes;
    if (!progress_ || total_ == 0) return;
    // One MiB of three gives 333, told as 0.333. The cap holds the result at 1000 if more is
    // copied than was measured.
    const std::uint64_t now = std::min<std::uint64_t>(done_, total_) * 1000 / total_;
    if (now == told_) return;
    told_ = now;
    progress_(static_cast<float>(now) / 1000.0f);
}

base::Result<void> copy_entry(const fs::path& from, const fs::path& to, CopyMeter* meter) {
    const fs::path temp = temp_beside(to);
    TORVANE_TRY_ASSIGN(const platform::EntryInfo info, platform::entry_info(from));
    if (info.kind == platform::EntryKind::Missing) return base::fail(base::file_error(from, ENOENT));
    if (info.kind == platform::EntryKind::Link) {
        std::error_code ec;
        auto target = fs::read_symlink(from, ec);
        if (ec) return base::fail(base::file_error(from, ec.value()));
        fs::create_symlink(target, temp, ec);
        if (ec) return base::fail(base::file_error(temp, ec.value()));
        return place(temp, to);
    }
    // Success is returned with nothing made at `to`, so a folder copy carries on past such an
    // entry.
    if (info.kind != platform::EntryKind::File) return {};  // FIFOs, sockets and devices hold no game data
    TORVANE_TRY_ASSIGN(const platform::FileDescriptor in,
                       platform::open_file(from, platform::Access::Read, {.no_follow = true, .no_wait = true}));
    TORVANE_TRY_ASSIGN(const platform::FileDescriptor out, platform::create_new_file(temp, info.mode));
    auto copied = copy_bytes(in.get(), out.get(), from, temp, meter);
    if (!copied) {
        (void)platform::remove_file(temp);
        return copied;
    }
    return place(temp, to);
}

base::Result<void> copy_folder(const fs::path& from, const fs::path& to, CopyMeter* meter) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return base::fail(base::file_error(to, ec.value()));
    fs::directory_iterator it(from, ec), end;
    if (ec) return base::fail(base::file_error(from, ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path source = it->path();
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(source));
        const fs::path target = to / source.filename();
        if (info.kind == platform::EntryKind::Folder)
            TORVANE_TRY(copy_folder(source, target, meter));
        else
            TORVANE_TRY(copy_entry(source, target, meter));
    }
    // A failed increment turns `it` into the end iterator, so the loop simply stops. This test
    // tells that from a finished walk.
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

void remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);  // removes links themselves, never what they point at
}

}  // namespace instances
