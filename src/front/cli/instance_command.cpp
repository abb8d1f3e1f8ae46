#include "cli/instance_command.hpp"
#include "base/shown.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "backend/backend.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "http_agent/http_agent.hpp"
#include "launch/java_launch.hpp"
#include "loaders/loaders.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/entries.hpp"
#include "settings/settings.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instances::ListedInstance;
using instances::Roots;

std::string shown_path(const std::filesystem::path& path) { return base::lossy_text(path.string()); }

std::string_view loader_display(shared_enums::LoaderKind kind) {
    static constexpr std::string_view names[] = {"Fabric", "Quilt", "Forge", "NeoForge"};
    return names[static_cast<std::size_t>(kind)];
}

template <class T>
json::Value record_or_null(const std::optional<T>& value) {
    if (!value) return nullptr;
    auto v = to_json(*value);
    return v ? std::move(*v) : json::Value(nullptr);
}

json::Value text_or_null(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}

base::Result<void> show_instance(bool json, const ListedInstance& instance, const Roots& roots) {
    bool selected = instances::selected_instance(roots).id == instance.id;
    if (json)
        print_json(instance_json(instance, selected));
    else
        std::fputs(instance_lines(instance, selected).c_str(), stdout);
    return {};
}

base::Result<void> list(bool json, const Roots& roots) {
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

// The run's session (its proxy, pool and agents), else one for this command
// when the caller started none.
struct Web {
    explicit Web(std::shared_ptr<http_agent::Session> shared, const backend::Folders& folders)
        : session(shared ? std::move(shared) : std::make_shared<http_agent::Session>([&folders] {
              return settings::load_settings(folders).proxy;
          })),
          fetch(launch::download_to_memory(*session)) {}
    std::shared_ptr<http_agent::Session> session;
    mojang::Fetch fetch;
};

base::Result<ListedInstance> create_java(const Roots& roots, const I::Create& c, Web& web) {
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots.launcher_home / "minecraft", web.fetch));
    TORVANE_TRY_ASSIGN(auto version, minecraft_versions::resolve_minecraft_version(manifest, *c.minecraft));
    const std::string id = version.get().id;
    // The loader is resolved before anything is made, so a bad one leaves no instance.
    std::optional<instances::Loader> loader;
    if (c.loader) TORVANE_TRY_ASSIGN(loader, resolve_create_loader(id, *c.loader, c.loader_version, web.fetch));
    TORVANE_TRY_ASSIGN(auto made, instances::create_instance(roots, c.name, id));
    if (!loader) return made;
    return instances::set_instance_loader(roots, made.id, loader);
}

base::Result<void> set_java(bool json, const Roots& roots, const I::Java& c) {
    instances::JavaChange change;
    if (c.window) TORVANE_TRY_ASSIGN(change.window, instances::parse_window_size(*c.window));
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, c.instance));
    if (!instance.java)
        return base::fail(fmt::format("{} is a Torvane instance: Torvane is not a Java program.",
                                          base::lossy_text(c.instance)));
    change.home = c.home;
    change.automatic = c.automatic;
    change.memory_mb = c.memory;
    change.jvm_args = c.args;
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_java(roots, c.instance, change));
    return show_instance(json, changed, roots);
}

base::Result<void> list_versions(bool json, const Roots& roots, const I::Versions& c, Web& web) {
    using minecraft_versions::VersionKind;
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots.launcher_home / "minecraft", web.fetch));
    std::vector<minecraft_versions::ManifestVersion> kept;
    for (auto& v : manifest.versions) {
        bool wanted = v.kind == VersionKind::release || (v.kind == VersionKind::snapshot && c.snapshots) ||
                      ((v.kind == VersionKind::old_beta || v.kind == VersionKind::old_alpha) && c.old);
        if (wanted) kept.push_back(std::move(v));
    }
    if (json) {
        print_line(json::to_string_pretty(kept));
        return {};
    }
    static constexpr std::string_view kinds[] = {"Release", "Snapshot", "OldBeta", "OldAlpha"};
    for (const auto& v : kept) print_line(version_line(v.id, v.released, kinds[static_cast<std::size_t>(v.kind)]));
    return {};
}

base::Result<void> set_loader(bool json, const Roots& roots, const I::Loader& c, Web& web) {
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, c.instance));
    if (!instance.java)
        return base::fail(fmt::format("{} is a Torvane instance: mod loaders are for Java instances.",
                                          base::lossy_text(c.instance)));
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
    std::optional<instances::Loader> loader;
    auto word = base::unicode::trim(c.loader);
    if (word != "none") TORVANE_TRY_ASSIGN(loader, loaders::resolve_loader(word, instance.java->minecraft, c.version, web.fetch));
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_loader(roots, c.instance, loader));
    return show_instance(json, changed, roots);
}

}  // namespace

instances::Roots instance_roots(const backend::Folders& folders) {
    return instances::checked_roots(folders.game_home(), folders.launcher_home());
}

std::string version_line(std::string_view id, std::string_view released, std::string_view kind) {
    // A date cut inside a character would not be text.
    bool whole = released.size() >= 10 && (released.size() == 10 || (released[10] & 0xC0) != 0x80);
    return fmt::format("{}  {}  {}", id, whole ? released.substr(0, 10) : std::string_view(), kind);
}

base::Result<instances::Loader> resolve_create_loader(std::string_view minecraft, std::string_view loader,
                                                          const std::optional<std::string>& version,
                                                          const mojang::Fetch& fetch) {
    return loaders::resolve_loader(loader, minecraft, version, fetch);
}

std::string copy_from_error_hint(std::string_view name, std::string error) {
    const auto trimmed = base::unicode::trim(name);
    if (error == instances::name_taken_error(trimmed)) return instances::name_taken_error_with_hint(trimmed);
    return error;
}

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
    std::string played = l.last_played ? fmt::format("  {} played", instances::format_play_time(l.played_secs)) : "";
    return fmt::format("{} {} ({}){}{}{}\n    {}\n", selected ? "*" : " ", base::shown_text(l.name), base::shown_text(l.id), version,
                       base::shown_text(group), played, base::shown_text(shown_path(l.folder)));
}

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
    o.emplace_back("last_played_ms", l.last_played ? json::Value(*l.last_played * 1000) : json::Value(nullptr));
    return json::Value(std::move(o));
}

base::Result<void> run_instance_command(const InstanceCommand& command, bool json,
                                            const backend::Folders& folders,
                                            std::shared_ptr<http_agent::Session> http) {
    const Roots roots = instance_roots(folders);
    // Made on the first subcommand that goes on the web.
    std::optional<Web> web;
    auto online = [&]() -> Web& {
        if (!web) web.emplace(http, folders);
        return *web;
    };
    auto show = [&](const base::Result<ListedInstance>& outcome) -> base::Result<void> {
        TORVANE_TRY(outcome);
        return show_instance(json, *outcome, roots);
    };
    return std::visit(
        [&](const auto& c) -> base::Result<void> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, I::List>) {
                return list(json, roots);
            } else if constexpr (std::is_same_v<T, I::Create>) {
                if (c.minecraft) return show(create_java(roots, c, online()));
                return show(instances::create_instance_from(roots, c.name, c.copy));
            } else if constexpr (std::is_same_v<T, I::Versions>) {
                return list_versions(json, roots, c, online());
            } else if constexpr (std::is_same_v<T, I::Java>) {
                return set_java(json, roots, c);
            } else if constexpr (std::is_same_v<T, I::Loader>) {
                return set_loader(json, roots, c, online());
            } else if constexpr (std::is_same_v<T, I::Rename>) {
                return show(instances::rename_instance(roots, c.instance, c.name));
            } else if constexpr (std::is_same_v<T, I::Delete>) {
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
                std::optional<instances::InstanceIcon> icon;
                if (c.icon != "none") TORVANE_TRY_ASSIGN(icon, instances::parse_instance_icon(c.icon));
                return show(instances::set_instance_icon_choice(roots, c.instance, icon));
            } else if constexpr (std::is_same_v<T, I::Group>) {
                return show(instances::set_instance_group(roots, c.instance, c.group));
            } else if constexpr (std::is_same_v<T, I::Select>) {
                return show(instances::select_instance(roots, c.instance));
            } else if constexpr (std::is_same_v<T, I::Version>) {
                auto resolve = [&](const std::optional<std::string>& tag) {
                    return backend::resolve_game_version(folders, tag);
                };
                return show(instances::pin_instance_version(roots, c.instance, c.version, resolve));
            } else {
                return run_instance_port_command(command, json, folders, http);
            }
        },
        command.value);
}

}  // namespace cli
