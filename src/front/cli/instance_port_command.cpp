// The `instance` subcommands that move instances in and out of the launcher
// or change how they start: export, launch, shortcut, import, others and
// copy-from.
#include <cstdio>

#include <fmt/format.h>

#include "base/counted.hpp"
#include "base/shown.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "build_import/build_import.hpp"
#include "cli/instance_command.hpp"
#include "cli/output.hpp"
#include "content/downloads.hpp"
#include "content/modrinth.hpp"
#include "export/export.hpp"
#include "http_agent/http_agent.hpp"
#include "import/import.hpp"
#include "import/others.hpp"
#include "launch/java_launch.hpp"
#include "launch/linux_tools.hpp"
#include "packs/pack_folders.hpp"
#include "preparation/preparation.hpp"
#include "platform/entries.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings_service/settings_service.hpp"
#include "shortcut/shortcut.hpp"
#include "worlds/world_rows.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instances::ListedInstance;
using instances::Roots;

std::string shown(const std::filesystem::path& path) { return base::lossy_text(path.string()); }

// The run's session, else one for this command.
struct Web {
    explicit Web(std::shared_ptr<http_agent::Session> shared)
        : session(shared ? std::move(shared) : std::make_shared<http_agent::Session>()),
          fetch(launch::download_to_memory(*session)) {}
    std::shared_ptr<http_agent::Session> session;
    mojang::Fetch fetch;
};

imports::ImportServices import_services(Web& web) {
    imports::ImportServices services;
    services.download = [&web](const content::ContentFile& file, const std::filesystem::path& folder,
                               const imports::Progress& progress) -> base::Result<void> {
        TORVANE_TRY(content::download_verified(*web.session, file, folder,
                                               [&](float fraction) { progress(file.filename, fraction); }));
        return {};
    };
    services.fetch = web.fetch;
    return services;
}

// One line per step: a download's fractions repeat its file name.
void progress_line(std::string_view text, float) {
    static thread_local std::string last;
    if (text == last) return;
    last = text;
    print_line(text, stderr);
}

base::Result<ListedInstance> instance_or_selected(const Roots& roots, const std::optional<std::string>& asked) {
    if (!asked) return instances::selected_instance(roots);
    return instances::load_instance(roots, *asked);
}

base::Result<void> import_file(bool json, const run_context::Folders& folders, const Roots& roots, const I::Import& c,
                                   Web& web) {
    auto services = import_services(web);
    services.is_game_build = build_import::is_game_build_file;
    if (c.java) {
        TORVANE_TRY_ASSIGN(auto made, imports::import_mrpack_as_java_instance(roots, c.file, progress_line, services));
        if (json) print_json(instance_json(made, false));
        else
            print_line(fmt::format("Made the Java instance {} in {}: torvane-launcher play --instance \"{}\"",
                                   base::shown_text(made.name), base::shown_text(shown(made.folder)), base::shown_text(made.name)));
        return {};
    }
    TORVANE_TRY_ASSIGN(auto kind, imports::import_dropped_file(c.file, services.is_game_build));
    const std::string file = imports::file_label(c.file);
    switch (kind) {
        case imports::ImportKind::InstanceArchive: {
            TORVANE_TRY_ASSIGN(auto made, imports::import_instance_archive(roots, c.file, progress_line, services));
            if (json) print_json(instance_json(made, false));
            else
                print_line(fmt::format("Made the instance {} in {}: torvane-launcher instance select \"{}\"",
                                       base::shown_text(made.name), base::shown_text(shown(made.folder)), base::shown_text(made.name)));
            return {};
        }
        case imports::ImportKind::ResourcePack:
        case imports::ImportKind::ShaderPack: {
            TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots, c.instance));
            TORVANE_TRY_ASSIGN(auto pack, packs::add_pack(instance.folder, c.file));
            print_line(fmt::format("Added {} to {}: turn it on with torvane-launcher packs on", base::shown_text(pack.name),
                                   base::shown_text(instance.name)));
            return {};
        }
        case imports::ImportKind::DataPack:
            return base::fail(fmt::format(
                "{} is a data pack: put it into a world with torvane-launcher worlds datapack-add <world> <file>", file));
        case imports::ImportKind::JavaModpack:
            return base::fail(fmt::format(
                "{} is a Java modpack: the Modpacks import is not available in this build yet; "
                "torvane-launcher instance import --java makes a Java instance of it",
                file));
        case imports::ImportKind::GameBuild: {
            // The build runs with the player's rights and nothing signed it.
            if (!c.trust_unsigned)
                return base::fail("An imported build is unsigned: Torvane can't check where it came from. If you "
                                      "trust it, pass --trust-unsigned.");
            build_import::Options options;
            options.installed = preparation::install_seams(folders);
            TORVANE_TRY_ASSIGN(auto tag, build_import::import_game_build(folders, c.file, std::nullopt, options));
            if (json) print_json(json::Object{{"version", json::Value(tag)}});
            else print_line(fmt::format("Imported the build as {}, and selected it.", tag));
            return {};
        }
    }
    return {};
}

base::Result<void> export_instance(bool json, const Roots& roots, const I::Export& c, Web& web) {
    TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots, c.instance));
    std::vector<std::string> worlds;
    for (const auto& asked : c.world) {
        TORVANE_TRY_ASSIGN(auto row, worlds::find_world(instance.folder, asked));
        worlds.push_back(row.path.filename().string());
    }
    const auto format = c.format == ExportFormatArg::Zip ? exports::Format::Zip : exports::Format::Mrpack;
    std::filesystem::path out;
    if (c.out) {
        out = *c.out;
    } else {
        std::error_code ec;
        auto here = std::filesystem::current_path(ec);
        if (ec) return base::fail(ec.message());
        out = exports::export_file_path(here, instance.name, format);
    }
    // Before the Modrinth lookups, so a refusal comes at once.
    TORVANE_TRY(exports::check_destination(out, c.force));
    std::vector<exports::PackDownload> downloads;
    if (format == exports::Format::Mrpack) {
        downloads = exports::mrpack_download_entries(instance.folder, [&](const installed::Entry& entry) {
            return exports::find_modrinth_file(
                entry, [&](std::string_view version) { return content::modrinth_version_files(*web.session, version); });
        });
    }
    TORVANE_TRY_ASSIGN(auto summary, exports::export_instance({.instance = instance.folder,
                                                               .name = instance.name,
                                                               .format = format,
                                                               .worlds = worlds,
                                                               .downloads = downloads,
                                                               .destination = out,
                                                               .replace = c.force}));
    if (json) {
        json::Object o;
        o.emplace_back("path", shown(summary.path));
        o.emplace_back("copied", summary.copied);
        o.emplace_back("linked", summary.linked);
        json::Array names;
        for (const auto& w : summary.worlds) names.emplace_back(base::lossy_text(w));
        o.emplace_back("worlds", json::Value(std::move(names)));
        print_json(json::Value(std::move(o)));
        return {};
    }
    std::string listed;
    for (const auto& w : summary.worlds) listed += (listed.empty() ? ", worlds: " : ", ") + base::lossy_text(w);
    print_line(fmt::format("Exported {} to {}: {}, {} listed by their Modrinth download{}.", instance.name,
                           shown(summary.path), base::counted(summary.copied, "file"), summary.linked, listed));
    return {};
}

struct SwitchRow {
    std::string_view warning, label;
    bool launch_options::Options::*stored;
    bool launch::LinuxTools::*found;
};
constexpr SwitchRow switch_rows[] = {
    {"GameMode (gamemoderun)", "gamemode:", &launch_options::Options::gamemode, &launch::LinuxTools::gamemode},
    {"MangoHud", "mangohud:", &launch_options::Options::mangohud, &launch::LinuxTools::mangohud},
    {"A second graphics card", "gpu:", &launch_options::Options::dedicated_gpu, &launch::LinuxTools::gpu},
};

base::Result<void> set_launch(bool json, const Roots& roots, const I::Launch& c) {
    instances::LaunchChange change;
    if (c.env) TORVANE_TRY_ASSIGN(change.env, launch_options::parse_launch_env(*c.env));
    const std::optional<std::string>* asked[] = {&c.gamemode, &c.mangohud, &c.dedicated_gpu};
    std::optional<bool>* set[] = {&change.gamemode, &change.mangohud, &change.dedicated_gpu};
    for (std::size_t i = 0; i < 3; ++i)
        if (*asked[i]) TORVANE_TRY_ASSIGN(*set[i], settings_service::parse_on_off(**asked[i]));
    const auto tools = launch::linux_tools_override();
    for (std::size_t i = 0; i < 3; ++i)
        if (set[i]->value_or(false) && !(tools.*switch_rows[i].found))
            print_line(fmt::format("{} isn't on this computer: the switch does nothing until it is.",
                                   switch_rows[i].warning),
                       stderr);
    auto trimmed = [](const std::optional<std::string>& text) -> std::optional<std::string> {
        if (!text) return std::nullopt;
        return std::string(base::unicode::trim(*text));
    };
    change.pre_launch = trimmed(c.pre_launch);
    change.wrapper = trimmed(c.wrapper);
    change.post_exit = trimmed(c.post_exit);
    const bool changes = change.pre_launch || change.wrapper || change.post_exit || change.env || change.gamemode ||
                         change.mangohud || change.dedicated_gpu;
    TORVANE_TRY_ASSIGN(auto instance, changes ? instances::set_instance_launch_options(roots, c.instance, change)
                                              : instances::load_instance(roots, c.instance));
    const launch_options::Options& o = instance.launch;
    if (json) {
        json::Object env;
        for (const auto& [name, value] : o.env) env.emplace_back(name, value);
        json::Object found;
        found.emplace_back("gamemode", tools.gamemode);
        found.emplace_back("mangohud", tools.mangohud);
        found.emplace_back("two_gpus", tools.gpu);
        found.emplace_back("nvidia", tools.nvidia);
        json::Object out;
        out.emplace_back("instance", instance.id);
        out.emplace_back("pre_launch", o.pre_launch);
        out.emplace_back("wrapper", o.wrapper);
        out.emplace_back("env", json::Value(std::move(env)));
        out.emplace_back("post_exit", o.post_exit);
        out.emplace_back("gamemode", o.gamemode);
        out.emplace_back("mangohud", o.mangohud);
        out.emplace_back("dedicated_gpu", o.dedicated_gpu);
        out.emplace_back("found", json::Value(std::move(found)));
        print_json(json::Value(std::move(out)));
        return {};
    }
    std::string text = fmt::format("{}: {}\n", instance.name,
                                   launch_options::launch_options_summary(o).value_or("nothing around the game"));
    text += fmt::format("  pre-launch: {}\n  wrapper:    {}\n  env:        {}\n  post-exit:  {}\n", o.pre_launch,
                        o.wrapper, launch_options::format_launch_env(o.env), o.post_exit);
    for (const auto& row : switch_rows)
        text += fmt::format("  {:<11} {}{}\n", row.label, o.*row.stored ? "on" : "off",
                            tools.*row.found ? "" : " (not on this computer)");
    std::fputs(text.c_str(), stdout);
    return {};
}

base::Result<void> shortcut(bool json, const Roots& roots, const I::Shortcut& c) {
    TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots, c.instance));
    const auto places = shortcut::user_places();
    std::vector<std::filesystem::path> paths;
    if (c.remove) {
        TORVANE_TRY_ASSIGN(paths, shortcut::remove_instance_shortcuts(places, instance.id));
    } else {
        TORVANE_TRY_ASSIGN(paths, shortcut::create_instance_shortcut(places, run_context::launcher_install_path(),
                                                                     instance.id, instance.name));
    }
    if (json) {
        json::Array listed;
        for (const auto& p : paths) listed.emplace_back(shown(p));
        json::Object o;
        o.emplace_back("instance", instance.id);
        o.emplace_back("paths", json::Value(std::move(listed)));
        print_json(json::Value(std::move(o)));
        return {};
    }
    if (c.remove && paths.empty()) {
        print_line(fmt::format("{} has no shortcut.", instance.name));
        return {};
    }
    for (const auto& p : paths) print_line(fmt::format("{}: {}", c.remove ? "Moved to the trash" : "Made", shown(p)));
    return {};
}

base::Result<std::vector<imports::FoundInstance>> others_found(const std::optional<std::filesystem::path>& folder) {
    if (folder) {
        auto info = platform::entry_info(*folder);
        if (!info || info->kind != platform::EntryKind::Folder)
            return base::fail(fmt::format("{} isn't a folder.", shown(*folder)));
        return imports::list_other_instances(*folder);
    }
    auto user = imports::user_folders();
    if (!user) return std::vector<imports::FoundInstance>{};
    return imports::find_other_instances(*user);
}

base::Result<void> list_others(bool json, const I::Others& c) {
    TORVANE_TRY_ASSIGN(auto found, others_found(c.folder));
    if (json) {
        json::Array listed;
        for (const auto& f : found) listed.push_back(imports::other_instance_json(f));
        print_json(json::Value(std::move(listed)));
        return {};
    }
    if (found.empty()) {
        print_line("No other launcher's instance found.");
        return {};
    }
    std::string text;
    for (const auto& f : found) {
        std::string description = !f.minecraft ? "Minecraft version not recorded: copy-from --minecraft <version>"
                                  : !f.loader_version
                                      ? fmt::format("Minecraft {}", *f.minecraft)
                                      : fmt::format("Minecraft {} with {} {}", *f.minecraft, f.loader_kind, *f.loader_version);
        text += fmt::format("{}  ({}, {})\n    {}\n", f.name, f.source, description, shown(f.game_dir));
    }
    std::fputs(text.c_str(), stdout);
    return {};
}

base::Result<void> copy_from(bool json, const Roots& roots, const I::CopyFrom& c, Web& web) {
    TORVANE_TRY_ASSIGN(auto found, others_found(c.folder));
    std::erase_if(found, [&](const imports::FoundInstance& f) { return f.name != c.name; });
    if (found.empty())
        return base::fail(
            fmt::format("No other launcher has an instance called {}: torvane-launcher instance others", c.name));
    if (found.size() > 1)
        return base::fail(
            fmt::format("More than one launcher has an instance called {}: say which with --folder.", c.name));
    const auto& one = found.front();
    const std::string name = c.new_name.value_or(one.name);
    auto made = imports::import_other_instance(roots, one, name, c.minecraft, web.fetch);
    if (!made) return base::fail(copy_from_error_hint(name, made.error()));
    if (!json && one.loader_version && !imports::other_instance_loader(one))
        print_line(fmt::format("{} {} isn't installed for it yet: its mods are copied and wait for it.", one.loader_kind,
                               *one.loader_version));
    const bool selected = instances::selected_instance(roots).id == made->id;
    if (json) print_json(instance_json(*made, selected));
    else std::fputs(instance_lines(*made, selected).c_str(), stdout);
    return {};
}

}  // namespace

base::Result<void> run_instance_port_command(const InstanceCommand& command, bool json,
                                                 const run_context::Folders& folders,
                                                 std::shared_ptr<http_agent::Session> http) {
    const Roots roots = instance_roots(folders);
    Web web(http);
    if (const auto* c = std::get_if<I::Import>(&command.value)) return import_file(json, folders, roots, *c, web);
    if (const auto* c = std::get_if<I::Export>(&command.value)) return export_instance(json, roots, *c, web);
    if (const auto* c = std::get_if<I::Launch>(&command.value)) return set_launch(json, roots, *c);
    if (const auto* c = std::get_if<I::Shortcut>(&command.value)) return shortcut(json, roots, *c);
    if (const auto* c = std::get_if<I::Others>(&command.value)) return list_others(json, *c);
    if (const auto* c = std::get_if<I::CopyFrom>(&command.value)) return copy_from(json, roots, *c, web);
    static constexpr std::string_view names[] = {
        "list",   "create", "versions", "java",   "loader",   "rename", "delete", "icon",     "group",
        "select", "version", "export",  "launch", "shortcut", "import", "others", "copy-from"};
    return base::fail(
        fmt::format("`instance {}` is not available in this build yet", names[command.value.index()]));
}

}  // namespace cli
