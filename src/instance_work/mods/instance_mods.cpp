#include <algorithm>

#include <fmt/format.h>

#include "content/content_switches.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "github_mods/install.hpp"
#include "instances/names.hpp"
#include "mods/mods.hpp"
#include "native_status/native_status.hpp"
#include "platform/path_steps.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-port-pack/census.hpp"

namespace mods {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view jar_folder = "mods/";
constexpr std::string_view off_suffix = ".disabled";

// A link to a jar counts as the jar (players share one mods folder so); only
// its own name is renamed by a switch.
bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Each jar (or jar turned off) of the mods folder, in listing order; a folder
// named like a jar, or a link to nothing, is no mod.
std::vector<InstanceMod> jar_mods(const fs::path& folder, const std::vector<installed::Entry>& entries) {
    std::vector<InstanceMod> rows;
    std::error_code ec;
    fs::directory_iterator it(folder / "mods", ec);
    if (ec) return rows;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        const bool on = !name.ends_with(off_suffix);
        if (!on) name.resize(name.size() - off_suffix.size());
        if (!name.ends_with(".jar") || !is_file(it->path())) continue;
        InstanceMod row{.path = std::string(jar_folder) + name, .enabled = on};
        if (const auto found = std::ranges::find(entries, row.path, &installed::Entry::file); found != entries.end()) {
            row.title = found->title;
            row.version = found->number;
            row.entry = *found;
        } else if (auto info = torvane_port_pack::census_jar(it->path()); info && !info->name.empty()) {
            row.title = info->name;
            row.version = info->version;
        } else {
            row.title = name.substr(0, name.size() - 4);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The browser's mods, then each bundle it did not install, with its GitHub origin if any.
std::vector<InstanceMod> game_mods(const fs::path& folder, const std::vector<installed::Entry>& entries) {
    std::vector<InstanceMod> rows;
    for (const auto& entry : entries) {
        const auto id = content::mod_id_from_install_path(entry.file);
        rows.push_back({.path = entry.file,
                        .title = entry.title,
                        .version = entry.number,
                        .entry = entry,
                        .native = native_status::is_native_bundle_path(entry.file),
                        .enabled = id && content::is_mod_enabled(folder, *id)});
    }
    for (auto& bundle : native_status::unlisted_native_bundles(folder)) {
        const bool on = content::is_mod_enabled(folder, bundle.id);
        rows.push_back({.path = std::move(bundle.file),
                        .title = std::move(bundle.title),
                        .version = std::move(bundle.version),
                        .origin = std::move(bundle.origin),
                        .native = true,
                        .enabled = on});
    }
    return rows;
}

}  // namespace

std::vector<InstanceMod> instance_mods(const Place& place) {
    auto entries = content::read_installed_entries(place.folder);
    std::erase_if(entries, [](const installed::Entry& entry) { return entry.kind != installed::Kind::Mod; });
    auto rows = place.java() ? jar_mods(place.folder, entries) : game_mods(place.folder, entries);
    std::ranges::stable_sort(rows, instances::lowercase_less, &InstanceMod::title);
    return rows;
}

base::Result<void> switch_mod_file(const fs::path& folder, std::string_view path, bool on) {
    // The path comes from the window: only a jar right inside the mods folder.
    const auto name = path.substr(std::min(path.size(), jar_folder.size()));
    if (!path.starts_with(jar_folder) || !name.ends_with(".jar") || name.find('/') != std::string_view::npos)
        return base::fail(fmt::format("{} isn't a jar of the mods folder.", path));
    const auto plain = folder / path;
    const auto off = folder / (std::string(path) + std::string(off_suffix));
    const auto& from = on ? off : plain;
    const auto& to = on ? plain : off;
    // Never onto a twin: a.jar and a.jar.disabled side by side are two files.
    if (auto moved = platform::rename_no_replace(from, to); !moved)
        return base::fail(base::file_error(from, moved.error().os_code()));
    return {};
}

}  // namespace mods
