#include "relocation/relocation.hpp"
#include "relocation/seams.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/constants.hpp"
#include "platform/text.hpp"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

namespace relocation {
namespace fs = std::filesystem;
namespace {

struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

std::mutex sink_mutex;
LineSink line_sink;
AfterCopy after_copy;

void say(std::string_view line) {
    LineSink sink;
    {
        std::lock_guard lock(sink_mutex);
        sink = line_sink;
    }
    if (sink) return sink(line);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

platform::Error refusal(const fs::path& path) {
    return platform::Error(fmt::format(fmt::runtime(link_refusal), platform::display(path)));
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

platform::Result<void> make_folder(const fs::path& path) {
    // Owner-only while it fills; it takes the source's bits once complete.
    if (::mkdir(path.c_str(), 0700) != 0) return platform::fail(platform::file_error(path, errno));
    return {};
}

platform::Result<void> set_mode(const fs::path& path, std::uint32_t mode) {
    if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return platform::fail(platform::file_error(path, errno));
    return {};
}

platform::Result<std::vector<std::string>> list(const fs::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return platform::fail(platform::file_error(folder, errno));
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            const int code = errno;
            ::closedir(listing);
            if (code != 0) return platform::fail(platform::file_error(folder, code));
            return names;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
}

platform::Result<void> copy_content(int from, int to, const fs::path& target) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return platform::fail(platform::file_error(target, errno));
        }
        if (n == 0) return {};
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = ::write(to, buffer + done, static_cast<size_t>(n - done));
            if (written < 0) {
                if (errno == EINTR) continue;
                return platform::fail(platform::file_error(target, errno));
            }
            done += written;
        }
    }
}

platform::Result<void> copy_file(const fs::path& source, const fs::path& target, const platform::EntryInfo& before) {
    const Fd from{::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (from.fd < 0) return platform::fail(platform::file_error(source, errno));
    const Fd to{::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)};
    if (to.fd < 0) return platform::fail(platform::file_error(target, errno));
    if (auto copied = copy_content(from.fd, to.fd, target); !copied) return copied;
    if (auto synced = platform::sync_fd(to.fd, target); !synced) return synced;
    if (after_copy) after_copy(source, target);

    using platform::digest::Algorithm, platform::digest::Links;
    auto source_digest = platform::digest::hash_file(source, Algorithm::sha256, Links::refuse);
    TORVANE_TRY(source_digest);
    auto target_digest = platform::digest::hash_file(target, Algorithm::sha256, Links::refuse);
    TORVANE_TRY(target_digest);
    if (*source_digest != *target_digest)
        return platform::fail(fmt::format("Copy verification failed for {}", platform::display(source)));

    auto after = platform::entry_info(source);
    TORVANE_TRY(after);
    if (platform::is_special(after->kind)) return platform::fail(refusal(source));
    if (after->kind != platform::EntryKind::File || after->size != before.size ||
        after->modified_ns != before.modified_ns)
        return platform::fail(fmt::format("Source changed during copying: {}; stop all writers and retry",
                                          platform::display(source)));
    // Only a verified copy takes the source's bits (a read-only source gives a read-only copy).
    if (::fchmod(to.fd, static_cast<mode_t>(before.mode)) != 0)
        return platform::fail(platform::file_error(target, errno));
    say("Verified file");
    return {};
}

platform::Result<void> copy_tree(const fs::path& source, const fs::path& target, const std::vector<fs::path>& skips) {
    auto info = platform::entry_info(source);
    TORVANE_TRY(info);
    if (info->kind == platform::EntryKind::Missing) return make_folder(target);
    if (platform::is_special(info->kind)) return platform::fail(refusal(source));
    if (info->kind == platform::EntryKind::File) return copy_file(source, target, *info);

    if (auto made = make_folder(target); !made) return made;
    auto names = list(source);
    TORVANE_TRY(names);
    for (const auto& name : *names) {
        const auto entry = source / name;
        if (skipped(entry, skips)) continue;
        if (auto copied = copy_tree(entry, target / name, skips); !copied) return copied;
    }
    return set_mode(target, info->mode);
}

}  // namespace

void say_line(std::string_view line) { say(line); }

LineSink set_line_sink(LineSink sink) {
    std::lock_guard lock(sink_mutex);
    return std::exchange(line_sink, std::move(sink));
}

AfterCopy set_after_copy(AfterCopy hook) { return std::exchange(after_copy, std::move(hook)); }

platform::Result<void> copy_access_permissions(const fs::path& source, const fs::path& target) {
    auto info = platform::entry_info(source);
    TORVANE_TRY(info);
    if (::chmod(target.c_str(), static_cast<mode_t>(info->mode)) != 0)
        return platform::fail(fmt::format("Cannot preserve access permissions on {}: {}", platform::display(target),
                                          platform::system_text(errno)));
    return {};
}

platform::Result<void> copy_verified_tree(const fs::path& source, const fs::path& target, const fs::path& bootstrap) {
    return copy_tree(source, target, skip_list(bootstrap));
}

}  // namespace relocation
