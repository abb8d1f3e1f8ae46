/*
 * Keeps pictures on disk as PNG files named after a SHA-1 of their address and the size shown; a
 * fetched one has a tag file beside it with the server's validators. A fetch answers from disk for
 * a week, then asks the server whether the picture changed, and hands new bytes on to be decoded,
 * shrunk and stored. Icons read from mod jars share the folder and the naming, and storing a
 * picture prunes the oldest entries. Apart from that, `ProjectIcons` maps project ids to icon
 * addresses, in memory behind a mutex and in a JSON file.
 */
#include "content/image_cache.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "content/png_writer.hpp"
#include "content/thumbnails.hpp"
#include "http_agent/http_agent.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/part_file.hpp"
#include "platform/process.hpp"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t image_url_limit = 2048;
constexpr std::int64_t week_ns = 604'800LL * 1'000'000'000LL;
constexpr std::uint64_t body_limit = 8'388'608;
// Measured over everything in the image folder, so tag files and unfinished part files count too.
constexpr std::uint64_t folder_cap = 134'217'728;
// Decoded pictures stay within this many pixels a side.
constexpr std::uint32_t decode_side_limit = 8192;

// Tells apart the fetches of this process; the process id in the name tells apart those of several
// launchers.
std::atomic<std::uint64_t> fetch_counter{0};

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A name of this fetch alone beside `path`, so two fetches never share one.
fs::path unique_sibling(const fs::path& path, std::string_view extension) {
    // For "ab12-64.png" in process 4321 the first name is "ab12-64.4321-0.part". It stays in the
    // same folder, so the finished file can be moved into place without crossing file systems.
    auto name = path.stem().string();
    return path.parent_path() /
           fmt::format("{}.{}-{}.{}", name, platform::own_pid(), fetch_counter.fetch_add(1), extension);
}

// The tag file holds the ETag on its first line and Last-Modified on its second; a missing file
// gives two empty texts, which the fetch doesn't send.
std::pair<std::string, std::string> read_validators(const fs::path& tag) {
    auto text = platform::read_text(tag);
    if (!text) return {};
    auto lines = base::split_lines(*text);
    // Pads a short file with empty lines and drops extra ones, so both indexes below exist.
    lines.resize(2);
    return {std::string(lines[0]), std::string(lines[1])};
}

constexpr std::array image_hosts = {
    endpoints::modrinth_images,       endpoints::curseforge_images, endpoints::curseforge_thumbnails,
    endpoints::fabric_loader_images,  endpoints::forge_images,      endpoints::game_mods_pages,
    endpoints::game_mods_pages_mirror,
};

// Goes by code points rather than bytes, so white space outside ASCII is found too. The loop ends
// because each step takes a code point off the front of the local view.
bool holds_white_space(std::string_view text) {
    while (!text.empty())
        if (base::unicode::is_whitespace(base::take_code_point(text))) return true;
    return false;
}

}  // namespace

base::Result<void> check_image_url(std::string_view url) {
    bool known = false;
    for (auto prefix : image_hosts) known = known || url.starts_with(prefix);
    if (!known) return base::fail("not on Modrinth's or CurseForge's image servers over HTTPS");
    // The length is in bytes: 2048 still passes, 2049 doesn't.
    if (url.size() > image_url_limit || holds_white_space(url)) return base::fail("not a plain URL");
    return {};
}

namespace {

// The file's version: a picture written over it (a new file moved into its
// place) changes its identity and time, a revalidated one its time.
std::string version_of(const platform::EntryInfo& info) {
    return fmt::format("{:x}-{:x}-{:x}", info.inode, info.modified_ns, info.size);
}

// The file at `path`, with its version, when it is a regular file.
std::optional<CachedImage> cached_file(const fs::path& path) {
    const auto info = platform::entry_info(path);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    return CachedImage{path, version_of(*info)};
}

}  // namespace

// `url` can be any text that names a picture, as the jar icons use it: the hash makes a plain file
// name of it. Each size has a file of its own, so one picture shown at 64 and at 128 is stored
// twice.
fs::path cached_image_path(const fs::path& root, std::string_view url, std::uint32_t size) {
    return root / "mod-browser" / "images" /
           fmt::format("{}-{}.png", platform::digest::hex_of(platform::digest::Algorithm::sha1, url), size);
}

std::optional<CachedImage> find_cached_image(const fs::path& root, std::string_view url, std::uint32_t size) {
    return cached_file(cached_image_path(root, url, size));
}

bool cached_image_is_stale(const fs::path& root, std::string_view url, std::uint32_t size) {
    auto info = platform::entry_info(cached_image_path(root, url, size));
    // A picture that isn't there is not stale; callers that need to know whether it exists ask
    // `find_cached_image`.
    if (!info || info->kind == platform::EntryKind::Missing) return false;
    // The difference is signed, so a file dated in the future gives a negative age and stays
    // fresh.
    return now_ns() - info->modified_ns > week_ns;
}

base::Result<CachedImage> fetch_cached_image(http_agent::Session& session, const fs::path& root,
                                             std::string_view url, std::uint32_t size) {
    const auto path = cached_image_path(root, url, size);
    const auto kept = find_cached_image(root, url, size);
    const bool cached = kept.has_value();
    // A fresh copy is returned before the address check and without a request.
    if (cached && !cached_image_is_stale(root, url, size)) return *kept;
    auto allowed = check_image_url(url);
    if (!allowed) return base::fail(fmt::format("{}: {}", url, allowed.error().message()));
    http_agent::Request request;
    request.url = std::string(url);
    auto tag = fs::path(path).replace_extension("tag");
    // Validators go out only while the picture itself is still on disk: after a prune took it but
    // left the tag, a 304 would leave nothing to show.
    if (cached) {
        auto [etag, modified] = read_validators(tag);
        if (!etag.empty()) request.headers.emplace_back("If-None-Match", etag);
        if (!modified.empty()) request.headers.emplace_back("If-Modified-Since", modified);
    }
    auto agent = http_agent::shared_http_agent(session, "browser", http_agent::proxy_for_url(session, url));
    auto response = agent.send(request);
    if (!response) return base::fail(fmt::format("{}: {}", url, response.error().message()));
    if (response->status() >= 400)
        return base::fail(fmt::format("{}: the server answered {}", url, response->status()));
    if (response->status() == 304 && cached) {
        // Still the same picture: it counts as fresh for another week.
        std::error_code ec;
        // The new time restarts the week and also changes the version, though the picture is the
        // same. An error is ignored: the old time then stays, and the next call asks the server
        // again.
        fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
        // Falls back to the earlier look when the file can't be read again, for instance after a
        // prune.
        return cached_file(path).value_or(*kept);
    }
    // A header the server didn't send leaves its line empty, so the second line stays
    // Last-Modified even without an ETag.
    const auto validators = fmt::format("{}\n{}\n", response->header("etag").value_or(""),
                                        response->header("last-modified").value_or(""));
    std::string body;
    std::vector<char> buffer(65536);
    for (;;) {
        auto n = response->read(buffer);
        if (!n) return base::fail(fmt::format("{}: {}", url, n.error().message()));
        if (*n == 0) break;
        body.append(buffer.data(), *n);
        // Checked after each read, so the body in memory passes the limit by at most one buffer of
        // 65,536 bytes. Exactly 8,388,608 bytes are accepted.
        if (body.size() > body_limit)
            return base::fail(fmt::format("{}: larger than {} MB", url, body_limit / (1024 * 1024)));
    }
    // The picture goes first: bytes that don't decode return here and leave the old picture with
    // its old tag. The tag's own write may fail without failing the fetch.
    TORVANE_TRY_ASSIGN(auto stored, store_cached_image(root, url, size, body));
    (void)platform::write_atomically(tag, validators, unique_sibling(tag, "tag-part"));
    return stored;
}

base::Result<CachedImage> store_cached_image(const fs::path& root, std::string_view url, std::uint32_t size,
                                             std::string_view bytes) {
    const auto path = cached_image_path(root, url, size);
    const auto folder = path.parent_path();
    // Decoding comes before any change on disk, and its limits bound what a small file can unpack
    // to.
    auto decoded = pictures::decode_picture_bytes_within(bytes, {decode_side_limit, pictures::general_allocation_limit});
    if (!decoded) return base::fail(fmt::format("{}: {}", url, decoded.error().message()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    auto picture = std::move(decoded->picture);
    // One side too long is enough: with size 64, a 512x40 picture is resized, while a 48x48 one
    // keeps its size and isn't enlarged.
    if (picture.width > size || picture.height > size)
        picture = pictures::resize_triangle(picture, pictures::fit_size(picture.width, picture.height, size));
    TORVANE_TRY_ASSIGN(auto png, encode_png(picture));
    // Written under its own name and then moved, so a reader of `path` doesn't meet a half-written
    // PNG and a failed write leaves the earlier picture.
    TORVANE_TRY_ASSIGN(auto part, platform::PartFile::create(unique_sibling(path, "part")));
    TORVANE_TRY(part.write(png));
    TORVANE_TRY(part.move_to(path));
    // Dated before the prune, which may take it at once when the folder is full.
    auto stored = cached_file(path);
    prune_image_cache(folder);
    if (!stored) return base::fail(base::file_error(path, ENOENT));
    return std::move(*stored);
}

std::optional<CachedImage> cached_jar_icon(const fs::path& root, const fs::path& jar, std::uint32_t size) {
    // A link to a jar stands for the jar it names (the mods list shows it so):
    // the jar's own size and time key its icon.
    std::error_code link_error;
    // A link that can't be resolved sets `link_error` and gives no icon.
    const fs::path target = fs::is_symlink(jar, link_error) ? fs::canonical(jar, link_error) : jar;
    if (link_error) return std::nullopt;
    const auto info = platform::entry_info(target);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    // A jar replaced or changed in place has another key, so its new icon is read.
    const auto key = fmt::format("jar:{}\n{}\n{}", jar.string(), info->size, info->modified_ns);
    // The key starts with "jar:" and takes the place of the address, which keeps jar icons apart
    // from fetched pictures in the same folder. It has no week's limit, as a changed jar gets
    // another key.
    const auto path = cached_image_path(root, key, size);
    // A size of 0 is the mark left for a jar without an icon: it answers none without opening the
    // jar again.
    if (const auto kept = platform::entry_info(path); kept && kept->kind == platform::EntryKind::File)
        return kept->size > 0 ? std::optional(CachedImage{path, version_of(*kept)}) : std::nullopt;
    const auto icon = read_jar_icon(target, size);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return std::nullopt;
    auto part = platform::PartFile::create(unique_sibling(path, "part"));
    // An empty file says the jar has no icon to read.
    if (!part || !part->write(icon.value_or(std::string())) || !part->move_to(path)) return std::nullopt;
    // Returns only after the empty mark is in place, so the next call can stop at the size check
    // above.
    if (!icon) return std::nullopt;
    auto stored = cached_file(path);
    prune_image_cache(path.parent_path());
    return stored;
}

// Frees just enough: with 140,000,000 bytes in the folder and oldest files of 4,000,000 and
// 3,000,000, both go, and 133,000,000 is below the cap of 134,217,728.
void prune_image_cache(const fs::path& images) {
    std::error_code ec;
    fs::directory_iterator it(images, ec);
    if (ec) return;
    std::vector<std::tuple<std::int64_t, std::uint64_t, fs::path>> entries;
    std::uint64_t total = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        auto info = platform::entry_info(it->path());
        if (!info || info->kind == platform::EntryKind::Missing) continue;
        entries.emplace_back(info->modified_ns, info->size, it->path());
        total += info->size;
    }
    // Tuples sort by time first, so the oldest come first; size and then path settle equal times.
    std::sort(entries.begin(), entries.end());
    for (const auto& [time, bytes, path] : entries) {
        if (total <= folder_cap) break;
        // A file that can't be removed still counts, so the next oldest goes in its place.
        if (platform::remove_file(path)) total -= bytes;
    }
}

namespace {

fs::path project_icons_file(const fs::path& root) { return root / "mod-browser" / "project-icons.json"; }

}  // namespace

std::map<std::string, std::string> read_project_icons(const fs::path& root) {
    std::map<std::string, std::string> icons;
    auto text = platform::read_text(project_icons_file(root), 16 * 1024 * 1024);
    if (!text) return icons;
    auto document = json::parse(*text);
    // Text that isn't JSON, or whose top level isn't an object, gives an empty map.
    const auto* members = document ? document->as_object() : nullptr;
    if (!members) return icons;
    // A file with any member that is not an address is not the map: none of it is kept.
    for (const auto& [id, url] : *members) {
        const auto* address = url.as_string();
        if (!address) return {};
        icons.insert_or_assign(std::string(id.view()), std::string(address->view()));
    }
    return icons;
}

// Call with `mutex_` held, as the three public methods do; it doesn't lock by itself because the
// mutex can't be taken twice by one thread. An empty result also fills `icons_`, so a missing file
// isn't read again.
std::map<std::string, std::string>& ProjectIcons::icons() {
    if (!icons_) icons_ = read_project_icons(root_);
    return *icons_;
}

std::optional<std::string> ProjectIcons::url(const std::string& project) {
    std::lock_guard lock(mutex_);
    const auto& known = icons();
    const auto found = known.find(project);
    if (found == known.end()) return std::nullopt;
    // Returned as a copy, since `keep` may replace the address once the lock is gone.
    return found->second;
}

std::vector<std::string> ProjectIcons::unknown(const std::vector<std::string>& ids) {
    std::lock_guard lock(mutex_);
    const auto& known = icons();
    // With "b" known, the ids a, b, a, c give a, c.
    std::vector<std::string> missing;
    for (const auto& id : ids)
        if (!known.contains(id) && std::ranges::find(missing, id) == missing.end()) missing.push_back(id);
    return missing;
}

base::Result<void> ProjectIcons::keep(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::lock_guard lock(mutex_);
    auto& known = icons();
    // Memory changes before the file is written, so the new addresses are used even when the write
    // fails.
    for (const auto& [id, url] : pairs) known.insert_or_assign(id, url);
    json::Object members;
    for (const auto& [id, url] : known) members.emplace_back(id, json::Value(url));
    std::error_code ignored;
    // The error can be ignored: without the folder the write below fails and reports it. The lock
    // is held through that write, so an older map can't land over a newer one from this object.
    fs::create_directories(project_icons_file(root_).parent_path(), ignored);
    return platform::write_atomically(project_icons_file(root_), json::to_string(json::Value(std::move(members))));
}

}  // namespace content
