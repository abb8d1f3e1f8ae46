/*
 * Works out the launcher's folders on request, keeping no state of its own. Versions, logs,
 * prepared resources and the update folder are joined onto the launcher home or the game home, so
 * moving a home moves what lies below it. The build root is the exception: it may lie outside the
 * home, and finding it can create folders. The JSON helpers turn a failed read into none or a
 * default.
 */
#include "backend/folders.hpp"

#include <system_error>

#include <fmt/format.h>

#include "data_location/data_location.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/text.hpp"
#include "platform/utf8.hpp"

namespace backend {
namespace fs = std::filesystem;
namespace {

// The answer is two layers deep: a failed read and a successful one without roots both come out as
// none, so callers go on to their defaults.
std::optional<data_location::Roots> location_roots() {
    auto roots = data_location::data_roots();
    if (!roots || !*roots) return std::nullopt;  // a broken file is reported at start-up
    return **roots;
}

fs::path default_root(std::string_view name) {
    return platform::data_folder().value_or(platform::temp_folder()) / name;
}

}  // namespace

fs::path launcher_home_dir() {
    if (auto set = platform::env::path("TORVANE_LAUNCHER_HOME")) return *set;
    if (auto roots = location_roots()) return roots->launcher;
    return default_root("torvane-launcher");
}

fs::path game_home_dir() {
    if (auto set = platform::env::path("TORVANE_HOME")) return *set;
    if (auto roots = location_roots()) return roots->game;
    return default_root("torvane");
}

bool is_toolchain_safe_path(const fs::path& path) {
    const std::string& text = path.native();
    if (!platform::is_utf8(text)) return false;
    // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and slip
    // past the comparison.
    for (unsigned char c : text)
        if (c >= 0x80 || c == ' ') return false;
    return true;
}

fs::path build_root_dir() {
    // With the variable set, the configured build root is passed over and the build folder follows
    // the overriding home.
    if (!platform::env::path("TORVANE_LAUNCHER_HOME"))
        if (auto roots = location_roots()) return roots->build;
    const auto home = launcher_home_dir();
    std::error_code ec;
    // canonical() needs a path that exists, so the home is made first. A failed creation isn't
    // checked by itself: canonical() sets `ec` anew, and if it fails the home is used as given.
    fs::create_directories(home, ec);
    auto canonical = fs::canonical(home, ec);
    const fs::path safe = ec ? home : strip_verbatim_prefix(canonical);
    if (is_toolchain_safe_path(safe)) return safe;

    // The per-user folder lives under the cache folder here, in place of the
    // system's program-data folder; the digest keeps it stable per launcher home.
    fs::path base = platform::temp_folder();
    if (auto cache = platform::cache_folder(); cache && is_toolchain_safe_path(*cache)) base = *cache;
    const auto digest = platform::digest::of(platform::digest::Algorithm::sha256, safe.native());
    // Four digest bytes make eight hex digits: 0a 1b 2c 3d gives "torvane-launcher-0a1b2c3d".
    const auto folder =
        base / fmt::format("torvane-launcher-{:02x}{:02x}{:02x}{:02x}", digest[0], digest[1], digest[2], digest[3]);
    fs::create_directories(folder, ec);
    return folder;
}

std::optional<UserBaseDirs> user_base_dirs() {
    auto home = platform::home_folder();
    auto config = platform::config_folder();
    auto data = platform::data_folder();
    if (!home || !config || !data) return std::nullopt;
    return UserBaseDirs{*home, *config, *data};
}

fs::path versions_dir() { return launcher_home_dir() / "versions"; }
fs::path version_dir(std::string_view tag) { return versions_dir() / tag; }

std::uint64_t version_folder_size(std::string_view tag) { return platform::folder_size(version_dir(tag)); }
fs::path game_logs_dir() { return game_home_dir() / "logs"; }
fs::path launcher_update_dir() { return launcher_home_dir() / ".launcher-update"; }

std::optional<json::Value> read_json_file(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// A missing file, a missing key and a version that isn't a string all fall through to the default.
std::string read_minecraft_pin(const fs::path& version_folder) {
    if (auto lock = read_json_file(version_folder / "research-lock.json"))
        if (const auto* minecraft = lock->find("minecraft"))
            if (const auto* version = minecraft->find("version"); version && version->as_string())
                return *version->as_string();
    return std::string(default_minecraft_pin);
}

fs::path client_resources_dir(const fs::path& version_folder) {
    return version_folder / ".local/torvane-client" / read_minecraft_pin(version_folder);
}

fs::path prepared_resources_dir(std::string_view tag) { return client_resources_dir(version_dir(tag)); }

bool has_auto_installed_marker(std::string_view tag) {
    auto info = platform::entry_info(version_dir(tag) / ".auto-installed");
    return info && info->kind == platform::EntryKind::File;
}

// In `\\?\C:\x` the drive's colon is at index 5, and dropping four characters leaves `C:\x`. A
// `\\?\UNC\` path has an N there and stays whole. The size test must come before text[5] is read.
fs::path strip_verbatim_prefix(const fs::path& path) {
    const std::string& text = path.native();
    if (platform::is_utf8(text) && text.size() > 5 && text.starts_with("\\\\?\\") && text[5] == ':')
        return fs::path(text.substr(4));
    return path;
}

std::string path_error_text(const fs::path& path, std::string_view error) {
    return fmt::format("{}: {}", platform::display(path), error);
}

std::string process_output_text(std::string_view bytes) {
    std::string text = platform::lossy_text(bytes);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace backend
