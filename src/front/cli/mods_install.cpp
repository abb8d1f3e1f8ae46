#include "cli/mods_install.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "content/carried.hpp"
#include "content/datapack_fetch.hpp"
#include "content/home_packs.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "content/registry_modpack.hpp"
#include "content/registry_source.hpp"
#include "cli/output.hpp"
#include "instances/mod_target.hpp"
#include "datapacks/datapacks.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/environment.hpp"
#include "worlds/world_rows.hpp"
#include "json/writer.hpp"
#include "base/text.hpp"
#include "settings/settings.hpp"

namespace cli {

namespace {

using content::SourceId;

constexpr std::string_view native_note =
    "Native mods aren't sandboxed: they run with full access to your computer, like any program. Install only mods "
    "whose authors you trust. To play with one, build the game on the Mods page; the first build downloads Rust and "
    "takes 20 to 30 minutes.";

SourceId source_of(SourceArg arg) {
    switch (arg) {
        case SourceArg::Modrinth: return SourceId::Modrinth;
        case SourceArg::Curseforge: return SourceId::CurseForge;
        case SourceArg::Torvane: return SourceId::Torvane;
    }
    return SourceId::Modrinth;
}

void once(std::string_view label, float fraction) { percent_progress_once(label, fraction); }

base::Result<std::vector<installed::Entry>> install_entries(const content::ModSource& source,
                                                                const ModsInstallRun& run,
                                                                const content::ContentHit& project, bool everything) {
    if (run.java) return content::install_with_dependencies(source, *run.java, project, run.instance, once);
    return content::install_content(source, run.ways, project, everything, run.instance, once);
}

void pairs_json(const std::vector<std::pair<std::string, std::uint64_t>>& list, json::Writer& w) {
    w.begin_array();
    for (const auto& [kind, count] : list) {
        w.begin_array();
        w.string(kind);
        w.u64(count);
        w.end_array();
    }
    w.end_array();
}

base::Result<void> install_into_world(const ModsInstallRun& run, const content::ModSource& source,
                                          const content::ContentHit& project, const ModsCommand::Install& command,
                                          bool json) {
    if (!run.find_world || !run.fetch_datapack)
        return base::fail("Installing a data pack into a world is not available in this build yet.");
    TORVANE_TRY_ASSIGN(auto world, run.find_world(*command.world));
    TORVANE_TRY_ASSIGN(auto fetched, run.fetch_datapack(source, project, command.everything, world.first));
    if (json) {
        json::Writer w(true);
        w.begin_object();
        w.key("world");
        w.string(base::lossy_text(world.first.filename().string()));
        w.key("file");
        w.string(fetched.file);
        w.key("version");
        w.string(fetched.version);
        w.key("runs");
        pairs_json(fetched.runs, w);
        w.key("not_read");
        pairs_json(fetched.not_read, w);
        w.end_object();
        print_line(w.str());
        return {};
    }
    std::fputs(fmt::format("{} {} is in {}'s data packs as {}: the game turns it on when the world opens. {}\n",
                           project.title, fetched.version, world.second, fetched.file, fetched.support)
                   .c_str(),
               stdout);
    return {};
}

base::Result<void> note_native_mods(const ModsInstallRun& run, const std::vector<installed::Entry>& entries) {
    if (!run.folders) return {};
    bool native = std::any_of(entries.begin(), entries.end(),
                              [](const installed::Entry& e) { return is_native_bundle_path(e.file); });
    if (!native) return {};
    auto saved = settings::load_settings(*run.folders);
    if (saved.native_mods_noticed) return {};
    std::fprintf(stderr, "%.*s\n", static_cast<int>(native_note.size()), native_note.data());
    saved.native_mods_noticed = true;
    return settings::save_settings(*run.folders, saved);
}

}  // namespace

// The pack porting tool's port check. Test-hook builds run the stand-in
// that TORVANE_TEST_PORT_CHECK names; others have none yet.
content::CheckModFile port_check() {
#if defined(TORVANE_TEST_HOOKS)
    auto program = platform::env::text("TORVANE_TEST_PORT_CHECK");
    if (!program || program->empty()) return {};
    return [program = *program](const std::filesystem::path& jar,
                                const std::filesystem::path& out) -> base::Result<content::Check> {
        platform::Command command;
        command.argv = {program, jar.string(), out.string()};
        command.environment = platform::current_environment();
        TORVANE_TRY_ASSIGN(auto finished, platform::run(std::move(command)));
        if (!finished.status.success()) return base::fail(fmt::format("the port check failed: {}", finished.err));
        TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(out / "check.json"));
        auto check = torvane_port_pack::parse_check_json(bytes);
        if (!check) return base::fail(fmt::format("{}: {}", (out / "check.json").string(), check.error().text()));
        return *check;
    };
#else
    return {};
#endif
}

ModsInstallRun mods_install_run(const backend::Folders& folders, content::Registry& registry,
                                const std::optional<instances::ListedInstance>& instance,
                                const std::filesystem::path& folder, bool everything) {
    ModsInstallRun run;
    run.instance = folder;
    run.folders = &folders;
    if (instance && instance->java) run.java = instances::mod_target(*instance->java);
    run.source_backend = [&registry](SourceId id) -> std::shared_ptr<const content::ModSource> {
        return std::shared_ptr<const content::ModSource>(content::source_backend(id, registry));
    };
    run.ways.registry = [&registry](const content::ContentHit& hit, const std::filesystem::path& instance_folder,
                                    const content::InstallProgressFn& progress) {
        return content::install_registry_item(registry, hit, instance_folder, progress);
    };
    const std::filesystem::path launcher_root = folders.launcher_home();
    auto source_backend = run.source_backend;
    run.ways.carry = [=](const content::ContentHit& hit, const std::filesystem::path& instance_folder,
                         const content::InstallProgressFn& progress) -> base::Result<std::vector<installed::Entry>> {
        auto source = source_backend(hit.source);
        if (!source) return base::fail("CurseForge support is coming soon.");
        content::CarryContext context{launcher_root, source.get(), instance_folder, everything, progress, port_check()};
        return content::install_ported_mod(context, hit);
    };
    run.find_world = [folder](std::string_view name) -> base::Result<std::pair<std::filesystem::path, std::string>> {
        TORVANE_TRY_ASSIGN(auto row, worlds::find_world(folder, name));
        return std::pair{row.path, row.name};
    };
    run.fetch_datapack = [&registry](const content::ModSource& source, const content::ContentHit& project, bool allow,
                                     const std::filesystem::path& world) -> base::Result<FetchedDatapack> {
        auto progress = new_percent_progress(project.title);
        auto from_registry = [&registry](const content::ContentHit& hit, const std::filesystem::path& into,
                                         const content::ProgressFn& p)
            -> base::Result<std::pair<std::filesystem::path, std::string>> {
            TORVANE_TRY_ASSIGN(auto fetched, content::fetch_registry_datapack(registry, hit, into, p));
            return std::pair{fetched.file, fetched.version};
        };
        TORVANE_TRY_ASSIGN(auto fetched, content::fetch_datapack(source, from_registry, project, allow, world,
                                                                 [&](float f) { progress(f); }));
        return FetchedDatapack{fetched.row.name, fetched.number, fetched.census.runs, fetched.census.not_read,
                               datapacks::datapack_support_summary(fetched.census)};
    };
    run.install_registry_modpack = [&registry](const content::ContentHit& hit, bool json) -> base::Result<void> {
        TORVANE_TRY_ASSIGN(auto pack, content::install_registry_modpack(registry, hit.id, once));
        const auto& r = pack.record;
        if (json) {
            json::Writer w(true);
            w.begin_object();
            w.key("pack");
            w.string(r.id);
            w.key("version");
            w.string(r.version);
            w.key("mods");
            w.begin_array();
            for (const auto& m : r.mods) w.string(m);
            w.end_array();
            w.key("home");
            w.string(content::pack_home_dir(pack.folder).string());
            w.end_object();
            print_line(w.str());
            return {};
        }
        std::string mods;
        for (const auto& m : r.mods) mods += (mods.empty() ? "" : ", ") + m;
        std::fputs(fmt::format("{} {} is installed as its own profile, with {}.\nPlay it: torvane-launcher modpack play {}\n",
                               r.name, r.version, mods, r.id)
                       .c_str(),
                   stdout);
        return {};
    };
    return run;
}

bool is_native_bundle_path(std::string_view file) {
    return file.starts_with("torvane-native-mods/") && file.ends_with(".tvnmod");
}

base::Result<void> mods_install(const ModsCommand::Install& command, const ModsInstallRun& run, bool json) {
    auto source = run.source_backend(source_of(command.source));
    if (!source) return base::fail("CurseForge support is coming soon.");
    TORVANE_TRY_ASSIGN(auto project, source->project(command.project));
    if (command.world) return install_into_world(run, *source, project, command, json);
    const bool datapack = project.kind == installed::Kind::DataPack ||
                          std::find(project.categories.begin(), project.categories.end(), "datapack") !=
                              project.categories.end();
    if (datapack)
        return base::fail(fmt::format("{} is a data pack: say which world with --world.", project.title));
    if (project.kind == installed::Kind::Modpack) {
        if (project.source == SourceId::Torvane && run.install_registry_modpack)
            return run.install_registry_modpack(project, json);
        if (project.source == SourceId::Torvane)
            return base::fail("Installing a registry modpack is not available in this build yet.");
        return base::fail(fmt::format(
            "{} is a Modrinth modpack: importing and porting one needs the pack porting tool, which this build "
            "doesn't have yet.",
            project.title));
    }
    TORVANE_TRY_ASSIGN(auto entries, install_entries(*source, run, project, command.everything));
    TORVANE_TRY(note_native_mods(run, entries));
    if (json) {
        print_line(json::to_string_pretty(entries));
        return {};
    }
    std::string out;
    for (const auto& e : entries) {
        out += fmt::format("{} {}: {} ({})\n", e.title, e.number, e.file, e.checksum);
        for (const auto& item : e.skipped) out += fmt::format("  not ported: {}\n", item);
    }
    std::fputs(out.c_str(), stdout);
    return {};
}

base::Result<void> mods_update(const ModsCommand::Update& command, const ModsInstallRun& run, bool /*json*/) {
    std::vector<installed::Entry> kept;
    for (auto& e : content::read_installed_entries(run.instance))
        if (!command.project || e.project == *command.project || e.slug == *command.project) kept.push_back(std::move(e));
    if (kept.empty()) {
        if (!command.project) return base::fail("Nothing installed from the browser yet.");
        return base::fail(fmt::format("{} wasn't installed by the browser.", *command.project));
    }
    // Each source's entries are checked together; the answers print in entry order.
    std::vector<std::shared_ptr<const content::ModSource>> sources(kept.size());
    std::vector<std::optional<base::Result<std::optional<content::ContentVersion>>>> checks(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (checks[i] || sources[i]) continue;
        auto source = run.source_backend(kept[i].source);
        if (!source) continue;
        std::vector<std::size_t> same;
        std::vector<installed::Entry> group;
        for (std::size_t j = i; j < kept.size(); ++j)
            if (kept[j].source == kept[i].source) {
                same.push_back(j);
                group.push_back(kept[j]);
            }
        auto answers = content::check_entry_updates(*source, run.java, group);
        for (std::size_t k = 0; k < same.size(); ++k) {
            sources[same[k]] = source;
            checks[same[k]] = std::move(answers[k]);
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& entry = kept[i];
        const auto& source = sources[i];
        if (!source) {
            std::fputs(fmt::format("{}: {} isn't available here.\n", entry.title, content::source_name(entry.source)).c_str(),
                       stdout);
            continue;
        }
        auto& newer = *checks[i];
        TORVANE_TRY(newer);
        if (!*newer) {
            std::fputs(fmt::format("{} {}: up to date.\n", entry.title, entry.number).c_str(), stdout);
        } else if (command.check) {
            std::fputs(fmt::format("{} {}: {} is available.\n", entry.title, entry.number, (*newer)->version_number).c_str(),
                       stdout);
        } else {
            TORVANE_TRY_ASSIGN(auto project, source->project(entry.project));
            TORVANE_TRY_ASSIGN(auto installed, install_entries(*source, run, project, true));
            for (const auto& e : installed)
                std::fputs(fmt::format("{} {}: {}\n", e.title, e.number, e.file).c_str(), stdout);
        }
        std::fflush(stdout);
    }
    return {};
}

}  // namespace cli
