// The pinned Rust toolchain native builds compile with: its table of
// downloads, its folders under the build root and when one counts as
// installed. Never a toolchain of the computer's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace native_mods {

inline constexpr std::string_view pinned_rust_version = "1.99.1";
inline constexpr std::string_view rust_dist_date = "2026-10-15";
// The suffix of a program's file name on this platform.
inline constexpr std::string_view exe_suffix = "";

enum class LinkerArchiveKind : std::uint8_t { Gcc = 0, LlvmMingw = 1 };

// A file the install downloads, known by its pinned digest and size.
struct PinnedFile {
    std::string sha256;  // 64 hexadecimal digits
    std::uint64_t size = 0;
};

struct ToolchainComponent {
    std::string name;  // "rustc", "cargo", "rust-std", "rust-mingw"
    PinnedFile pin;
};

struct LinkerArchive {
    std::string label;
    std::string url;
    std::string folder;  // "mingw64" or "llvm-mingw"
    LinkerArchiveKind kind = LinkerArchiveKind::Gcc;
    PinnedFile pin;
};

struct Toolchain {
    std::string triple;
    std::vector<ToolchainComponent> components;
    std::optional<LinkerArchive> linker;

    // Whether every download of the row has its pin, so it can be installed.
    bool downloadable() const;
};

// The five rows, each download with its pin where `pins` give one. The pins
// are build data ("<file name> <size> <sha256>" a line, '#' starts a
// comment); a download without a valid pin keeps an empty one and is never
// fetched, so no digest is ever a placeholder.
std::vector<Toolchain> toolchain_table(std::string_view pins);
// The pins this launcher was built with (test builds: TORVANE_TEST_RUST_PINS
// when it is set).
std::string_view rust_pins();
// The triple this launcher was built for, decided at build time.
std::string_view host_triple();
// The row of `host_triple`, with the built-in pins, or none.
std::optional<Toolchain> host_toolchain();
// "linux x86_64": the platform named in the "has none" text.
std::string host_platform_name();
// Why this launcher can't install a toolchain for itself, or none: it has no
// row for its platform, or the row's downloads were not pinned when it was built.
std::optional<std::string> no_toolchain_to_install(const std::filesystem::path& build_root);

// "{name}-1.99.1-{triple}.tar.gz".
std::string component_file_name(const ToolchainComponent& component, const Toolchain& row);

std::filesystem::path rust_root_dir(const std::filesystem::path& build_root);
std::filesystem::path toolchain_dir(const std::filesystem::path& build_root, const Toolchain& row);
// <build root>/rust/.1.99.1-<triple>.partial
std::filesystem::path toolchain_staging_dir(const std::filesystem::path& build_root, const Toolchain& row);
std::filesystem::path cargo_home_dir(const std::filesystem::path& build_root);
std::filesystem::path tool_tmp_dir(const std::filesystem::path& build_root);

struct InstalledToolchain {
    std::filesystem::path dir;
    Toolchain toolchain;

    std::filesystem::path bin_dir() const { return dir / "bin"; }
    std::filesystem::path linker_bin_dir() const;
    std::filesystem::path rustc_path() const;
    std::filesystem::path cargo_path() const;
};

// Whether the kit's programs are in the folder (always, for a row without a kit).
bool linker_tools_present(const std::filesystem::path& dir, const Toolchain& row);
// The host toolchain when its ".installed" is a regular file and its kit is there.
std::optional<InstalledToolchain> installed_rust_toolchain(const std::filesystem::path& build_root);
// Removes rust/, cargo/ and tmp/ of the build root, in that order; a link in
// their place is removed, never followed. Stops at the first failure
// ("{folder}: {system text}").
base::Result<void> remove_rust_toolchains(const std::filesystem::path& build_root);

// Why this computer can't link the game with the toolchain whose tool PATH
// is `path`, or none. On Linux rustc links through `cc`.
std::optional<std::string> link_problem(std::string_view path);

}  // namespace native_mods
