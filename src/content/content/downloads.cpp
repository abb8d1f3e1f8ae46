/*
 * Gets one content file into a folder under its final name, from a web address or from a local
 * copy. Both entry points first check the file record, and the web one its address too, then pass
 * a read callback to the shared receive step. That step picks one digest, hands the streaming,
 * limits and placing to http_agent::receive_verified, and turns its fault into a message for the
 * player. The record check has to come first, because the receive step builds paths from the file
 * name and counts on a digest being listed.
 */
#include "content/downloads.hpp"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "base/quoting.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "content/fit.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/receive.hpp"
#include "platform/descriptor.hpp"
#include "platform/digest.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace content {

namespace {

bool is_asset_segment(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%' || c == '+' ||
                  c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The two repository prefixes end in "/releases/download/", so another repository whose name
// merely begins the same way does not match.
std::vector<std::string> file_server_prefixes() {
    std::vector<std::string> prefixes = {std::string(endpoints::modrinth_files),
                                         std::string(endpoints::curseforge_edge_files),
                                         std::string(endpoints::curseforge_media_files)};
    for (auto repo : {endpoints::game_mods_repo, endpoints::game_native_mods_repo})
        prefixes.push_back(fmt::format("{}/{}/releases/download/", endpoints::github_web, repo));
    return prefixes;
}

// `listed` is a view into the file record, which must outlive this value.
struct Chosen {
    platform::digest::Algorithm algorithm;
    std::string_view name;
    std::string_view listed;
};

// SHA-512, else SHA-256, else SHA-1; the record's check made sure one is there.
Chosen choose_digest(const ModrinthFile& file) {
    using platform::digest::Algorithm;
    // One digest alone is compared: when a source lists SHA-512 and SHA-1, the SHA-1 is not looked
    // at.
    if (file.sha512) return {Algorithm::sha512, "SHA-512", *file.sha512};
    if (file.sha256) return {Algorithm::sha256, "SHA-256", *file.sha256};
    if (file.sha1) return {Algorithm::sha1, "SHA-1", *file.sha1};
    // Reached only when a caller skipped check_download_file.
    throw std::logic_error("a checked file lists a digest");
}

// Streams `read` into ".{name}.part" and moves it into place when it matches.
base::Result<std::filesystem::path> receive(const ModrinthFile& file, const std::filesystem::path& folder,
                                                const base::Progress& progress, const http_agent::ReadSome& read,
                                                Flush flush = Flush::now) {
    auto digest = choose_digest(file);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    auto final_path = folder / file.filename;
    // A size of 0 means the source listed none; dividing by 1 then avoids a division by zero.
    const float divisor = file.size != 0 ? static_cast<float>(file.size) : 1.0f;
    http_agent::Expected expected;
    expected.algorithm = digest.algorithm;
    expected.digest = digest.listed;
    // A listed size is expected to the byte; without one, the cap below is the only bound on
    // length.
    if (file.size != 0) expected.size = file.size;
    expected.limit = download_size_cap;
    // "pack.zip" is written as ".pack.zip.part". Names with a leading dot are refused by the
    // record check, so a partial file can't share its name with a finished one. It lies in the
    // same folder, so placing it needs no copy across file systems.
    auto placed = http_agent::receive_verified(
        read, folder / fmt::format(".{}.part", file.filename), final_path, expected,
        {.progress = [&](std::uint64_t received) {
             if (progress) progress(static_cast<float>(received) / divisor);
         },
         .cancel = progress.cancel_flag(),
         .flush = flush == Flush::now});
    if (placed) return final_path;
    using Kind = http_agent::ReceiveFault::Kind;
    const auto& fault = placed.error();
    // Each kind but the digest mismatch returns its own message here; that one breaks out to the
    // return after the switch. Cancelling keeps its own error kind, so callers can tell it from a
    // failure.
    switch (fault.kind) {
        case Kind::read: return base::fail(fmt::format("Download interrupted: {}", fault.cause->message()));
        // Only a failed write of the bytes is reworded without its path; other file failures,
        // where `writing` is unset, pass through unchanged.
        case Kind::write: return base::fail(fault.writing ? io_error_text(*fault.cause) : *fault.cause);
        case Kind::too_large: return base::fail("The download is larger than its source says.");
        case Kind::short_size: return base::fail(fmt::format("Got {} bytes of {}.", fault.received, file.size));
        case Kind::cancelled: return base::fail(base::ErrorKind::Cancelled, "Download cancelled.");
        case Kind::digest: break;
    }
    return base::fail(fmt::format(
        "The {} checksum doesn't match: the file isn't the one its source lists. Nothing was installed.", digest.name));
}

}  // namespace

std::string quoted_name(std::string_view name) { return base::debug_quoted(name); }

base::Error io_error_text(const base::Error& error) {
    // An error without a system code has no system text to show, so it goes back as it came.
    if (error.os_code() == 0) return error;
    return error.with_message(base::system_text(error.os_code()));
}

// Splits what follows the origin at each slash: "o/r/releases/download/v1/a.zip" gives exactly six
// segments. A trailing slash adds an empty seventh and fails the count, as does any deeper path.
bool is_github_release_download(std::string_view url) {
    auto origin = fmt::format("{}/", endpoints::github_web);
    if (!url.starts_with(origin)) return false;
    std::string_view rest = url.substr(origin.size());
    std::vector<std::string_view> segments;
    for (;;) {
        auto slash = rest.find('/');
        // With no slash left, substr takes the whole rest, so the last segment is stored before
        // the loop ends.
        segments.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (segments.size() != 6 || segments[2] != "releases" || segments[3] != "download") return false;
    // Segments 2 and 3 were compared with fixed words above; the other four are free text and need
    // the character check.
    for (std::size_t i : {0, 1, 4, 5})
        if (!is_asset_segment(segments[i])) return false;
    return true;
}

base::Result<void> check_download_file(const ModrinthFile& file) {
    // Comes before any use of the name in a path, so the later join with the folder can't step out
    // of it.
    if (!plain_file_name(file.filename))
        return base::fail(fmt::format("{} isn't a plain file name.", quoted_name(file.filename)));
    if (!file.sha512 && !file.sha256 && !file.sha1)
        return base::fail("Its source gives no checksum, so it can't be checked.");
    if (file.size > download_size_cap) return base::fail("It is larger than any pack should be.");
    return {};
}

base::Result<void> check_download_url(const ModrinthFile& file) {
    bool known = is_github_release_download(file.url);
    for (const auto& prefix : file_server_prefixes()) known = known || file.url.starts_with(prefix);
    if (!known)
        return base::fail(fmt::format(
            "{} isn't on Modrinth's, CurseForge's or Torvane's file servers, or a GitHub release.", file.url));
    return check_download_file(file);
}

base::Result<std::filesystem::path> download_verified(http_agent::Session& session, const ModrinthFile& file,
                                                          const std::filesystem::path& folder,
                                                          const base::Progress& progress, Flush flush) {
    // Runs before the session is used, so a refused address causes no request.
    TORVANE_TRY(check_download_url(file));
    auto proxy = http_agent::proxy_for_url(session, file.url);
    auto agent = http_agent::shared_http_agent(session, "browser", proxy);
    auto response = agent.get(file.url);
    // A broken overrides file is the player's setting, not a lost connection.
    if (!response && !http_agent::rewrite_url(file.url)) return base::fail(response.error());
    if (!response) return base::fail(fmt::format("No connection: {}", response.error().message()));
    // An error page must not be streamed as if it were the file, so statuses from 400 up stop
    // here.
    if (response->status() >= 400) return base::fail(fmt::format("{} answered {}.", file.url, response->status()));
    return receive(file, folder, progress, [&](std::span<char> buffer) { return response->read(buffer); }, flush);
}

base::Result<std::filesystem::path> copy_verified(const ModrinthFile& file, const std::filesystem::path& local,
                                                      const std::filesystem::path& folder,
                                                      const base::Progress& progress) {
    TORVANE_TRY(check_download_file(file));
    auto opened = platform::open_file(local, platform::Access::Read, {.no_wait = true});
    if (!opened) return base::fail(fmt::format("Download interrupted: {}", opened.error().message()));
    auto fd = std::move(*opened);
    // The descriptor and the buffer callback live until receive returns, as it reads everything
    // before giving a result. Flushing keeps its default, so the file is flushed before its path
    // is given back.
    return receive(file, folder, progress, [&](std::span<char> buffer) -> base::Result<std::size_t> {
        return platform::read_some(fd.get(), buffer.data(), buffer.size(), local);
    });
}

}  // namespace content
