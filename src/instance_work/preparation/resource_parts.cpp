/*
 * Finds which optional parts a prepared build lacks and copies them from the Minecraft folders on
 * this machine. One table drives both halves: its folder names are matched against the missing
 * groups, and its copiers do the work. A repair holds a process-wide mutex from its second check
 * to its last copy, and the list of builds already tried is read and changed only under it.
 */
#include "preparation/resource_parts.hpp"

#include <cstdio>
#include <exception>
#include <mutex>

#include <fmt/format.h>

#include "game_builds/prepared.hpp"
#include "i18n/i18n.hpp"
#include "platform/entries.hpp"
#include "preparation/minecraft_folders.hpp"
#include "sources/sources.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/resource_groups.hpp"

namespace preparation {
namespace fs = std::filesystem;
namespace {

// The builds whose parts this process has tried to fill, under one mutex held for the whole repair.
struct Repairs {
    std::mutex lock;
    // Grows for the life of the process; entries are never taken out.
    std::vector<fs::path> handled;
};
// A local static is built on the first call, even when threads race for it, so all callers share
// one list and one mutex.
Repairs& repairs() {
    static Repairs list;
    return list;
}

bool handled(const Repairs& list, const fs::path& build) {
    for (const auto& earlier : list.handled)
        if (sources::same_path(earlier, build)) return true;
    return false;
}

// One copier on one folder; a fault inside it is a failed copy, not the caller's.
base::Result<void> run_copier(const ResourcePart& part, const fs::path& build, const fs::path& minecraft,
                                  const Lines& lines) {
    try {
        TORVANE_TRY(part.copy(build, minecraft, lines));
        return {};
    } catch (const std::exception&) {
        return base::fail("the copy stopped unexpectedly");
    }
}

}  // namespace

void print_progress_line(std::string_view line) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

const std::vector<ResourcePart>& resource_parts() {
    // The second column must equal the group names from missing_resource_groups; a part whose name
    // differs would never be found missing.
    static const std::vector<ResourcePart> parts = {
        {"Programmer Art and High Contrast", "packs", torvane_prepare::prepare_packs},
        {"The title panorama", "panorama", torvane_prepare::prepare_panorama},
        {"The Unifont glyphs", "fonts", torvane_prepare::prepare_fonts},
        {"The languages", "languages", torvane_prepare::prepare_languages},
        {"The sounds", "sounds", torvane_prepare::prepare_sounds},
    };
    return parts;
}

std::vector<ResourcePart> missing_resource_rows(const fs::path& resources) {
    auto list = platform::entry_info(resources / "torvane-resources.json");
    if (!list || list->kind == platform::EntryKind::Missing) return {};
    const auto missing = torvane_prepare::missing_resource_groups(resources);
    std::vector<ResourcePart> rows;
    // The table is the outer loop, so rows keep its order whatever order the groups come in.
    for (const auto& part : resource_parts())
        for (const auto& group : missing)
            if (group.name == part.folder) rows.push_back(part);
    return rows;
}

void add_missing_resource_parts(const run_context::Folders& folders, std::string_view tag, const Lines& lines) {
    add_missing_resource_parts(folders, tag, run_context::client_resources_dir(folders.version(tag)), lines);
}

void add_missing_resource_parts(const run_context::Folders& folders, std::string_view tag, const fs::path& resources,
                                const Lines& lines) {
    const fs::path build = folders.version(tag);
    // A complete build returns here without waiting for a repair of another build.
    if (missing_resource_rows(resources).empty()) return;
    Repairs& list = repairs();
    std::lock_guard guard(list.lock);
    // Looked up again because another thread may have filled the parts while this one waited for
    // the mutex.
    const auto rows = missing_resource_rows(resources);
    if (rows.empty() || handled(list, build)) return;
    // Noted before the copying starts, so a build whose parts can't be filled isn't tried again.
    list.handled.push_back(build);
    const auto candidates = minecraft_candidate_folders(folders);
    for (const auto& part : rows) {
        std::optional<std::string> reason;
        bool added = false;
        for (const auto& minecraft : candidates) {
            auto copied = run_copier(part, build, minecraft, lines);
            if (copied) {
                added = true;
                break;
            }
            // Only the first folder's reason is kept: if three folders fail with A, B and C, the
            // line says A. With no candidates there is no reason, and the fallback text is used.
            if (!reason) reason = copied.error().message();
        }
        if (!added)
            lines(fmt::format("{}: {} not added: {}", tag, part.label, reason.value_or("no Minecraft folder found")));
    }
}

std::string prepared_status_text(bool prepared, bool with_sounds, std::string_view version) {
    // Comes first, so `with_sounds` has no effect on a build that isn't prepared.
    if (!prepared)
        return i18n::translate_with("Not prepared. Torvane needs the files of your own Minecraft {version}.",
                                    {{"version", version}});
    if (with_sounds) return i18n::translate_with("Prepared for Minecraft {version}", {{"version", version}});
    return i18n::translate_with("Prepared for Minecraft {version}, without its sounds: the game will be silent. "
                                "Prepare again to copy them from your Minecraft install.",
                                {{"version", version}});
}

}  // namespace preparation
