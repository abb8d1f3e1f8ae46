// The `instance` subcommands that move instances in and out of the launcher
// or change how they start: export, launch, shortcut, import, others and
// copy-from.
#include <cstdio>

#include <fmt/format.h>

#include "browser/downloads.hpp"
#include "cli/instance_command.hpp"
#include "cli/output.hpp"
#include "http_agent/http_agent.hpp"
#include "browser/modrinth.hpp"
#include "build_import/build_import.hpp"
#include "export/export.hpp"
#include "import/import.hpp"
#include "launch/java_launch.hpp"
#include "packs/pack_folders.hpp"
#include "platform/text.hpp"
#include "worlds/world_rows.hpp"

namespace cli {
namespace {

using I = InstanceCommand;
using instances::ListedInstance;
using instances::Roots;

// For messages and JSON only, since the conversion can alter a path that isn't valid text.
std::string shown(const std::filesystem::path& path) { return platform::lossy_text(path.string()); }

// The run's session, else one for this command.
struct Web {
    // A null `shared` gets a new session, so `session` is never null once this has run and can be
    // dereferenced for `fetch`.
    explicit Web(std::shared_ptr<http_agent::Session> shared)
        : session(shared ? std::move(shared) : std::make_shared<http_agent::Session>()),
          fetch(launch::download_to_memory(*session)) {}
    // Declared before `fetch` because members are initialised in this order, whatever the
    // initialiser list says. Sharing ownership keeps the session alive for as long as this object
    // needs it.
    std::shared_ptr<http_agent::Session> session;
    mojang::Fetch fetch;
};

// The download callback holds `web` by reference, so `web` must outlive the returned services. In
// this file it lives in run_instance_port_command, whose frame outlasts the import.
imports::ImportServices import_services(Web& web) {
    imports::ImportServices services;
    services.download = [&web](const browser::ModrinthFile& file, const std::filesystem::path& folder,
                               const imports::Progress& progress) -> platform::Result<void> {
        // The downloader reports a bare fraction; the file name is added here, so the progress
        // callback can tell one file from the next.
        TORVANE_TRY(browser::download_verified(*web.session, file, folder,
                                               [&](float fraction) { progress(file.filename, fraction); }));
        return {};
    };
    services.fetch = web.fetch;
    return services;
}

// One line per step: a download's fractions repeat its file name.
void progress_line(std::string_view text, float) {
    // Kept between calls and separately for each thread. The calls ("a.jar", 0.1), ("a.jar", 0.5)
    // and ("b.jar", 0.0) on one thread print two lines, one for each name. They go to stderr, so
    // they don't mix with JSON on stdout.
    static thread_local std::string last;
    if (text == last) return;
    last = text;
    print_line(text, stderr);
}

platform::Result<ListedInstance> instance_or_selected(const Roots& roots, const std::optional<std::string>& asked) {
    if (!asked) return instances::selected_instance(roots);
    return instances::load_instance(roots, *asked);
}

// With `java` set the file goes straight to the modpack importer and its kind isn't looked at.
// Otherwise the kind is worked out first and decides whether the file becomes an instance, a pack
// in an existing instance or a game build, or is refused with advice on what to run instead.
platform::Result<void> import_file(bool json, const backend::Folders& folders, const Roots& roots, const I::Import& c,
                                   Web& web) {
    auto services = import_services(web);
    // Set before the kind is worked out below, which uses this same test to recognise a game
    // build.
    services.is_game_build = build_import::is_game_build_file;
    if (c.java) {
        TORVANE_TRY_ASSIGN(auto made, imports::import_mrpack_as_java_instance(roots, c.file, progress_line, services));
        if (json) print_json(instance_json(made, false));
        else
            print_line(fmt::format("Made the Java instance {} in {}: torvane-launcher play --instance \"{}\"", made.name,
                                   shown(made.folder), made.name));
        return {};
    }
    TORVANE_TRY_ASSIGN(auto kind, imports::import_dropped_file(c.file, services.is_game_build));
    const std::string file = imports::file_label(c.file);
    switch (kind) {
        case imports::ImportKind::InstanceArchive: {
            TORVANE_TRY_ASSIGN(auto made, imports::import_instance_archive(roots, c.file, progress_line, services));
            // The new instance is reported as not selected without a lookup; the text form tells
            // the player how to select it.
            if (json) print_json(instance_json(made, false));
            else
                print_line(fmt::format("Made the instance {} in {}: torvane-launcher instance select \"{}\"", made.name,
                                       shown(made.folder), made.name));
            return {};
        }
        // Both kinds share one path: add_pack gets the file and the instance's folder, and the
        // pack still has to be turned on afterwards.
        case imports::ImportKind::ResourcePack:
        case imports::ImportKind::ShaderPack: {
            TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots, c.instance));
            TORVANE_TRY_ASSIGN(auto pack, packs::add_pack(instance.folder, c.file));
            print_line(fmt::format("Added {} to {}: turn it on with torvane-launcher packs on", pack.name, instance.name));
            return {};
        }
        // A data pack belongs to a world and not to an instance, so nothing is copied and the
        // command fails with the command to use.
        case imports::ImportKind::DataPack:
            return platform::fail(fmt::format(
                "{} is a data pack: put it into a world with torvane-launcher worlds datapack-add <world> <file>", file));
        case imports::ImportKind::JavaModpack:
            return platform::fail(fmt::format(
                "{} is a Java modpack: the Modpacks import is not available in this build yet; "
                "torvane-launcher instance import --java makes a Java instance of it",
                file));
        case imports::ImportKind::GameBuild: {
            // The build runs with the player's rights and nothing signed it.
            if (!c.trust_unsigned)
                return platform::fail("An imported build is unsigned: Torvane can't check where it came from. If you "
                                      "trust it, pass --trust-unsigned.");
            TORVANE_TRY_ASSIGN(auto tag, build_import::import_game_build(folders, c.file, std::nullopt));
            if (json) print_json(json::Object{{"version", json::Value(tag)}});
            else print_line(fmt::format("Imported the build as {}, and selected it.", tag));
            return {};
        }
    }
    // Reached only if `kind` holds a value that has no case above.
    return {};
}

// Worlds are resolved first, so an unknown one ends the command before the web is asked or the
// exporter is called.
platform::Result<void> export_instance(bool json, const Roots& roots, const I::Export& c, Web& web) {
    TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots, c.instance));
    std::vector<std::string> worlds;
    for (const auto& asked : c.world) {
        TORVANE_TRY_ASSIGN(auto row, worlds::find_world(instance.folder, asked));
        // The folder name of the world that was found is passed on, which may differ from what the
        // player typed.
        worlds.push_back(row.path.filename().string());
    }
    const auto format = c.format == ExportFormatArg::Zip ? exports::Format::Zip : exports::Format::Mrpack;
    std::vector<exports::MrpackFile> downloads;
    // Only an mrpack lists files by their download, so a zip export leaves this list empty and
    // makes no Modrinth requests here. For an mrpack, the installed entries are matched against
    // the files Modrinth gives for a version.
    if (format == exports::Format::Mrpack) {
        downloads = exports::mrpack_download_entries(instance.folder, [&](const installed::Entry& entry) {
            return exports::find_modrinth_file(
                entry, [&](std::string_view version) { return browser::modrinth_version_files(*web.session, version); });
        });
    }
    std::filesystem::path out;
    if (c.out) {
        out = *c.out;
    } else {
        // The error_code form reports an unreadable current folder as a normal failure instead of
        // throwing.
        std::error_code ec;
        auto here = std::filesystem::current_path(ec);
        if (ec) return platform::fail(ec.message());
        out = exports::export_file_path(here, instance.name, format);
    }
    // Designated initialisers must keep the order in which the struct declares its fields, or this
    // won't compile.
    TORVANE_TRY_ASSIGN(auto summary, exports::export_instance({.instance = instance.folder,
                                                               .name = instance.name,
                                                               .format = format,
                                                               .worlds = worlds,
                                                               .downloads = downloads,
                                                               .destination = out}));
    if (json) {
        json::Object o;
        o.emplace_back("path", shown(summary.path));
        o.emplace_back("copied", summary.copied);
        o.emplace_back("linked", summary.linked);
        json::Array names;
        for (const auto& w : summary.worlds) names.emplace_back(platform::lossy_text(w));
        o.emplace_back("worlds", json::Value(std::move(names)));
        print_json(json::Value(std::move(o)));
        return {};
    }
    std::string listed;
    // The first world brings the heading and later ones a comma: "A" and "B" give ", worlds: A,
    // B". With no worlds the text stays empty and the sentence ends after "download".
    for (const auto& w : summary.worlds) listed += (listed.empty() ? ", worlds: " : ", ") + platform::lossy_text(w);
    print_line(fmt::format("Exported {} to {}: {} files, {} listed by their Modrinth download{}.", instance.name,
                           shown(summary.path), summary.copied, summary.linked, listed));
    return {};
}

}  // namespace

// `http` may be null, in which case the command gets a session of its own. Only import and export
// are carried out here; another subcommand fails with its name, looked up by the variant's index.
platform::Result<void> run_instance_port_command(const InstanceCommand& command, bool json,
                                                 const backend::Folders& folders,
                                                 std::shared_ptr<http_agent::Session> http) {
    const Roots roots = instance_roots(folders);
    Web web(http);
    if (const auto* c = std::get_if<I::Import>(&command.value)) return import_file(json, folders, roots, *c, web);
    if (const auto* c = std::get_if<I::Export>(&command.value)) return export_instance(json, roots, *c, web);
    static constexpr std::string_view names[] = {
        "list",   "create", "versions", "java",   "loader",   "rename", "delete", "icon",     "group",
        "select", "version", "export",  "launch", "shortcut", "import", "others", "copy-from"};
    return platform::fail(
        fmt::format("`instance {}` is not available in this build yet", names[command.value.index()]));
}

}  // namespace cli
