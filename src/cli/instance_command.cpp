/*
 * Carries out `instance` subcommands by visiting the command's variant and calling the matching
 * service with the roots taken from the folders. Services that return an instance go through one
 * printing path, which looks up the selected instance and writes either text lines or JSON.
 * Subcommands that need version or loader data open a web session of their own. Errors from a
 * service are passed up unprinted, so the caller decides how they are shown.
 */
#include "cli/instance_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "backend/backend.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "http_agent/http_agent.hpp"
#include "launch/java_launch.hpp"
#include "loaders/loaders.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/entries.hpp"
#include "platform/text.hpp"
#include "platform/unicode.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instances::ListedInstance;
using instances::Roots;

// The conversion may replace parts of a path that aren't valid text, so the result is for showing
// and not for opening the folder.
std::string shown_path(const std::filesystem::path& path) { return platform::lossy_text(path.string()); }

// The enum's value is the index into the table, so the names must keep the order in which
// LoaderKind declares its kinds.
std::string_view loader_display(shared_enums::LoaderKind kind) {
    static constexpr std::string_view names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    return names[static_cast<std::size_t>(kind)];
}

// An absent value and one that fails to convert both become null, so a record that can't be
// written costs its own member and not the entire output.
template <class T>
json::Value record_or_null(const std::optional<T>& value) {
    if (!value) return nullptr;
    auto v = to_json(*value);
    return v ? std::move(*v) : json::Value(nullptr);
}

json::Value text_or_null(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}

platform::Result<void> show_instance(bool json, const ListedInstance& instance, const Roots& roots) {
    // The selection is read here, after the command has made its change, so `instance select`
    // shows the instance it has just selected with the mark.
    bool selected = instances::selected_instance(roots).id == instance.id;
    if (json)
        print_json(instance_json(instance, selected));
    else
        std::fputs(instance_lines(instance, selected).c_str(), stdout);
    return {};
}

platform::Result<void> list(bool json, const Roots& roots) {
    // Read once before the loop, so the marks within one listing agree with each other.
    const std::string selected = instances::selected_instance(roots).id;
    auto all = instances::list_instances(roots);
    if (json) {
        json::Array array;
        for (const auto& l : all) array.push_back(instance_json(l, l.id == selected));
        print_json(json::Value(std::move(array)));
    } else {
        for (const auto& l : all) std::fputs(instance_lines(l, l.id == selected).c_str(), stdout);
    }
    return {};
}

// Only a folder counts: a plain file under that name, or an entry that can't be looked up, means
// not installed.
bool is_installed(const backend::Folders& folders, std::string_view tag) {
    auto info = platform::entry_info(folders.version(tag));
    return info && info->kind == platform::EntryKind::Folder;
}

// The run's own session once start-up hands one to the front ends; until then
// one for this command.
struct Web {
    http_agent::Session session;
    // Must stay below `session`: members are initialised in the order they are declared, and this
    // one is built from the session.
    mojang::Fetch fetch = launch::download_to_memory(session);
};

// Needs `c.minecraft` to be set; run_instance_command checks that before it comes here.
platform::Result<ListedInstance> create_java(const Roots& roots, const I::Create& c) {
    Web web;
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots.launcher_home / "minecraft", web.fetch));
    TORVANE_TRY_ASSIGN(auto version, minecraft_versions::resolve_minecraft_version(manifest, *c.minecraft));
    // The id of the resolved entry, and not the word that was typed, goes to both the loader
    // lookup and the new instance, so the two agree on one Minecraft version.
    const std::string id = version.get().id;
    // The loader is resolved before anything is made, so a bad one leaves no instance.
    std::optional<instances::Loader> loader;
    if (c.loader) TORVANE_TRY_ASSIGN(loader, loaders::resolve_loader(*c.loader, id, c.loader_version, web.fetch));
    TORVANE_TRY_ASSIGN(auto made, instances::create_instance(roots, c.name, id));
    if (!loader) return made;
    return instances::set_instance_loader(roots, made.id, loader);
}

platform::Result<void> set_java(bool json, const Roots& roots, const I::Java& c) {
    instances::JavaChange change;
    // A window size that can't be parsed ends the command before the instance is loaded or
    // changed.
    if (c.window) TORVANE_TRY_ASSIGN(change.window, instances::parse_window_size(*c.window));
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, c.instance));
    if (!instance.java)
        return platform::fail(fmt::format("{} is a Torvane instance: Torvane is not a Java program.",
                                          platform::lossy_text(c.instance)));
    change.home = c.home;
    change.automatic = c.automatic;
    change.memory_mb = c.memory;
    change.jvm_args = c.args;
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_java(roots, c.instance, change));
    return show_instance(json, changed, roots);
}

// Has two uses: with `list` it prints the loader versions that fit the instance's Minecraft
// version, otherwise it sets or clears the loader. Both need a Java instance, which is checked
// before a web session is made.
platform::Result<void> set_loader(bool json, const Roots& roots, const I::Loader& c) {
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, c.instance));
    if (!instance.java)
        return platform::fail(fmt::format("{} is a Torvane instance: mod loaders are for Java instances.",
                                          platform::lossy_text(c.instance)));
    Web web;
    // Listing returns from inside this block, so it never reaches the call that changes the
    // instance. Here the loader word must name a kind, as `none` gets its meaning only further
    // down.
    if (c.list) {
        TORVANE_TRY_ASSIGN(auto kind, instances::parse_loader_kind(c.loader));
        TORVANE_TRY_ASSIGN(auto versions, loaders::list_loader_versions(kind, instance.java->minecraft, web.fetch));
        if (json) {
            std::vector<Listed> listed;
            for (const auto& v : versions) listed.push_back({v.version, v.stable});
            print_line(json::to_string_pretty(listed));
        } else {
            for (const auto& v : versions) print_line(v.stable ? v.version : v.version + "  (beta)");
        }
        return {};
    }
    // Stays empty for `none`, which is how the service is told to store no loader. The word is
    // trimmed first, so " none " clears the loader too, and without a web lookup.
    std::optional<instances::Loader> loader;
    auto word = platform::unicode::trim(c.loader);
    if (word != "none") TORVANE_TRY_ASSIGN(loader, loaders::resolve_loader(word, instance.java->minecraft, c.version, web.fetch));
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_loader(roots, c.instance, loader));
    return show_instance(json, changed, roots);
}

}  // namespace

// Each optional part brings its own two leading spaces, so an absent one leaves no gap. A selected
// Java instance "Main" with id "main", on Minecraft 1.20.1 with Fabric 0.15.0, gives "* Main
// (main)  Minecraft 1.20.1 (Java Edition) with Fabric 0.15.0", then its folder on the second line.
// Java details win over `version` when both are set.
std::string instance_lines(const ListedInstance& l, bool selected) {
    std::string version;
    if (l.java) {
        version = fmt::format("  Minecraft {} (Java Edition)", l.java->minecraft);
        if (l.java->loader)
            version += fmt::format(" with {} {}", loader_display(l.java->loader->kind), l.java->loader->version);
    } else if (l.version) {
        version = "  " + *l.version;
    }
    std::string group = l.group ? fmt::format("  [{}]", *l.group) : std::string();
    // Play time depends on `last_played`: without it nothing is shown, whatever `played_secs`
    // holds.
    std::string played = l.last_played ? fmt::format("  {} played", instances::format_play_time(l.played_secs)) : "";
    return fmt::format("{} {} ({}){}{}{}\n    {}\n", selected ? "*" : " ", l.name, l.id, version, group, played,
                       shown_path(l.folder));
}

// Unlike the text lines, which show either the Java details or the version, this gives both
// members and leaves the choice to the reader.
json::Value instance_json(const ListedInstance& l, bool selected) {
    json::Object o;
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
    // Seconds become milliseconds to match the member's name: 1700000000 is written as
    // 1700000000000.
    o.emplace_back("last_played_ms", l.last_played ? json::Value(*l.last_played * 1000) : json::Value(nullptr));
    return json::Value(std::move(o));
}

platform::Result<void> run_instance_command(const InstanceCommand& command, bool json,
                                            const backend::Folders& folders) {
    const Roots roots{folders.game_home(), folders.launcher_home()};
    // Takes the whole result, so a branch can pass a service's return value straight in; an error
    // goes back to the caller and nothing is printed.
    auto show = [&](const platform::Result<ListedInstance>& outcome) -> platform::Result<void> {
        TORVANE_TRY(outcome);
        return show_instance(json, *outcome, roots);
    };
    return std::visit(
        [&](const auto& c) -> platform::Result<void> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, I::List>) {
                return list(json, roots);
            } else if constexpr (std::is_same_v<T, I::Create>) {
                // A Minecraft version is what makes this a Java instance. Without one the instance
                // is made from `c.copy`, with no web access.
                if (c.minecraft) return show(create_java(roots, c));
                return show(instances::create_instance_from(roots, c.name, c.copy));
            } else if constexpr (std::is_same_v<T, I::Java>) {
                return set_java(json, roots, c);
            } else if constexpr (std::is_same_v<T, I::Loader>) {
                return set_loader(json, roots, c);
            } else if constexpr (std::is_same_v<T, I::Rename>) {
                return show(instances::rename_instance(roots, c.instance, c.name));
            } else if constexpr (std::is_same_v<T, I::Delete>) {
                // Prints its own record instead of using `show`, because the service returns where
                // the instance went and not a listed instance.
                TORVANE_TRY_ASSIGN(auto gone, instances::trash_instance(roots, c.instance));
                if (json) {
                    json::Object o;
                    o.emplace_back("deleted", gone.id);
                    o.emplace_back("trashed", shown_path(gone.path));
                    print_json(json::Value(std::move(o)));
                } else {
                    print_line(fmt::format("{} is in the Trash.", gone.name));
                }
                return {};
            } else if constexpr (std::is_same_v<T, I::Icon>) {
                // An empty value stands for `none`; any other word must parse as an icon before
                // the instance is touched.
                std::optional<instances::InstanceIcon> icon;
                if (c.icon != "none") TORVANE_TRY_ASSIGN(icon, instances::parse_instance_icon(c.icon));
                return show(instances::set_instance_icon_choice(roots, c.instance, icon));
            } else if constexpr (std::is_same_v<T, I::Group>) {
                return show(instances::set_instance_group(roots, c.instance, c.group));
            } else if constexpr (std::is_same_v<T, I::Select>) {
                return show(instances::select_instance(roots, c.instance));
            } else if constexpr (std::is_same_v<T, I::Version>) {
                // Stays empty for `latest`, so no tag is stored. Another version must have its
                // folder on disk first, which keeps an instance from being set to a version that
                // isn't installed.
                std::optional<std::string> tag;
                if (c.version != "latest") {
                    if (!is_installed(folders, c.version))
                        return platform::fail(fmt::format("{} is not installed.", platform::lossy_text(c.version)));
                    tag = c.version;
                }
                return show(instances::set_instance_version(roots, c.instance, tag));
            } else {
                // Indexed by the variant's place, so the names must follow the order of the
                // command's alternatives: index 2 gives "versions" and index 11 gives "export".
                static constexpr std::string_view names[] = {
                    "list",   "create", "versions", "java",   "loader",   "rename", "delete", "icon",     "group",
                    "select", "version", "export",  "launch", "shortcut", "import", "others", "copy-from"};
                return platform::fail(fmt::format("`instance {}` is not available in this build yet",
                                                  names[command.value.index()]));
            }
        },
        command.value);
}

}  // namespace cli
