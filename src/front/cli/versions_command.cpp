// The game-build commands: each reads its record, calls the release and
// install services of the back end and prints the outcome.
#include "cli/versions_command.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "backend/game_install.hpp"
#include "backend/installed_builds.hpp"
#include "backend/prepared.hpp"
#include "build_import/build_import.hpp"
#include "backend/release_notes.hpp"
#include "backend/tags.hpp"
#include "cli/output.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/file.hpp"
#include "settings/settings.hpp"
#include "preparation/preparation.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace cli {

Releases::Releases(const Invocation& call)
    : session(call.http ? call.http : std::make_shared<http_agent::Session>([&folders = call.folders] {
          return settings::load_settings(folders).proxy;
      })),
      web([&] {
          http_agent::WebSettings settings;
          settings.launcher_home = call.folders.launcher_home();
          return settings;
      }()),
      source{*session, web, std::string(endpoints::github_web)},
      platform(backend::this_game_platform(call.folders)) {}

backend::BuildUpkeep upkeep_for(const backend::Folders& folders) {
    const auto home = folders.launcher_home();
    backend::BuildUpkeep upkeep{folders, runtime_slot::build_removal(home), {}, {}, {}};
    upkeep.pinned_versions = [home] {
        std::vector<std::string> pinned;
        for (const auto& [id, meta] : instances::read_instances_file(home))
            if (meta.version) pinned.push_back(*meta.version);
        return pinned;
    };
    upkeep.follow_nightly = [home](std::string_view tag) {
        // Best effort: the instance keeps its old pin when the file can't be changed.
        (void)instances::update_instances_file(home, [tag](instances::Records& records) -> base::Result<bool> {
            for (auto& [id, meta] : records) {
                if (meta.name != "nightly" || !meta.version) continue;
                if (!backend::nightly_date(*meta.version)) continue;
                meta.version = std::string(tag);
                return true;
            }
            return false;
        });
    };
    upkeep.warn = [](std::string_view line) { progress_to_stderr(line); };
    return upkeep;
}

namespace {

bool listed(const std::vector<std::string>& list, std::string_view tag) {
    return std::ranges::find(list, tag) != list.end();
}

void out(std::string_view line) { print_line(line, stdout); }

std::string state_of(const backend::Folders& folders, const std::string& tag) {
    if (!backend::version_is_prepared(folders, tag)) return "not prepared";
    return backend::game_resources_prepared(folders, tag) ? "prepared" : "prepared, no sounds (prepare again)";
}

base::Result<void> list_installed(const backend::Folders& folders, bool json) {
    const auto installed = backend::installed_versions(folders);
    auto selected = backend::resolve_game_version(folders, std::nullopt);
    if (json) {
        json::Array tags;
        for (const auto& tag : installed) tags.emplace_back(tag);
        print_json(json::Object{{"installed", json::Value(std::move(tags))},
                                {"selected", selected ? json::Value(*selected) : json::Value(nullptr)}});
        return {};
    }
    if (installed.empty()) out("No version is installed.");
    for (const auto& tag : installed)
        out(fmt::format("{} {}  {}", selected && *selected == tag ? "*" : " ", tag, state_of(folders, tag)));
    return {};
}

}  // namespace

json::Value release_json(const backend::Release& release, const std::vector<std::string>& installed) {
    return json::Object{{"tag", json::Value(release.tag)},
                        {"name", json::Value(release.title)},
                        {"date", json::Value(release.date)},
                        {"prerelease", json::Value(release.prerelease)},
                        {"available_here", json::Value(release.asset.has_value())},
                        {"installed", json::Value(listed(installed, release.tag))}};
}

base::Result<void> run_versions(const CliCommand::Versions& command, const Invocation& call) {
    if (command.installed) return list_installed(call.folders, call.json);
    Releases releases(call);
    TORVANE_TRY_ASSIGN(auto list, backend::fetch_game_releases(releases.source, releases.platform));
    const auto installed = backend::installed_versions(call.folders);
    if (call.json) {
        json::Array objects;
        for (const auto& release : list) objects.push_back(release_json(release, installed));
        print_json(json::Value(std::move(objects)));
        return {};
    }
    for (const auto& release : list) {
        const std::string_view status = listed(installed, release.tag) ? "installed"
                                        : !release.asset              ? "no build for this platform"
                                                                       : "";
        out(fmt::format("{:<15} {}  {}", release.tag, release.date, status));
    }
    return {};
}

base::Result<void> run_install(const CliCommand::Install& command, const Invocation& call) {
    Releases releases(call);
    const backend::InstallContext context{upkeep_for(call.folders), releases.source, backend::built_in_release_trust(),
                                          releases.platform, preparation::install_seams(call.folders)};
    auto percent = std::make_shared<PercentProgress>(new_percent_progress(fmt::format("Installing {}", command.tag)));
    TORVANE_TRY_ASSIGN(auto tag, backend::install_game_release(context, command.tag, false,
                                                               [percent](float fraction) { (*percent)(fraction); }));
    const bool prepared = backend::version_is_prepared(call.folders, tag);
    if (call.json) {
        print_json(json::Object{{"installed", json::Value(tag)}, {"prepared", json::Value(prepared)}});
        return {};
    }
    out(prepared ? fmt::format("Installed {}. It is prepared already, from another installed version.", tag)
                 : fmt::format("Installed {}. Prepare it next: torvane-launcher prepare --version {}", tag, tag));
    return {};
}

base::Result<void> run_remove(const CliCommand::Remove& command, const Invocation& call) {
    TORVANE_TRY(backend::remove_game_version(call.folders, command.tag,
                                             runtime_slot::build_removal(call.folders.launcher_home())));
    out(fmt::format("Removed {}.", command.tag));
    return {};
}

base::Result<void> run_import_build(const CliCommand::ImportBuild& command, const Invocation& call) {
    if (!command.trust_unsigned)
        return base::fail("An imported build is unsigned: Torvane can't check where it came from. If you trust "
                              "it, pass --trust-unsigned.");
    build_import::Options options;
    options.installed = preparation::install_seams(call.folders);
    TORVANE_TRY_ASSIGN(auto tag, build_import::import_game_build(call.folders, command.path, command.version, options));
    const bool prepared = backend::version_is_prepared(call.folders, tag);
    if (call.json) {
        print_json(json::Object{{"imported", json::Value(tag)}, {"prepared", json::Value(prepared)}});
        return {};
    }
    out(prepared ? fmt::format("Imported {} and selected it. It is prepared already, from another installed version.", tag)
                 : fmt::format("Imported {} and selected it. Prepare it next: torvane-launcher prepare --version {}", tag,
                               tag));
    return {};
}

base::Result<void> run_notes(const CliCommand::Notes& command, const Invocation& call) {
    Releases releases(call);
    std::optional<std::string_view> tag;
    if (command.tag) tag = *command.tag;
    TORVANE_TRY_ASSIGN(auto release, backend::pick_game_release(releases.source, releases.platform, tag));
    if (call.json) {
        print_json(json::Object{{"tag", json::Value(release.tag)},
                                {"name", json::Value(release.title)},
                                {"date", json::Value(release.date)},
                                {"notes", json::Value(release.notes)}});
        return {};
    }
    TORVANE_TRY_ASSIGN(auto notes, backend::release_notes_text(release.notes));
    std::fputs(fmt::format("{}\n{}  {}\n\n{}\n", release.title.empty() ? release.tag : release.title, release.tag,
                           release.date, notes)
                   .c_str(),
               stdout);
    return {};
}

}  // namespace cli
