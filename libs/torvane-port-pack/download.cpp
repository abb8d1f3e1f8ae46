/*
 * Downloads one file whole into memory, checks it and moves it to its destination through a
 * temporary neighbour. download_checked works in a fixed order: request, size check, digest check,
 * part file, then persist_download, so a refused body is never written to disk.
 * permitted_download_url picks an address for a pack file; download_checked itself doesn't test
 * the address it is given against the allowed prefixes. The only shared state is the counter that
 * keeps part file names apart.
 */
#include "torvane-port-pack/download.hpp"

#include <atomic>
#include <system_error>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/walk.hpp"
#include "torvane-port-pack/modpack.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

std::atomic<std::uint64_t> part_counter{0};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Plain text comparison, so a prefix needs its closing slash: without it, a longer host name that
// starts the same way would match too.
bool has_allowed_prefix(std::string_view url, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes)
        if (url.starts_with(prefix)) return true;
    return false;
}

// Codes taken to mean that a hard link can't be made here; any other code, an existing destination
// included, stays a real failure.
bool no_hard_links(int code) {
    return code == static_cast<int>(std::errc::cross_device_link) ||
           code == static_cast<int>(std::errc::operation_not_permitted) ||
           code == static_cast<int>(std::errc::not_supported);
}

base::Result<void> write_new(const fs::path& path, std::string_view body) {
    TORVANE_TRY_ASSIGN(const auto file, platform::create_new_file(path, 0644));
    auto written = platform::write_all(file.get(), body, path);
    if (!written) return written;
    return platform::sync_fd(file.get(), path);
}

}  // namespace

base::Result<void> persist_download(const fs::path& part, const fs::path& dest, bool replace, std::string_view body) {
    if (replace) return platform::rename_entry(part, dest);
    auto linked = platform::hard_link(part, dest);
    if (linked) return platform::remove_file(part);
    if (!no_hard_links(linked.error().os_code())) return linked;
    auto copied = write_new(dest, body);
    // file_exists means the file there isn't ours and must stay; after another failure dest may be
    // our own half-written copy.
    if (!copied && copied.error().os_code() != static_cast<int>(std::errc::file_exists)) (void)platform::remove_file(dest);
    (void)platform::remove_file(part);
    return copied;
}

base::Result<void> download_checked(const Web& web, std::string_view url, std::optional<std::string_view> want_sha1,
                                    const fs::path& dest, bool replace) {
    auto wrap = [&](const base::Error& error) {
        return base::fail(error.with_message(fmt::format("{}: {}", url, error.message())));
    };
    WebRequest request{"GET", std::string(url), {}, {}, download_cap + 1};
    auto answer = web_send(web, request);
    if (!answer) return base::fail(answer.error());
    // A body of exactly download_cap bytes passes, one byte more is refused.
    if (answer->body.size() > download_cap)
        return base::fail(base::ErrorKind::TooLarge, fmt::format("{}: download exceeds 512 MiB", url));
    if (want_sha1) {
        const std::string got = sha1_hex(answer->body);
        if (!equal_ignoring_case(got, *want_sha1))
            return base::fail(fmt::format("{}: SHA-1 {}, the pack says {}", url, got, *want_sha1));
    }
    // Beside dest, so the rename or hard link stays within one file system; process id and counter
    // keep parallel downloads apart.
    const fs::path part = dest.parent_path() /
                          fmt::format(".torvane-download-{}-{}.part", platform::own_pid(), part_counter.fetch_add(1));
    if (auto written = write_new(part, answer->body); !written) {
        // On file_exists the part file isn't ours, so it is left alone.
        if (written.error().os_code() != static_cast<int>(std::errc::file_exists)) (void)platform::remove_file(part);
        return wrap(written.error());
    }
    if (auto moved = persist_download(part, dest, replace, answer->body); !moved) {
        (void)platform::remove_file(part);
        return wrap(moved.error());
    }
    return {};
}

std::optional<std::string> permitted_download_url(const PackFile& file, const Cache& cache,
                                                  const std::vector<std::string>& allowed_prefixes) {
    for (const std::string& url : file.downloads)
        if (has_allowed_prefix(url, allowed_prefixes)) return url;
    if (!file.sha1) return std::nullopt;
    const json::Value* version = cache.version_for_sha1(*file.sha1);
    const json::Value* files = version && version->is_object() ? version->find("files") : nullptr;
    const json::Array* list = files ? files->as_array() : nullptr;
    if (!list) return std::nullopt;
    for (const json::Value& entry : *list) {
        if (!entry.is_object()) continue;
        const json::Value* hashes = entry.find("hashes");
        const json::Value* sha1 = hashes && hashes->is_object() ? hashes->find("sha1") : nullptr;
        // A version can list several files, so only the entry with this very digest counts.
        if (!sha1 || !sha1->as_string() || *sha1->as_string() != *file.sha1) continue;
        const json::Value* url = entry.find("url");
        if (url && url->as_string() && has_allowed_prefix(*url->as_string(), allowed_prefixes))
            return url->as_string()->str();
        // The first entry with the digest decides: if it has no permitted address, later entries
        // aren't tried.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace torvane_port_pack
