// Java-edition mods carried into the game's own format: the port check of a
// mod file, cached per file digest under the launcher data root, and the
// carried content placed as torvane-mods/<mod id> with what it depends on.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/installs.hpp"
#include "content/sources.hpp"
#include "installed/entries.hpp"
#include "torvane-port-pack/check.hpp"

namespace content {

using torvane_port_pack::Check;

// Scans a downloaded mod jar and writes check.json, `carry` and `outside`
// into the output folder (the pack porting tool's port check).
using CheckModFile = std::function<base::Result<Check>(const std::filesystem::path& jar,
                                                           const std::filesystem::path& out)>;

// The key folder of a file under mod-browser/checks-1: up to 40 hex digits of
// its strongest digest; none below 32.
std::optional<std::filesystem::path> checks_dir(const std::filesystem::path& launcher_root, const ModrinthFile& file);
std::optional<Check> read_cached_check(const std::filesystem::path& key_folder);
std::optional<Check> cached_check_for(const std::filesystem::path& launcher_root, const ModrinthFile& file);

struct CarryContext {
    std::filesystem::path launcher_root;
    const ModSource* source = nullptr;
    std::filesystem::path instance;
    bool allow_other_game_versions = false;
    base::Progress progress;
    CheckModFile check_mod_file;  // none: this build can't check Java mods
};

// The check of a file: the cached one, else a download and a fresh check.
base::Result<Check> check_file_cached(const CarryContext& context, const ModrinthFile& file,
                                          const base::Progress& progress);

struct PortPick {
    ModrinthVersion version;
    Check check;
};
// The version of a Java mod the game can port, with its check. Where it
// fails because the project lists no version to check at all, `no_version`
// (when given) is set: that answers whether it runs, unlike a failed check.
base::Result<PortPick> pick_portable_version(const CarryContext& context, const ModrinthHit& project,
                                                 const base::Progress& progress, bool* no_version = nullptr);

// The mod and the mods it needs carried in, all of them or none: dependencies
// first, the requested mod last.
base::Result<std::vector<installed::Entry>> install_ported_mod(const CarryContext& context,
                                                                   const ModrinthHit& project);

// Folders recursively and files byte for byte; links are never followed.
base::Result<void> copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// The check's summary in the interface language: the port check writes its
// records in English, and the window shows them.
std::string shown_summary(const Check& check);
// "{title} doesn't run in Torvane: {summary}", in the interface language.
std::string doesnt_run_text(std::string_view title, const Check& check);

// Nothing for a mod that works, else the verdict's mark with its summary.
struct CheckBadge {
    bool runs_partly = false;  // else: doesn't run
    std::string summary;
};
// "Works", "Partly", "Doesn't run".
std::string_view verdict_text(torvane_port_pack::Verdict verdict);

}  // namespace content
