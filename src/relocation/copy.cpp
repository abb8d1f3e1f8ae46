#include "relocation/relocation.hpp"
#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/text.hpp"
#include "platform/walk.hpp"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace relocation {
namespace fs = std::filesystem;
namespace {

using platform::EntryKind;
using platform::Folder;

platform::Error refusal(const fs::path& path) {
    return platform::Error(fmt::format(fmt::runtime(link_refusal), platform::display(path)));
}

platform::Error changed(const fs::path& source) {
    return platform::Error(
        fmt::format("Source changed during copying: {}; stop all writers and retry", platform::display(source)));
}

// The bootstrap files, resolved as location.json's own path is; one that cannot
// be resolved is simply not skipped.
std::vector<fs::path> skip_list(const fs::path& bootstrap) {
    std::vector<fs::path> skips;
    if (bootstrap.empty()) return skips;
    const fs::path candidates[] = {bootstrap, bootstrap.parent_path() / "migration.lock",
                                   bootstrap.parent_path() / "location.json.new"};
    for (const auto& candidate : candidates) {
        std::error_code error;
        auto resolved = fs::weakly_canonical(candidate, error);
        if (!error) skips.push_back(std::move(resolved));
    }
    return skips;
}

// Exactly the bootstrap files: where file names are case-sensitive, the
// player's own LOCATION.JSON beside location.json is data and moves along.
bool skipped(const fs::path& entry, const std::vector<fs::path>& skips) {
    for (const auto& skip : skips) {
        if constexpr (platform::file_names_ignore_case) {
            if (platform::path_within(entry, skip) && platform::path_within(skip, entry)) return true;
        } else if (entry == skip) {
            return true;
        }
    }
    return false;
}

// The digest of an open file from its start.
platform::Result<platform::digest::Bytes> digest_of(int fd, const fs::path& path) {
    TORVANE_TRY(platform::rewind(fd, path));
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    std::vector<char> buffer(65536);
    for (;;) {
        TORVANE_TRY_ASSIGN(const auto n, platform::read_some(fd, buffer.data(), buffer.size(), path));
        if (n == 0) return hasher.finish();
        hasher.update(std::string_view(buffer.data(), n));
    }
}

platform::Result<void> copy_content(int from, int to, const fs::path& source, const fs::path& target) {
    char buffer[8192];
    for (;;) {
        auto n = platform::read_some(from, buffer, sizeof buffer, source);
        if (!n) return platform::fail(platform::file_error(target, n.error().os_code()));
        if (*n == 0) return {};
        if (auto written = platform::write_all(to, std::string_view(buffer, *n), target); !written) return written;
    }
}

// Source and target are both reached from their folders' descriptors, so a
// name swapped for a link meanwhile is never followed.
platform::Result<void> copy_file(const Folder& from_folder, const std::string& name, const Folder& to_folder,
                                 const std::string& to_name, const platform::EntryInfo& before,
                                 const Observer& observer) {
    const fs::path source = from_folder.path() / name;
    const fs::path target = to_folder.path() / to_name;
    auto from = from_folder.open_file(name);
    if (!from) {
        auto now = from_folder.entry(name);
        if (now && platform::is_special(now->kind)) return platform::fail(refusal(source));
        return platform::fail(from.error());
    }
    TORVANE_TRY_ASSIGN(const auto opened, platform::descriptor_info(from->get(), source));
    if (opened.kind != EntryKind::File) return platform::fail(refusal(source));
    TORVANE_TRY_ASSIGN(const auto to, to_folder.create_file(to_name, 0600));
    TORVANE_TRY(copy_content(from->get(), to.get(), source, target));
    TORVANE_TRY(platform::sync_fd(to.get(), target));
    if (observer.after_copy) observer.after_copy(source, target);

    // What was stored is read back through a fresh descriptor of the copy.
    TORVANE_TRY_ASSIGN(const auto stored, to_folder.open_file(to_name));
    TORVANE_TRY_ASSIGN(const auto source_digest, digest_of(from->get(), source));
    TORVANE_TRY_ASSIGN(const auto target_digest, digest_of(stored.get(), target));
    if (source_digest != target_digest)
        return platform::fail(fmt::format("Copy verification failed for {}", platform::display(source)));

    auto after = from_folder.entry(name);
    TORVANE_TRY(after);
    if (platform::is_special(after->kind)) return platform::fail(refusal(source));
    auto reopened = from_folder.open_file(name);
    if (after->kind != EntryKind::File || after->size != before.size || after->modified_ns != before.modified_ns ||
        !reopened || !platform::same_file(from->get(), reopened->get()))
        return platform::fail(changed(source));
    // Only a verified copy takes the source's bits (a read-only source gives a read-only copy).
    TORVANE_TRY(platform::set_mode(to.get(), before.mode, target));
    observer.say("Verified file");
    return {};
}

platform::Result<void> copy_entry(const Folder& from_folder, const std::string& name, const Folder& to_folder,
                                  const std::string& to_name, const std::vector<fs::path>& skips, bool root,
                                  const Observer& observer) {
    const fs::path source = from_folder.path() / name;
    auto info = from_folder.entry(name);
    TORVANE_TRY(info);
    if (info->kind == EntryKind::Missing) {
        // A root that never existed becomes an empty folder; an entry that went
        // away while its folder was copied was being changed.
        if (!root) return platform::fail(changed(source));
        TORVANE_TRY(to_folder.make_folder(to_name, 0700));
        return to_folder.sync();
    }
    if (platform::is_special(info->kind)) return platform::fail(refusal(source));
    if (info->kind == EntryKind::File) return copy_file(from_folder, name, to_folder, to_name, *info, observer);

    auto from = from_folder.open_folder(name);
    if (!from) {
        auto now = from_folder.entry(name);
        if (now && platform::is_special(now->kind)) return platform::fail(refusal(source));
        return platform::fail(from.error());
    }
    // Owner-only while it fills; it takes the source's bits once complete.
    TORVANE_TRY(to_folder.make_folder(to_name, 0700));
    TORVANE_TRY_ASSIGN(const auto to, to_folder.open_folder(to_name));
    TORVANE_TRY_ASSIGN(const auto names, from->names());
    for (const auto& child : names) {
        if (skipped(from->path() / child, skips)) continue;
        TORVANE_TRY(copy_entry(*from, child, to, child, skips, false, observer));
    }
    TORVANE_TRY(to.set_mode(info->mode));
    // Every folder the copy made is on the disk, with its entries, before
    // location.json can name it.
    TORVANE_TRY(to.sync());
    return {};
}

}  // namespace

void Observer::say(std::string_view line) const {
    if (lines) return lines(line);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

platform::Result<void> copy_access_permissions(const fs::path& source, const fs::path& target) {
    auto info = platform::entry_info(source);
    TORVANE_TRY(info);
    std::error_code ec;
    fs::permissions(target, static_cast<fs::perms>(info->mode), fs::perm_options::replace, ec);
    if (ec)
        return platform::fail(fmt::format("Cannot preserve access permissions on {}: {}", platform::display(target),
                                          platform::system_text(ec.value())));
    return {};
}

platform::Result<void> copy_verified_tree(const fs::path& source, const fs::path& target, const fs::path& bootstrap,
                                          const Observer& observer) {
    // The roots' parents are reached by path (they were checked as data roots);
    // the roots and everything below them by descriptor.
    auto parent_of = [](const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); };
    auto to = Folder::open(parent_of(target), true);
    if (!to) return platform::fail(platform::file_error(target, to.error().os_code()));
    const std::string to_name = target.filename().string();
    auto from = Folder::open(parent_of(source), true);
    if (!from) {
        // No parent, no source: a root that never existed becomes an empty folder.
        if (!from.error().not_found()) return platform::fail(platform::file_error(source, from.error().os_code()));
        TORVANE_TRY(to->make_folder(to_name, 0700));
        return to->sync();
    }
    return copy_entry(*from, source.filename().string(), *to, to_name, skip_list(bootstrap), true, observer);
}

}  // namespace relocation
