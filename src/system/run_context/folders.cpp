/*
 * Works out where a run keeps its data and reads a few things from there. The system's base
 * folders are looked up once in the constructor, while the roots are worked out at each call: an
 * override wins, then the data location, then a folder under the default base. The version, log
 * and update paths are only joined onto those roots, so they may name folders that don't exist;
 * build_root is the member that creates folders.
 */
#include "run_context/folders.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "data_location/data_location.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace run_context {
namespace fs = std::filesystem;
// `location` is kept as a plain pointer, so the State must outlive this object. The three bases
// are fixed from here on.
Folders::Folders(const data_location::State* location, Overrides overrides)
    : location_(location),
      overrides_(std::move(overrides)),
      default_base_(platform::data_folder().value_or(platform::temp_folder())),
      cache_base_(platform::cache_folder()),
      temp_base_(platform::temp_folder()) {}

std::optional<data_location::Roots> Folders::location_roots() const {
    if (!location_) return std::nullopt;
    auto roots = location_->roots();
    // Two layers can be empty: the lookup may fail, or succeed without any roots. Both end as
    // none, which sends the callers on to their defaults.
    if (!roots || !*roots) return std::nullopt;  // a broken file is reported at start-up
    return **roots;
}

fs::path Folders::launcher_home() const {
    if (overrides_.launcher_home) return *overrides_.launcher_home;
    if (auto roots = location_roots()) return roots->launcher;
    return default_base_ / "torvane-launcher";
}

fs::path Folders::game_home() const {
    if (overrides_.game_home) return *overrides_.game_home;
    if (auto roots = location_roots()) return roots->game;
    return default_base_ / "torvane";
}

bool is_toolchain_safe_path(const fs::path& path) {
    const std::string& text = path.native();
    if (!base::is_utf8(text)) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and
    // slip past the comparison.
    for (unsigned char c : text)
        if (c >= 0x80 || c == ' ') return false;
    return true;
}

fs::path Folders::build_root() const {
    // An overridden launcher home also switches off the recorded build root, so builds follow the
    // override.
    if (!overrides_.launcher_home)
        if (auto roots = location_roots()) return roots->build;
    const auto home = launcher_home();
    std::error_code ec;
    // The folder has to exist before canonical can resolve it. A failure needs no check here,
    // since canonical then sets `ec` itself and the unresolved home is used.
    fs::create_directories(home, ec);
    auto canonical = fs::canonical(home, ec);
    const fs::path safe = ec ? home : strip_verbatim_prefix(canonical);
    if (is_toolchain_safe_path(safe)) return safe;

    // The per-user folder lives under the cache folder here, in place of the
    // system's program-data folder; the digest keeps it stable per launcher home.
    fs::path base = temp_base_;
    // The cache folder must pass the same test as the home; the temporary folder is the last
    // resort and is taken untested.
    if (cache_base_ && is_toolchain_safe_path(*cache_base_)) base = *cache_base_;
    // The digest covers the resolved path, so two spellings of one home through links share a
    // folder. Four of its bytes go into the name as eight hex digits: 0a ff 00 1b ends it in
    // "0aff001b".
    const auto digest = platform::digest::of(platform::digest::Algorithm::sha256, safe.native());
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

fs::path Folders::versions() const { return launcher_home() / "versions"; }
fs::path Folders::version(std::string_view tag) const { return versions() / tag; }

fs::path Folders::game_logs() const { return game_home() / "logs"; }
fs::path Folders::launcher_update() const { return launcher_home() / ".launcher-update"; }

std::optional<json::Value> read_json_file(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    return std::move(*value);
}

std::string read_minecraft_pin(const fs::path& version_folder) {
    return minecraft_pin_of(read_json_file(version_folder / "research-lock.json"));
}

std::string minecraft_pin_of(const std::optional<json::Value>& lock) {
    // Any gap falls through to the built-in version: no lock, no "minecraft", no "version", or a
    // version that isn't a string.
    if (lock)
        if (const auto* minecraft = lock->find("minecraft"))
            if (const auto* version = minecraft->find("version"); version && version->as_string())
                return *version->as_string();
    return std::string(game_minecraft_version);
}

fs::path client_resources_dir(const fs::path& version_folder) {
    return client_resources_dir(version_folder, read_minecraft_pin(version_folder));
}

fs::path client_resources_dir(const fs::path& version_folder, std::string_view pin) {
    return version_folder / ".local/torvane-client" / pin;
}

fs::path Folders::prepared_resources(std::string_view tag) const { return client_resources_dir(version(tag)); }

bool Folders::has_auto_installed_marker(std::string_view tag) const {
    auto info = platform::entry_info(version(tag) / ".auto-installed");
    return info && info->kind == platform::EntryKind::File;
}

fs::path strip_verbatim_prefix(const fs::path& path) {
    const std::string& text = path.native();
    // The prefix is four characters, so in \\?\C:\x the drive colon is at index 5. A network path
    // such as \\?\UNC\server has an N there and stays whole.
    if (base::is_utf8(text) && text.size() > 5 && text.starts_with("\\\\?\\") && text[5] == ':')
        return fs::path(text.substr(4));
    return path;
}

std::string process_output_text(std::string_view bytes) {
    std::string text = base::lossy_text(bytes);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    // Text of blanks alone moves `begin` up to `end`, the second loop then does nothing, and the
    // result is empty.
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace run_context
