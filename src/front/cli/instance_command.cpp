/*
 * Carries out a parsed `instance` subcommand and prints its outcome as text or JSON.
 * `run_instance_command` builds one service, picks the branch for the subcommand held in the
 * variant and passes the service's answer to a printing helper. Subcommands without a branch here
 * go on to `run_instance_port_command` with that same service. `instance_lines` and
 * `instance_json` define the two forms of an instance, so a listing and a change to a single
 * instance look alike. Errors are returned to the caller instead of being printed.
 */
#include "cli/instance_command.hpp"
#include "base/shown.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "instance_service/instance_service.hpp"
#include "json/writer.hpp"
#include "minecraft_versions/minecraft_versions.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instances::ListedInstance;

// A path may hold bytes that are not valid text, so it is converted with `lossy_text` before it
// goes into JSON or onto the screen. The result is for showing and may not lead back to the same
// file.
std::string shown_path(const std::filesystem::path& path) { return base::lossy_text(path.string()); }

// The kind is used as an index: the names must stay in the order of `LoaderKind`, and a new kind
// needs a name here.
std::string_view loader_display(shared_enums::LoaderKind kind) {
    static constexpr std::string_view names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    return names[static_cast<std::size_t>(kind)];
}

// Null comes out in two cases: when the value is absent, and when `to_json` gives nothing for it.
// The second is not reported as an error.
template <class T>
json::Value record_or_null(const std::optional<T>& value) {
    if (!value) return nullptr;
    auto v = to_json(*value);
    return v ? std::move(*v) : json::Value(nullptr);
}

// An empty string stays an empty string; null is kept for a text that is not set.
json::Value text_or_null(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}

void show(bool json, const instance_service::Shown& shown) {
    if (json)
        print_json(instance_json(shown.instance, shown.selected));
    else
        print_text(instance_lines(shown.instance, shown.selected));
}

// The common ending of the subcommands that answer with one instance. A failed outcome goes back
// to the caller before anything is printed.
base::Result<void> shown(bool json, const base::Result<instance_service::Shown>& outcome) {
    TORVANE_TRY(outcome);
    show(json, *outcome);
    return {};
}

// The selected instance is found by comparing ids. With no instances the JSON form is still an
// empty array, while the text form prints nothing.
void list(bool json, const instance_service::Listing& all) {
    if (json) {
        // One instance's value at a time: a long list is not held a second time as values.
        json::Writer w(true);
        w.begin_array();
        for (const auto& l : all.instances) w.value(instance_json(l, l.id == all.selected));
        w.end_array();
        print_json_text(w.str());
    } else {
        for (const auto& l : all.instances) print_text(instance_lines(l, l.id == all.selected));
    }
}

// JSON gets the manifest records as they are; text gets one line for each version, in the order
// received.
void list_versions(bool json, const std::vector<minecraft_versions::ManifestVersion>& kept) {
    if (json) {
        print_json_text(json::to_string_pretty(kept));
        return;
    }
    // Indexed by the version's kind, so the words must follow the order of that enum.
    static constexpr std::string_view kinds[] = {"Release", "Snapshot", "OldBeta", "OldAlpha"};
    for (const auto& v : kept) print_line(version_line(v.id, v.released, kinds[static_cast<std::size_t>(v.kind)]));
}

// JSON states for every version whether it is stable. Text marks just the others, so an unstable
// 0.16.0 reads "0.16.0  (beta)".
void list_loader_versions(bool json, const std::vector<loaders::LoaderVersion>& versions) {
    if (json) {
        std::vector<Listed> listed;
        for (const auto& v : versions) listed.push_back({v.version, v.stable});
        print_json_text(json::to_string_pretty(listed));
    } else {
        for (const auto& v : versions) print_line(v.stable ? v.version : v.version + "  (beta)");
    }
}

}  // namespace

std::string version_line(std::string_view id, std::string_view released, std::string_view kind) {
    return fmt::format("{}  {}  {}", id, minecraft_versions::release_day(released), kind);
}

// The name is trimmed so that the hint is given for the name without blanks around it.
std::string copy_from_error_hint(std::string_view name, const base::Error& error) {
    if (error.kind() == base::ErrorKind::NameTaken)
        return instances::name_taken_error_with_hint(base::unicode::trim(name));
    return error.message();
}

// The parts for version, group and play time each bring their own two leading spaces, so one that
// is absent leaves no gap. A selected instance with neither group nor play time reads "* Survival
// (survival)  Minecraft 1.20.1 (Java Edition) with Fabric 0.15.7", with the folder on the next
// line.
std::string instance_lines(const ListedInstance& l, bool selected) {
    std::string version;
    // The Java record takes precedence over `version`, and the loader is named only when the
    // record has one. With neither record nor version this part stays empty.
    if (l.java) {
        version = fmt::format("  Minecraft {} (Java Edition)", l.java->minecraft);
        if (l.java->loader)
            version += fmt::format(" with {} {}", loader_display(l.java->loader->kind), l.java->loader->version);
    } else if (l.version) {
        version = "  " + *l.version;
    }
    std::string group = l.group ? fmt::format("  [{}]", *l.group) : std::string();
    // Whether the instance was ever played is decided by `last_played`, not by the seconds
    // counted, so a played instance with 0 seconds still shows a time.
    std::string played = l.last_played ? fmt::format("  {} played", instances::format_play_time(l.played_secs)) : "";
    return fmt::format("{} {} ({}){}{}{}\n    {}\n", selected ? "*" : " ", base::shown_text(l.name), base::shown_text(l.id), version,
                       base::shown_text(group), played, base::shown_text(shown_path(l.folder)));
}

json::Value instance_json(const ListedInstance& l, bool selected) {
    json::Object o;
    // Matches the number of members added below; keep it in step when one is added.
    o.reserve(11);
    o.emplace_back("id", l.id);
    o.emplace_back("name", l.name);
    o.emplace_back("kind", instances::kind_word(l.kind));
    o.emplace_back("home", shown_path(l.folder));
    o.emplace_back("icon", record_or_null(l.icon));
    o.emplace_back("group", text_or_null(l.group));
    o.emplace_back("selected", selected);
    o.emplace_back("version", text_or_null(l.version));
    o.emplace_back("java", record_or_null(l.java));
    o.emplace_back("played_secs", l.played_secs);
    // Stored in seconds and written in milliseconds, as the member's name says: 5 becomes 5000. An
    // instance that was never played gets null, not 0.
    o.emplace_back("last_played_ms", l.last_played ? json::Value(*l.last_played * 1000) : json::Value(nullptr));
    return json::Value(std::move(o));
}

base::Result<void> run_instance_command(const InstanceCommand& command, bool json,
                                            const run_context::Folders& folders,
                                            std::shared_ptr<http_agent::Session> http) {
    // The run's session is shared with the service; without one it makes its own.
    instance_service::Instances service(folders, http);
    // The lambda is instantiated once for each subcommand type. The tests must be `if constexpr`,
    // because `c` has different fields in each case and the branches not taken would otherwise
    // fail to compile.
    return std::visit(
        [&](const auto& c) -> base::Result<void> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, I::List>) {
                list(json, service.list());
                return {};
            } else if constexpr (std::is_same_v<T, I::Create>) {
                // Percent lines are set up only when an instance is copied; a plain creation
                // passes an empty progress. The source's name goes through `shown_text` as it is
                // printed in the label.
                return shown(json, service.create({.name = c.name,
                                                   .copy = c.copy,
                                                   .minecraft = c.minecraft,
                                                   .loader = c.loader,
                                                   .loader_version = c.loader_version,
                                                   .progress = c.copy ? percent_lines().labelled(fmt::format(
                                                                            "Copying {}", base::shown_text(*c.copy)))
                                                                      : base::Progress()}));
            } else if constexpr (std::is_same_v<T, I::Versions>) {
                TORVANE_TRY_ASSIGN(auto kept, service.minecraft_versions({.snapshots = c.snapshots, .old = c.old}));
                list_versions(json, kept);
                return {};
            } else if constexpr (std::is_same_v<T, I::Java>) {
                return shown(json, service.set_java({.instance = c.instance,
                                                     .home = c.home,
                                                     .automatic = c.automatic,
                                                     .memory_mb = c.memory,
                                                     .jvm_args = c.args,
                                                     .window = c.window}));
            } else if constexpr (std::is_same_v<T, I::Loader>) {
                // Asking for the list returns before `set_loader`, so any version given along with
                // it is not applied.
                if (c.list) {
                    TORVANE_TRY_ASSIGN(auto versions, service.loader_versions(c.instance, c.loader));
                    list_loader_versions(json, versions);
                    return {};
                }
                return shown(json, service.set_loader({.instance = c.instance, .loader = c.loader, .version = c.version}));
            } else if constexpr (std::is_same_v<T, I::Rename>) {
                return shown(json, service.rename(c.instance, c.name));
            } else if constexpr (std::is_same_v<T, I::Delete>) {
                // The instance no longer exists for `show` to print, so the answer is built from
                // what the service says about the deleted one: JSON has its id and its path in the
                // trash, text its name.
                TORVANE_TRY_ASSIGN(auto gone, service.trash(c.instance));
                if (json) {
                    json::Object o;
                    o.emplace_back("deleted", gone.id);
                    o.emplace_back("trashed", shown_path(gone.path));
                    print_json(json::Value(std::move(o)));
                } else {
                    print_line(fmt::format("{} is in the Trash.", base::shown_text(gone.name)));
                }
                return {};
            } else if constexpr (std::is_same_v<T, I::Icon>) {
                return shown(json, service.set_icon(c.instance, c.icon));
            } else if constexpr (std::is_same_v<T, I::Group>) {
                return shown(json, service.set_group(c.instance, c.group));
            } else if constexpr (std::is_same_v<T, I::Select>) {
                return shown(json, service.select(c.instance));
            } else if constexpr (std::is_same_v<T, I::Version>) {
                return shown(json, service.pin_version(c.instance, c.version));
            } else {
                // Passes the whole command rather than `c`, since the function called looks into
                // the variant itself. A subcommand type added without a branch above also ends up
                // here.
                return run_instance_port_command(command, json, service);
            }
        },
        command.value);
}

}  // namespace cli
