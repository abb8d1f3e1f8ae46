// The two datagen reports of a prepared build put back from where they are
// still to be found: the build's own datagen output, else a build that pins
// the same server.
#include <fmt/format.h>

#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "torvane-prepare/research_lock.hpp"

namespace game_builds {
namespace fs = std::filesystem;
namespace {

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// The folders to take reports from, in the order they are tried.
std::vector<fs::path> report_sources(const fs::path& versions, std::string_view tag, const ServerPins& pins) {
    const fs::path own = versions / tag;
    std::vector<fs::path> sources = {own / ".local/datagen/out/reports"};
    for (const auto& other : list_installed_builds(versions)) {
        if (other == tag) continue;
        const fs::path folder = versions / other;
        if (research_lock_server_pins(folder) != pins) continue;
        sources.push_back(run_context::client_resources_dir(folder));
        sources.push_back(folder / ".local/datagen/out/reports");
    }
    return sources;
}

void copy_report(const fs::path& from, const fs::path& resources, std::string_view name) {
    const fs::path partial = resources / fmt::format(".{}.partial-{}", name, platform::own_pid());
    // What a run of this process id left is no copy of ours.
    (void)platform::remove_file(partial);
    auto copied = platform::copy_file_new(from, partial);
    if (copied) copied = platform::sync_file(partial);
    if (copied) copied = platform::rename_durably(partial, resources / name);
    if (!copied) (void)platform::remove_file(partial);
}

}  // namespace

void repair_datagen_reports(const fs::path& versions, std::string_view tag) {
    repair_datagen_reports(versions, tag, run_context::read_json_file(versions / tag / "research-lock.json"));
}

void repair_datagen_reports(const fs::path& versions, std::string_view tag, const std::optional<json::Value>& lock) {
    const std::string pin = run_context::minecraft_pin_of(lock);
    // A pin that is no plain version text names no folder of the build.
    if (!torvane_prepare::safe_version_text(pin)) return;
    const fs::path resources = run_context::client_resources_dir(versions / tag, pin);
    if (!is_file(resources / "torvane-resources.json")) return;
    std::vector<std::string_view> missing;
    for (std::string_view name : datagen_reports)
        if (!is_file(resources / name)) missing.push_back(name);
    if (missing.empty()) return;
    auto pins = lock ? server_pins_of(*lock) : std::nullopt;
    if (!pins) return;
    const auto sources = report_sources(versions, tag, *pins);
    for (std::string_view name : missing) {
        for (const auto& source : sources) {
            if (!is_file(source / name)) continue;
            copy_report(source / name, resources, name);
            break;  // only the first folder holding it is tried
        }
    }
}

}  // namespace game_builds
