// `modpack`: the Java packs imported as ports and the registry packs
// installed as profiles of their own; import, play and remove them.
#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "cli/modpack_command.hpp"
#include "cli/output.hpp"
#include "content/home_packs.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "import/port_texts.hpp"
#include "instances/list.hpp"
#include "play/play.hpp"
#include "ports/import_pack.hpp"
#include "settings/settings.hpp"

namespace cli {
namespace {

namespace fs = std::filesystem;
using M = ModpackCommand;


std::shared_ptr<http_agent::Session> session_of(const Invocation& call) {
    if (call.http) return call.http;
    return std::make_shared<http_agent::Session>([&folders = call.folders] { return settings::load_settings(folders).proxy; });
}

// Why a carried mod stays out is a note beside the port, as play tells it;
// the coverage sentences are coverage.md's own.
void print_port_notes(const ports::Port& port) {
    for (const std::string& line : port.notes)
        print_line(base::shown_text(i18n::translate_with("Left off: {line}.", {{"line", line}})), stderr);
}

std::string port_report(const ports::Port& port) { return base::lossy_text((port.dir / "coverage.md").string()); }

}  // namespace

json::Object port_json(const ports::Port& port) {
    const auto jars = ports::port_jars_summary(port);
    const auto status_counts = ports::port_status_counts(port);
    json::Object counts;
    // The words in name order, as the object's keys are kept.
    for (auto it = status_counts.rbegin(); it != status_counts.rend(); ++it) counts.emplace_back(it->first, it->second);
    json::Object o;
    o.emplace_back("pack", port.name);
    o.emplace_back("name", port.pack.name.empty() ? port.name : port.pack.name);
    o.emplace_back("summary", ports::port_summary_lines(port));
    o.emplace_back("counts", std::move(counts));
    o.emplace_back("portable", port.portable);
    o.emplace_back("ported_mods", static_cast<std::uint64_t>(port.dev_mods.size()));
    o.emplace_back("jars", jars ? json::Value(*jars) : json::Value());
    o.emplace_back("report", port_report(port));
    return o;
}

void print_port(bool json, const ports::Port& port) {
    print_port_notes(port);
    if (json) {
        print_json(port_json(port));
        return;
    }
    const std::string name = port.pack.name.empty() ? port.name : port.pack.name;
    const std::string report = port_report(port);
    const auto jars = ports::port_jars_summary(port);
    const auto status_counts = ports::port_status_counts(port);
    std::string counts;
    for (const auto& [word, count] : status_counts) counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", count, word);
    std::string text = fmt::format("{}  ({})\n  {}\n  {}\n  {} portable, {} carried over\n", base::shown_text(name),
                                   base::shown_text(port.name), base::shown_text(ports::port_summary_lines(port)),
                                   base::shown_text(counts), port.portable, port.dev_mods.size());
    if (jars) text += fmt::format("  {}\n", base::shown_text(*jars));
    text += fmt::format("  {}\n", base::shown_text(report));
    print_text(text);
}

namespace {

// A registry pack installed as its own profile first, then an imported port.
base::Result<fs::path> find_modpack(const fs::path& game_home, std::string_view name) {
    const auto not_imported = [&] {
        return base::fail(base::ErrorKind::NotFound, fmt::format("{} is not an imported pack", name));
    };
    // One folder name only: "../x" would reach a folder outside the packs.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != name.npos) return not_imported();
    const fs::path home = content::home_packs_dir(game_home) / fs::path(std::string(name));
    if (content::is_home_pack(home)) return home;
    const fs::path folder = ports::ports_dir(game_home) / fs::path(std::string(name));
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) return not_imported();
    TORVANE_TRY(ports::read_port(folder));
    return folder;
}

// With --json one array: the ports' objects, then the home packs'.
base::Result<void> list(bool json, const fs::path& game_home) {
    // A carried mod counts only once its manifest passes the check the game's load makes.
    const auto found =
        ports::read_ports_in(ports::ports_dir(game_home), instances::checked_roots(game_home, {}).check_manifest);
    const auto homes = content::list_home_packs(game_home);
    if (json) {
        json::Array all;
        for (const auto& port : found) {
            print_port_notes(port);
            all.push_back(port_json(port));
        }
        for (const auto& pack : homes) {
            const auto& r = pack.record;
            json::Array mods;
            for (const auto& mod : r.mods) mods.push_back(json::Value(mod));
            all.push_back(json::Object{{"pack", json::Value(r.id)}, {"name", json::Value(r.name)},
                                       {"version", json::Value(r.version)}, {"source", json::Value("torvane")},
                                       {"mods", json::Value(std::move(mods))}});
        }
        print_json(std::move(all));
        return {};
    }
    for (const auto& port : found) print_port(false, port);
    if (found.empty() && homes.empty()) print_line("No modpack imported yet: torvane-launcher modpack import <pack>");
    for (const auto& pack : homes) {
        const auto& r = pack.record;
        std::string mods;
        for (std::size_t i = 0; i < r.mods.size(); ++i) mods += (i ? ", " : "") + base::shown_text(r.mods[i]);
        print_line(fmt::format("{} {}  ({}, from Torvane's registry)\n  {}", base::shown_text(r.name),
                               base::shown_text(r.version), base::shown_text(r.id), mods));
    }
    return {};
}

base::Result<void> play_pack(const M::Play& c, const Invocation& call) {
    const fs::path game_home = call.folders.game_home();
    // A version asked for is looked up first: a wrong one fails before the
    // pack is looked at. Without one the pack comes first, so a name that
    // matches no pack says so rather than that no version is installed.
    if (!c.version) TORVANE_TRY(find_modpack(game_home, c.pack));
    TORVANE_TRY_ASSIGN(const std::string tag, game_builds::resolve_game_version(call.folders, c.version));
    TORVANE_TRY_ASSIGN(const fs::path folder, find_modpack(game_home, c.pack));
    const bool home = folder.parent_path() == content::home_packs_dir(game_home);
    const play::Request request{.instance = (home ? "pack:" : "port:") + c.pack, .version = tag};
    const play::Context context{.folders = call.folders,
                                .http = call.http,
                                .note = [](std::string_view line) { progress_to_stderr(line); },
                                .progress = progress_lines()};
    TORVANE_TRY_ASSIGN(auto prepared, play::prepare(context, request));
    return play::run(context, std::move(prepared));
}

}  // namespace

base::Result<void> run_modpack(const CliCommand::Modpack& command, const Invocation& call) {
    const fs::path game_home = call.folders.game_home();
    const M chosen = command.command.value_or(M{M::List{}});
    if (std::holds_alternative<M::List>(chosen.value)) return list(call.json, game_home);
    if (const auto* c = std::get_if<M::Import>(&chosen.value)) {
        const auto session = session_of(call);
        const auto say = [](std::string_view line) { progress_to_stderr(line); };
        TORVANE_TRY_ASSIGN(auto port, ports::import_port_pack(game_home, c->path, ports::port_web(*session), say,
                                                              instances::checked_roots(game_home, {}).check_manifest));
        print_port(call.json, port);
        return {};
    }
    if (const auto* c = std::get_if<M::Play>(&chosen.value)) return play_pack(*c, call);
    if (const auto* c = std::get_if<M::Remove>(&chosen.value)) {
        TORVANE_TRY_ASSIGN(const fs::path folder, find_modpack(game_home, c->pack));
        return imports::remove_modpack(game_home, folder);
    }
    const auto& c = std::get<M::Port>(chosen.value);
    // The version first, but a wrong one only leaves the port without the game's own tables.
    std::optional<fs::path> facts;
    if (auto tag = game_builds::resolve_game_version(call.folders, c.version);
        tag && game_builds::version_is_prepared(call.folders, *tag))
        facts = call.folders.prepared_resources(*tag);
    TORVANE_TRY_ASSIGN(const fs::path folder, find_modpack(game_home, c.pack));
    const auto session = session_of(call);
    const auto say = [](std::string_view line) { progress_to_stderr(line); };
    TORVANE_TRY_ASSIGN(auto port, ports::port_pack(folder, facts, c.from, ports::port_web(*session), say,
                                                       instances::checked_roots(game_home, {}).check_manifest));
    print_port(call.json, port);
    return {};
}

}  // namespace cli
