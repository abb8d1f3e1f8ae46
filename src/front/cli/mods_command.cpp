#include "cli/mods_command.hpp"
#include "base/shown.hpp"
#include "base/counted.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "backend/installed_builds.hpp"
#include "content/carried.hpp"
#include "content/content_switches.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "content/registry_source.hpp"
#include "content/registry_trust.hpp"
#include "content/search_hits.hpp"
#include "cli/mods_install.hpp"
#include "cli/output.hpp"
#include "github_mods/install.hpp"
#include "github_mods/links.hpp"
#include "cli/records.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "instances/mod_target.hpp"
#include "json/codec.hpp"
#include "settings/settings.hpp"
#include "torvane-mods/wasm.hpp"

namespace cli {
namespace {

using content::SourceId;
using M = ModsCommand;
namespace fs = std::filesystem;

constexpr std::string_view data_pack_note =
    "Torvane runs a data pack's functions, function tags, predicates and item modifiers; not yet its recipes, loot "
    "tables, advancements, other tags or worldgen.";

SourceId source_of(SourceArg arg) {
    switch (arg) {
    case SourceArg::Modrinth: return SourceId::Modrinth;
    case SourceArg::Curseforge: return SourceId::CurseForge;
    case SourceArg::Torvane: return SourceId::Torvane;
    }
    return SourceId::Modrinth;
}

installed::Kind kind_of(ContentKindArg arg) {
    switch (arg) {
    case ContentKindArg::Mod: return installed::Kind::Mod;
    case ContentKindArg::Resource: return installed::Kind::ResourcePack;
    case ContentKindArg::Modpack: return installed::Kind::Modpack;
    case ContentKindArg::Shader: return installed::Kind::Shader;
    case ContentKindArg::Datapack: return installed::Kind::DataPack;
    }
    return installed::Kind::Mod;
}

std::string_view source_label(SourceId source) {
    switch (source) {
    case SourceId::Modrinth: return "Modrinth";
    case SourceId::CurseForge: return "CurseForge";
    case SourceId::Torvane: return "Torvane";
    }
    return "";
}

void out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The state every subcommand works in: the content service and its place.
struct ModsRun {
    mods::Content content;
    mods::Place place;
    bool json = false;

    bool java() const { return place.java(); }
    const fs::path& folder() const { return place.folder; }
    content::Registry& registry() { return content.registry(); }
    const backend::Folders& folders() const { return content.context().folders; }
    std::optional<std::string_view> build() const {
        if (place.instance && place.instance->version) return *place.instance->version;
        return std::nullopt;
    }
};

template <class T>
const std::optional<std::string>* instance_name(const T& sub) {
    if constexpr (requires { sub.instance; })
        return &sub.instance;
    else
        return nullptr;
}

base::Result<void> list(ModsRun& run) {
    const auto entries = content::read_installed_entries(run.folder());
    if (run.json) {
        print_json(installed_entries_json(entries));
        return {};
    }
    const auto origins = run.java() ? std::vector<github_mods::Origin>() : github_mods::list_native_origins(run.folder());
    if (entries.empty() && origins.empty()) {
        out("Nothing installed from the browser yet: torvane-launcher mods search <text>\n");
        return {};
    }
    for (const auto& origin : origins)
        out(fmt::format("{} {}  (native mod, from GitHub: {})\n  {}\n", origin.id, origin.version,
                        github_mods::installed_github_mod_label(origin), github_mods::installed_github_tree_url(origin)));
    for (const auto& e : entries) {
        const bool off = run.java() && !content::is_content_enabled(run.folder(), e);
        out(fmt::format("{}{}  {}  ({}, {})\n  {}  {}\n", base::shown_text(e.title), off ? " (off)" : "", base::shown_text(e.number),
                        source_label(e.source), base::shown_text(e.slug), base::shown_text(e.file), e.checksum));
    }
    return {};
}

// What the Java instance plays: its Minecraft version and, for mods, its loader.
base::Result<void> search_java(ModsRun& run, const content::ModSource& source, std::string_view query,
                                   installed::Kind kind) {
    const auto search = content::new_java_mod_search(instances::mod_target(*run.place.instance->java), query, kind);
    TORVANE_TRY_ASSIGN(auto hits, source.search(search));
    if (run.json) {
        json::Array list;
        for (const auto& hit : hits) list.emplace_back(content::search_hit_members(hit));
        print_json(json::Value(std::move(list)));
        return {};
    }
    for (const auto& hit : hits)
        out(fmt::format("{}  ({})  {}\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug), base::counted(hit.downloads, "download"),
                        base::shown_text(hit.description)));
    return {};
}

base::Result<void> search(ModsRun& run, const M::Search& command) {
    const auto query = fmt::format("{}", fmt::join(command.text, " "));
    auto source = content::source_backend(source_of(command.source), run.registry());
    if (!source) return base::fail("CurseForge support is coming soon.");
    const auto kind = kind_of(command.kind);
    if (run.java()) return search_java(run, *source, query, kind);
    auto search = content::new_mod_search(query, kind);
    search.show_everything = command.everything;
    TORVANE_TRY_ASSIGN(auto hits, source->search(search));
    if (run.json) {
        print_json(content::search_hit_list_json(hits, run.registry(), run.build()));
        return {};
    }
    if (kind == installed::Kind::DataPack && !hits.empty()) out(fmt::format("{}\n\n", data_pack_note));
    for (const auto& hit : hits) {
        const auto verdict = content::version_fit_verdict(hit);
        if (hit.source == SourceId::Torvane) {
            out(fmt::format("{}  ({})  {}\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug), base::shown_text(hit.author),
                            base::shown_text(hit.description)));
            for (const auto& note : content::registry_trust_notes(run.registry(), hit.id, run.build()))
                out(fmt::format("  {}\n", note));
            continue;
        }
        const bool unchecked = hit.kind == installed::Kind::Mod && verdict.level != content::FitVerdict::Level::No;
        const auto label = unchecked ? std::string_view("Not checked") : content::support_label(verdict.level);
        out(fmt::format("{}  ({})  {} \u00b7 {}\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug), label,
                        base::counted(hit.downloads, "download"), base::shown_text(hit.description)));
        if (unchecked)
            out(fmt::format("  torvane-launcher mods check {}\n", base::shown_text(hit.slug)));
        else if (kind == installed::Kind::DataPack)
            out(fmt::format("  torvane-launcher mods install {} --world <world>\n", base::shown_text(hit.slug)));
        else if (verdict.level != content::FitVerdict::Level::Works)
            out(fmt::format("  {}\n", verdict.text));
    }
    return {};
}

base::Result<void> switch_entry(ModsRun& run, std::string_view project, bool on) {
    TORVANE_TRY_ASSIGN(auto switched, mods::set_enabled(run.content, run.place, project, on));
    out(fmt::format("{} is {}.\n", base::shown_text(switched.title), switched.on ? "on" : "off"));
    return {};
}

base::Result<void> remove(ModsRun& run, std::string_view project) {
    TORVANE_TRY_ASSIGN(auto removed, mods::remove(run.place, project));
    if (removed.from_github)
        out(fmt::format("Removed {} (installed from GitHub).\n", base::shown_text(removed.title)));
    else
        out(fmt::format("Removed {} ({}).\n", base::shown_text(removed.title), base::shown_text(removed.file)));
    return {};
}

base::Result<void> check(ModsRun& run, const M::Check& command) {
    TORVANE_TRY_ASSIGN(auto checked,
                       mods::check(run.content, run.place, command.project, command.everything, source_of(command.source)));
    const auto& project = checked.project;
    const auto& picked = checked.picked;
    const auto label = content::verdict_text(picked.check.verdict);
    if (run.json) {
        json::Value object;
        if (auto converted = check_json(picked.check)) object = std::move(*converted);
        object.set("version", picked.version.version_number);
        object.set("label", std::string(label));
        print_line(json::to_string(object));
        return {};
    }
    out(fmt::format("{} {} ({} {}): {}. {}\n", base::shown_text(project.title), base::shown_text(picked.version.version_number),
                    base::shown_text(picked.check.loader), base::shown_text(picked.check.mod_id), label, base::shown_text(picked.check.summary)));
    for (const auto& item : picked.check.ports) out(fmt::format("  ports: {}\n", base::shown_text(item)));
    for (const auto& item : picked.check.skipped) out(fmt::format("  doesn't: {}\n", base::shown_text(item)));
    return {};
}

base::Result<void> install(ModsRun& run, const M::Install& command) {
    const mods::InstallRequest request{.project = command.project,
                                       .world = command.world,
                                       .everything = command.everything,
                                       .source = source_of(command.source)};
    TORVANE_TRY_ASSIGN(auto outcome, mods::install(run.content, run.place, request));
    print_install(outcome, run.json);
    return {};
}

base::Result<void> update(ModsRun& run, const M::Update& command) {
    const mods::UpdateRequest request{.project = command.project, .check = command.check};
    return mods::update(run.content, run.place, request, [](const mods::EntryUpdate& told) { print_update(told); });
}

constexpr std::string_view review_note =
    "Not reviewed by the Torvane registry. Native mods run with full access to this computer. Read the source first.";
constexpr std::string_view java_refusal = "Native mods from GitHub are for Torvane instances.";

github_mods::GithubRun github_run(const ModsRun& run) {
    github_mods::GithubRun gh;
    gh.http = run.content.http().get();
    gh.web.launcher_home = run.folders().launcher_home();
    gh.build_root = run.folders().build_root();
    return gh;
}

github_mods::GithubApi github_api(const github_mods::GithubRun& gh) {
    return [&gh](std::string_view path) { return github_mods::github_api_get(*gh.http, gh.web, path); };
}

base::Result<void> add_github_native_mods(ModsRun& run, const github_mods::GithubSource& source,
                                              const std::optional<std::string>& mod_id, bool all, bool trusted) {
    if (run.java()) return base::fail(std::string(java_refusal));
    const auto tree = github_mods::github_tree_url(source);
    out(fmt::format("{}\nSource, to read: {}\n", github_mods::github_source_label(source), tree));
    std::fflush(stdout);
    std::fputs((std::string(review_note) + "\n").c_str(), stderr);
    if (!trusted) return base::fail(fmt::format("Read the source at {}, then pass --trust-native-code.", tree));
    const auto gh = github_run(run);
    TORVANE_TRY_ASSIGN(auto fetched, github_mods::fetch_github_native_mods(gh, source));
    std::vector<github_mods::Origin> installed;
    auto chosen_and_installed = [&]() -> base::Result<void> {
        TORVANE_TRY_ASSIGN(auto chosen, github_mods::choose_native_mods_in_source(std::move(fetched), mod_id, all));
        for (const auto& mod : chosen) {
            TORVANE_TRY_ASSIGN(auto origin, github_mods::install_fetched_native_mod(run.folder(), source, mod));
            installed.push_back(std::move(origin));
        }
        return {};
    }();
    github_mods::clear_github_source_cache(gh.build_root, source);
    TORVANE_TRY(chosen_and_installed);
    TORVANE_TRY(mods::notice_native_mods(run.content.context()));
    for (const auto& origin : installed)
        out(fmt::format("Installed {} {} from GitHub ({}), sha256 {}.\n", origin.id, origin.version,
                        github_mods::installed_github_mod_label(origin), origin.sha256));
    out("Build it next: torvane-launcher native-build --trust-native-code\n"
        "Developing a mod? torvane-launcher settings native-profile dev (or native-build --profile dev): a mod edit "
        "rebuilds about 6\u00d7 faster, while game logic runs up to about twice as slow. Use it while developing, not "
        "for playing.\n");
    return {};
}

base::Result<void> add_github(ModsRun& run, const M::AddGithub& command) {
    if (run.java()) return base::fail(std::string(java_refusal));
    TORVANE_TRY_ASSIGN(auto link, github_mods::parse_github_link(command.url));
    const auto gh = github_run(run);
    TORVANE_TRY_ASSIGN(auto source, github_mods::resolve_github_reference(link, github_api(gh)));
    return add_github_native_mods(run, source, command.mod_id, command.all, command.trust_native_code);
}

base::Result<void> update_github(ModsRun& run, const M::UpdateGithub& command) {
    if (run.java()) return base::fail(std::string(java_refusal));
    auto origins = github_mods::list_native_origins(run.folder());
    if (command.id) std::erase_if(origins, [&](const github_mods::Origin& o) { return o.id != *command.id; });
    if (origins.empty()) {
        if (command.id) return base::fail(fmt::format("{} wasn't installed from GitHub.", *command.id));
        return base::fail("No native mod was installed from GitHub: torvane-launcher mods add-github <url>");
    }
    const auto gh = github_run(run);
    for (const auto& origin : origins) {
        TORVANE_TRY_ASSIGN(auto source,
                           github_mods::resolve_github_reference(github_mods::github_check_target(origin), github_api(gh)));
        const bool current = origin.tag ? (!source.tag || *source.tag == *origin.tag) : source.commit == origin.commit;
        const auto label = github_mods::installed_github_mod_label(origin);
        if (current) {
            out(fmt::format("{} {}: up to date ({}).\n", origin.id, origin.version, label));
            continue;
        }
        out(fmt::format("{}: {} is available (now {}).\n", origin.id, github_mods::github_source_label(source), label));
        if (!command.check)
            TORVANE_TRY(add_github_native_mods(run, source, origin.id, false, command.trust_native_code));
    }
    return {};
}

}  // namespace

base::Result<void> run_mods_command(const CliCommand::Mods& command, const Invocation& call) {
    const ModsCommand mods = command.command.value_or(ModsCommand{M::List{}});
    mods::Content content(mods::Context{.folders = call.folders,
                                        .http = call.http,
                                        .note = [](std::string_view line) { print_line(line, stderr); },
                                        .progress = [](std::string_view label) -> mods::ProgressLine {
                                            return new_percent_progress(std::string(label));
                                        }});
    using Scope = mods::Content::Scope;
    const Scope scope = std::holds_alternative<M::Check>(mods.value)    ? Scope::GameHome
                        : std::holds_alternative<M::Search>(mods.value) ? Scope::Search
                                                                        : Scope::Instance;
    const auto* name = std::visit([](const auto& sub) { return instance_name(sub); }, mods.value);
    TORVANE_TRY_ASSIGN(auto place, content.open(name ? *name : std::nullopt, scope));
    ModsRun run{std::move(content), std::move(place), call.json};
    return std::visit(
        [&](const auto& sub) -> base::Result<void> {
            using T = std::decay_t<decltype(sub)>;
            if constexpr (std::is_same_v<T, M::List>) return list(run);
            else if constexpr (std::is_same_v<T, M::Search>) return search(run, sub);
            else if constexpr (std::is_same_v<T, M::Enable>) return switch_entry(run, sub.project, true);
            else if constexpr (std::is_same_v<T, M::Disable>) return switch_entry(run, sub.project, false);
            else if constexpr (std::is_same_v<T, M::Remove>) return remove(run, sub.project);
            else if constexpr (std::is_same_v<T, M::Check>) return check(run, sub);
            else if constexpr (std::is_same_v<T, M::Install>) return install(run, sub);
            else if constexpr (std::is_same_v<T, M::Update>) return update(run, sub);
            else if constexpr (std::is_same_v<T, M::AddGithub>) return add_github(run, sub);
            else return update_github(run, sub);
        },
        mods.value);
}

}  // namespace cli
