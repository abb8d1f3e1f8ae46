// Installing content from a content source into an instance: the plan of a
// project and what it needs, then its files placed all at once.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/sources.hpp"
#include "installed/entries.hpp"

namespace content {

// One step of an install plan; dependencies come before what needs them.
struct PlanItem {
    ModrinthHit project;
    ModrinthVersion version;
    bool dependency = false;
};

// The content folder of a kind, or the sentence refusing the kind.
using ContentTarget = std::function<base::Result<std::string>(installed::Kind kind)>;

// "resourcepacks" and "shaderpacks": the only kinds a Torvane plan holds.
std::string folder_for_kind(installed::Kind kind);

// What a Java-edition instance plays, for matching its content.
struct JavaTarget {
    std::string minecraft;
    std::optional<std::string> loader;  // fabric, quilt, forge, neoforge
};

// Resource and shader packs with the packs they depend on.
base::Result<std::vector<PlanItem>> build_install_plan(const ModSource& source, const ModrinthHit& project,
                                                           bool allow_other_game_versions);

// Downloads every planned file not in place yet, one after another, into a
// staging folder inside the instance, then moves them in and records them one
// at a time in plan order. Progress is told on the calling thread. A failure
// ends the install at its item: those before it stay placed and recorded,
// the failed one leaves nothing, and nothing after it is fetched.
base::Result<std::vector<installed::Entry>> place_version_files(const ModSource& source,
                                                                    std::span<const PlanItem> plan,
                                                                    const std::filesystem::path& instance,
                                                                    const ContentTarget& target,
                                                                    const base::Progress& progress);

// The other ways of an install, which live beside this one.
struct InstallWays {
    // The game's own registry.
    std::function<base::Result<std::vector<installed::Entry>>(const ModrinthHit&, const std::filesystem::path&,
                                                                  const base::Progress&)>
        registry;
    // Java mods carried into the game's format.
    std::function<base::Result<std::vector<installed::Entry>>(const ModrinthHit&, const std::filesystem::path&,
                                                                  const base::Progress&)>
        carry;
};

// A project into a Torvane instance, the way its source and kind call for.
base::Result<std::vector<installed::Entry>> install_content(const ModSource& source, const InstallWays& ways,
                                                                const ModrinthHit& project,
                                                                bool allow_other_game_versions,
                                                                const std::filesystem::path& instance,
                                                                const base::Progress& progress);

// The update of each entry, in entry order (entries of one source): the
// projects looked up together, their versions fetched up to 8 at once. A
// Java target picks as `find_entry_update` does, else as the update of a
// Torvane instance does.
std::vector<base::Result<std::optional<ModrinthVersion>>> check_entry_updates(
    const ModSource& source, const std::optional<JavaTarget>& target, std::span<const installed::Entry> entries);
// Downloads the file of a modpack project's version into `folder`.
base::Result<std::filesystem::path> pick_modpack_version(const ModSource& source, const ModrinthHit& project,
                                                             const std::filesystem::path& folder,
                                                             const base::Progress& progress);

// ---------------------------------------------------------------- Java-edition instances

// A search for what the instance plays: its Minecraft version and, for mods, its loader.
ModSearch new_java_mod_search(const JavaTarget& target, std::string_view query, installed::Kind kind);

// The first version made for the target's Minecraft (and loader, for mods).
const ModrinthVersion* pick_java_version(const JavaTarget& target, installed::Kind kind,
                                         std::span<const ModrinthVersion> versions);
base::Result<std::string> java_content_folder(const JavaTarget& target, installed::Kind kind);
// The folders a checked plan places into: every kind of it was accepted when
// planned, so a refusal now is a fault, not a sentence.
ContentTarget planned_java_folders(const JavaTarget& target);
std::string format_game_label(const JavaTarget& target, installed::Kind kind);
base::Result<std::optional<ModrinthVersion>> find_entry_update(const ModSource& source, const JavaTarget& target,
                                                                   const installed::Entry& entry);
base::Result<std::vector<PlanItem>> plan_java_install(const ModSource& source, const JavaTarget& target,
                                                          const ModrinthHit& project);
// The plan placed; a mod that was off before stays off.
base::Result<std::vector<installed::Entry>> install_with_dependencies(const ModSource& source,
                                                                          const JavaTarget& target,
                                                                          const ModrinthHit& project,
                                                                          const std::filesystem::path& instance,
                                                                          const base::Progress& progress);

// "Modrinth", "CurseForge", "Torvane".
std::string_view source_name(SourceId source);

}  // namespace content
