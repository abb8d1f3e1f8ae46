/*
 * Reduces a prepared cargo command, the pinned toolchain and a source folder to one hex key, so
 * that a changed input shows as a changed key. Each part goes into a single hasher in a fixed
 * sequence, and altering that sequence changes every key. The two file helpers use the same hash
 * to identify one file and to put it back only while its content still matches.
 */
#include "native_mods/cargo_runs.hpp"

#include <limits>
#include <string>

#include "native_mods/source_listing.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr auto no_limit = std::numeric_limits<std::uint64_t>::max();

// The closing zero byte marks where a field ends: without it "ab", "c" and "a", "bc" would hash
// alike.
void feed(platform::digest::Hasher& hasher, std::string_view text) {
    hasher.update(text);
    hasher.update(std::string_view("\0", 1));
}

// What cargo reads to resolve and fetch: the manifests, the lock and the
// folder's own configuration.
bool read_by_cargo(std::string_view rel) {
    const auto slash = rel.rfind('/');
    const auto name = slash == std::string_view::npos ? rel : rel.substr(slash + 1);
    if (name == "Cargo.toml" || name == "Cargo.lock") return true;
    return rel.ends_with(".cargo/config.toml") || rel.ends_with(".cargo/config");
}

// Variables outside this set do not reach the key, so a change in one of them does not cause a run
// to be repeated.
bool cargo_variable(std::string_view name) {
    return name.starts_with("CARGO") || name.starts_with("RUST") || name == "TORVANE_MOD_API_INJECTIONS";
}

}  // namespace

base::Result<std::string> cargo_run_key(const platform::Command& command, const InstalledToolchain& toolchain,
                                        const fs::path& folder) {
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    // The word count separates the arguments from the variables that follow them.
    feed(hasher, std::to_string(command.argv.size()));
    for (const auto& word : command.argv) feed(hasher, word);
    for (const auto& [name, value] : command.environment)
        if (cargo_variable(name)) {
            feed(hasher, name);
            feed(hasher, value);
        }
    feed(hasher, pinned_rust_version);
    feed(hasher, toolchain.toolchain.triple);
    for (const auto& component : toolchain.toolchain.components) {
        feed(hasher, component.name);
        feed(hasher, component.pin.sha256);
    }
    std::error_code ec;
    const auto installed = fs::last_write_time(toolchain.dir / ".installed", ec);
    // A marker whose time cannot be read still gives a key, with "none" in place of the time.
    feed(hasher, ec ? "none" : std::to_string(installed.time_since_epoch().count()));
    TORVANE_TRY_ASSIGN(auto files, list_source_files(folder));
    // Every file's name too: cargo finds a package's targets by their files.
    for (const auto& file : files) {
        feed(hasher, file.rel);
        if (!read_by_cargo(file.rel)) continue;
        TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(file.abs, no_limit));
        // File contents may hold zero bytes themselves, so their length goes in front instead of a
        // terminator behind.
        feed(hasher, std::to_string(bytes.size()));
        hasher.update(bytes);
    }
    return hasher.finish_hex();
}

std::optional<std::string> file_digest(const fs::path& path) {
    auto digest = platform::digest::hash_file(path, platform::digest::Algorithm::sha256);
    if (!digest) return std::nullopt;
    return platform::digest::to_hex(*digest);
}

bool restore_file_with_digest(const fs::path& from, std::string_view digest, const fs::path& to) {
    auto bytes = platform::read_bytes(from, no_limit);
    // The bytes that were hashed are the ones written, so a change to `from` after the check
    // cannot reach `to`.
    if (!bytes || platform::digest::hex_of(platform::digest::Algorithm::sha256, *bytes) != digest) return false;
    return platform::write_atomically(to, *bytes).has_value();
}

}  // namespace native_mods
