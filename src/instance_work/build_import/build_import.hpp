// Game builds the player brings: the client program taken from a release
// archive, an archive inside one, or the bare program, installed as a version
// "imported-{date}-{digest}" on the game files of an installed release or
// Nightly, and selected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_builds/game_install.hpp"
#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace build_import {

inline constexpr std::uint64_t program_cap = 1ull << 30;

struct ImportedBuild {
    std::string base;
    std::string file;
    bool operator==(const ImportedBuild&) const = default;
};

struct Options {
    std::uint64_t cap = program_cap;
    // Today's local date, YYYY-MM-DD.
    std::function<std::string()> today;
    // What follows the import, as after an install.
    game_builds::InstallSeams installed = {};
};

// The client program's bytes from the file; `file` names it in messages.
base::Result<std::string> extract_client_program(const std::filesystem::path& path, std::string_view file,
                                                     std::uint64_t cap = program_cap);
// A program for this computer: a 64-bit x86-64 or AArch64 ELF file that
// carries the mod API level mark.
bool is_client_program(std::string_view bytes);
bool is_game_build_file(const std::filesystem::path& path);

// The tag of the imported (or earlier imported) version, now selected.
base::Result<std::string> import_game_build(const run_context::Folders& folders, const std::filesystem::path& path,
                                                const std::optional<std::string>& base, const Options& options = {});

std::optional<ImportedBuild> imported_build_info(const run_context::Folders& folders, std::string_view tag);
std::optional<std::string> imported_build_label(std::string_view tag);
bool is_imported_tag(std::string_view tag);
// The first release tag or "nightly-" tag of the list (newest first).
std::optional<std::string> first_release_or_nightly(const std::vector<std::string>& installed);
// That tag when it is newer than `current` by the game's version order: what
// a native build on `current` could move to.
std::optional<std::string> newer_installed_version(std::string_view current, const std::vector<std::string>& installed);
// An earlier import of the program: a finished "imported-…-{7 digits}"
// folder whose imported.json records the same full digest.
std::optional<std::string> find_imported_version(const std::filesystem::path& versions, std::string_view sha256);
// A copy of the base's version folder for a build of its own: without its
// client and server programs and its install markers.
base::Result<void> install_native_build(const std::filesystem::path& base, const std::filesystem::path& staging);

}  // namespace build_import
