// The last steps of a native build: which mixins tool revision it uses, and
// the finished build put in place as an installed version.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "native_mods/mod_folder.hpp"

namespace native_mods {

inline constexpr std::string_view default_mixins_revision = "5a64af938ec86b00d53d16a408aabc0038fb3e57";

// The committer date of a mixins tool commit (commit_date over its repository).
using CommitDate = std::function<base::Result<std::string>(std::string_view commit)>;
// The mods' one pinned revision, the default without a pin; between several
// different pins and the default the newest by commit date (equal dates: the
// greater id). Only ever a full commit id.
base::Result<std::string> choose_mixins_revision(std::span<const NativeModInput> mods, const CommitDate& date_of);

// Where builds are installed: the launcher's versions folder for a client,
// <build root>/native/server-builds for a server.
struct OutputFolders {
    std::filesystem::path versions;
    std::filesystem::path build_root;
};
std::filesystem::path build_output_dir(const OutputFolders& folders, bool server, std::string_view name);

struct BuildInstall {
    std::filesystem::path base;  // the base version's folder
    std::string tag;
    std::filesystem::path program;  // the built client or engine
    bool server = false;
    std::string native_mods_json;  // compact
    // The mods' post-build programs, run against the version folder.
    std::function<base::Result<void>(const std::filesystem::path& version)> post_build;
};
// Lays the version out in .{tag}.partial beside it, renames it into place,
// runs the post-build programs and only then marks it installed. A failing
// post-build program takes the folder away again.
base::Result<void> install_build_version(const OutputFolders& folders, const BuildInstall& build);

}  // namespace native_mods
