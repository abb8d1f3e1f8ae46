#include "relocation/relocation.hpp"
#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "base/text.hpp"
#include "platform/threads.hpp"
#include "platform/walk.hpp"

#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace relocation {
namespace fs = std::filesystem;
namespace {

using platform::EntryKind;
using platform::Folder;

base::Error refusal(const fs::path& path) {
    return base::Error(fmt::format(fmt::runtime(link_refusal), base::display(path)));
}

base::Error changed(const fs::path& source) {
    return base::Error(
        fmt::format("Source changed during copying: {}; stop all writers and retry", base::display(source)));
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
            if (base::path_within(entry, skip) && base::path_within(skip, entry)) return true;
        } else if (entry == skip) {
            return true;
        }
    }
    return false;
}

// The digest of an open file from its start.
base::Result<platform::digest::Bytes> digest_of(int fd, const fs::path& path, std::vector<char>& buffer) {
    TORVANE_TRY(platform::rewind(fd, path));
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    for (;;) {
        TORVANE_TRY_ASSIGN(const auto n, platform::read_some(fd, buffer.data(), buffer.size(), path));
        if (n == 0) return hasher.finish();
        hasher.update(std::string_view(buffer.data(), n));
    }
}

base::Result<void> copy_content(int from, int to, const fs::path& source, const fs::path& target,
                                    std::vector<char>& buffer) {
    for (;;) {
        auto n = platform::read_some(from, buffer.data(), buffer.size(), source);
        if (!n) return base::fail(base::file_error(target, n.error().os_code()));
        if (*n == 0) return {};
        if (auto written = platform::write_all(to, std::string_view(buffer.data(), *n), target); !written)
            return written;
    }
}

using Held = std::shared_ptr<const Folder>;

// A file copied and waiting for its check, or (without `from`) a folder whose
// content is complete and waits for its bits and its flush.
struct Pending {
    Held from;
    Held to;
    std::string name;
    std::string to_name;
    platform::EntryInfo before;
    platform::FileId source_id;
};

// Files are copied first and checked in batches: one flush of the target's
// file system puts a whole batch on the disk before any of it is read back,
// in place of a flush per file, and one more at the end carries the folders
// and the bits set after the checks. The checks run in copying order, so the first
// failure is the one a file-by-file copy would have met first. A batch ends
// after `held_limit` folders, so the descriptors it keeps open stay few.
class Copier {
public:
    Copier(std::vector<fs::path> skips, const Observer& observer)
        : skips_(std::move(skips)), observer_(observer), copy_buffer_(1 << 20), digest_buffer_(1 << 20) {}

    base::Result<void> entry(const Held& from_folder, const std::string& name, const Held& to_folder,
                                 const std::string& to_name, bool root);
    // Flushes and checks everything copied so far.
    base::Result<void> flush();

private:
    static constexpr std::size_t held_limit = 128;

    base::Result<void> copy_file(const Held& from_folder, const std::string& name, const Held& to_folder,
                                     const std::string& to_name, const platform::EntryInfo& before);
    base::Result<void> verify(const Pending& file);
    base::Result<void> complete(const Pending& folder);

    std::vector<fs::path> skips_;
    const Observer& observer_;
    std::vector<char> copy_buffer_;
    std::vector<char> digest_buffer_;
    std::vector<char> second_buffer_;
    std::vector<Pending> pending_;
    std::size_t held_ = 0;
};

// Source and target are both reached from their folders' descriptors, so a
// name swapped for a link meanwhile is never followed.
base::Result<void> Copier::copy_file(const Held& from_folder, const std::string& name, const Held& to_folder,
                                         const std::string& to_name, const platform::EntryInfo& before) {
    const fs::path source = from_folder->path() / name;
    const fs::path target = to_folder->path() / to_name;
    auto from = from_folder->open_file(name);
    if (!from) {
        auto now = from_folder->entry(name);
        if (now && platform::is_special(now->kind)) return base::fail(refusal(source));
        return base::fail(from.error());
    }
    TORVANE_TRY_ASSIGN(const auto opened, platform::descriptor_info(from->get(), source));
    if (opened.kind != EntryKind::File) return base::fail(refusal(source));
    TORVANE_TRY_ASSIGN(const auto to, to_folder->create_file(to_name, 0600));
    TORVANE_TRY(copy_content(from->get(), to.get(), source, target, copy_buffer_));
    if (observer_.after_copy) observer_.after_copy(source, target);
    pending_.push_back({from_folder, to_folder, name, to_name, before, platform::file_id(from->get())});
    return {};
}

base::Result<void> Copier::verify(const Pending& file) {
    const fs::path source = file.from->path() / file.name;
    const fs::path target = file.to->path() / file.to_name;
    // The source is read again from its folder's descriptor; one that is no
    // longer the file that was copied fails below.
    auto from = file.from->open_file(file.name);
    if (!from) {
        auto now = file.from->entry(file.name);
        if (now && platform::is_special(now->kind)) return base::fail(refusal(source));
        if (now && now->kind == EntryKind::Missing) return base::fail(changed(source));
        return base::fail(from.error());
    }
    // What was stored is read back through a fresh descriptor of the copy.
    TORVANE_TRY_ASSIGN(const auto stored, file.to->open_file(file.to_name));
    base::Result<platform::digest::Bytes> source_digest = platform::digest::Bytes{};
    base::Result<platform::digest::Bytes> target_digest = platform::digest::Bytes{};
    if (file.before.size >= (8u << 20)) {
        // A big file's two digests run side by side.
        if (second_buffer_.empty()) second_buffer_.resize(digest_buffer_.size());
        std::thread other = platform::start_thread("copy digest", [&] {
            source_digest = digest_of(from->get(), source, second_buffer_);
        });
        target_digest = digest_of(stored.get(), target, digest_buffer_);
        other.join();
    } else {
        source_digest = digest_of(from->get(), source, digest_buffer_);
        if (source_digest) target_digest = digest_of(stored.get(), target, digest_buffer_);
    }
    TORVANE_TRY(source_digest);
    TORVANE_TRY(target_digest);
    if (*source_digest != *target_digest)
        return base::fail(fmt::format("Copy verification failed for {}", base::display(source)));

    auto after = file.from->entry(file.name);
    TORVANE_TRY(after);
    if (platform::is_special(after->kind)) return base::fail(refusal(source));
    if (after->kind != EntryKind::File || after->size != file.before.size ||
        after->modified_ns != file.before.modified_ns || platform::file_id(from->get()) != file.source_id)
        return base::fail(changed(source));
    // Only a verified copy takes the source's bits (a read-only source gives a read-only copy).
    TORVANE_TRY(platform::set_mode(stored.get(), file.before.mode, target));
    observer_.say("Verified file");
    return {};
}

base::Result<void> Copier::complete(const Pending& folder) { return folder.to->set_mode(folder.before.mode); }

base::Result<void> Copier::flush() {
    if (pending_.empty()) return {};
    auto batch = std::exchange(pending_, {});
    held_ = 0;
    TORVANE_TRY(batch.front().to->sync_file_system());
    for (const auto& step : batch) TORVANE_TRY(step.from ? verify(step) : complete(step));
    return {};
}

base::Result<void> Copier::entry(const Held& from_folder, const std::string& name, const Held& to_folder,
                                     const std::string& to_name, bool root) {
    const fs::path source = from_folder->path() / name;
    auto info = from_folder->entry(name);
    TORVANE_TRY(info);
    if (info->kind == EntryKind::Missing) {
        // A root that never existed becomes an empty folder; an entry that went
        // away while its folder was copied was being changed.
        if (!root) return base::fail(changed(source));
        TORVANE_TRY(to_folder->make_folder(to_name, 0700));
        return to_folder->sync();
    }
    if (platform::is_special(info->kind)) return base::fail(refusal(source));
    if (info->kind == EntryKind::File) return copy_file(from_folder, name, to_folder, to_name, *info);

    auto opened = from_folder->open_folder(name);
    if (!opened) {
        auto now = from_folder->entry(name);
        if (now && platform::is_special(now->kind)) return base::fail(refusal(source));
        return base::fail(opened.error());
    }
    const auto from = std::make_shared<const Folder>(std::move(*opened));
    // Owner-only while it fills; it takes the source's bits once complete.
    TORVANE_TRY(to_folder->make_folder(to_name, 0700));
    TORVANE_TRY_ASSIGN(auto made, to_folder->open_folder(to_name));
    const auto to = std::make_shared<const Folder>(std::move(made));
    ++held_;
    TORVANE_TRY_ASSIGN(const auto names, from->names());
    for (const auto& child : names) {
        if (skipped(from->path() / child, skips_)) continue;
        TORVANE_TRY(entry(from, child, to, child, false));
    }
    pending_.push_back({nullptr, to, {}, {}, *info, {}});
    if (held_ >= held_limit) return flush();
    return {};
}

}  // namespace

void Observer::say(std::string_view line) const {
    if (lines) return lines(line);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

base::Result<void> copy_verified_tree(const fs::path& source, const fs::path& target, const fs::path& bootstrap,
                                          const Observer& observer) {
    // The roots' parents are reached by path (they were checked as data roots);
    // the roots and everything below them by descriptor.
    auto parent_of = [](const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); };
    auto to = Folder::open(parent_of(target), true);
    if (!to) return base::fail(base::file_error(target, to.error().os_code()));
    const std::string to_name = target.filename().string();
    auto from = Folder::open(parent_of(source), true);
    if (!from) {
        // No parent, no source: a root that never existed becomes an empty folder.
        if (!from.error().not_found()) return base::fail(base::file_error(source, from.error().os_code()));
        TORVANE_TRY(to->make_folder(to_name, 0700));
        return to->sync();
    }
    const auto from_parent = std::make_shared<const Folder>(std::move(*from));
    const auto to_parent = std::make_shared<const Folder>(std::move(*to));
    Copier copier(skip_list(bootstrap), observer);
    auto copied = copier.entry(from_parent, source.filename().string(), to_parent, to_name, true);
    // What was copied before a failure is checked first: a failure there came earlier.
    TORVANE_TRY(copier.flush());
    TORVANE_TRY(copied);
    // Every folder the copy made is on the disk, with its entries and the
    // bits given after the checks, before location.json can name it.
    return to_parent->sync_file_system();
}

}  // namespace relocation
