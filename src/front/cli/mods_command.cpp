/*
 * Carries out the `mods` subcommands: it turns parsed arguments into requests for the content
 * service and prints what comes back, as text or as JSON. run_mods_command builds the service,
 * opens the place the subcommand works in, bundles both in a ModsRun and picks the handler by the
 * subcommand's type. Handlers return the service's errors before printing a result of their own.
 * The GitHub commands differ in that they report steps while they run, which are either printed at
 * once or gathered into one document.
 */
#include "cli/mods_command.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "cli/mods_install.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "content/search_hits.hpp"
#include "github_mods/links.hpp"
#include "json/codec.hpp"
#include "mods/mods.hpp"

namespace cli {
namespace {

using content::SourceId;
using M = ModsCommand;
namespace fs = std::filesystem;

// Search prints this once above its text results, when data packs were asked for and at least one
// was found.
constexpr std::string_view data_pack_note =
    "Torvane runs a data pack's functions, function tags, predicates and item modifiers; not yet its recipes, loot "
    "tables, advancements, other tags or worldgen.";

// The switch has no default label, so a compiler can warn when a new source lacks a case. The
// return after it serves values outside the enum.
SourceId source_of(SourceArg arg) {
    switch (arg) {
    case SourceArg::Modrinth: return SourceId::Modrinth;
    case SourceArg::Curseforge: return SourceId::CurseForge;
    case SourceArg::Torvane: return SourceId::Torvane;
    }
    return SourceId::Modrinth;
}

// Same pattern as source_of, with Mod as the fallback. Search also compares the result with
// DataPack to choose its wording.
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

// A value outside the enum gives an empty label, so the list line is still printed.
std::string_view source_label(SourceId source) {
    switch (source) {
    case SourceId::Modrinth: return "Modrinth";
    case SourceId::CurseForge: return "CurseForge";
    case SourceId::Torvane: return "Torvane";
    }
    return "";
}

void out(std::string_view text) { print_text(text); }

// The state every subcommand works in: the content service and its place.
struct ModsRun {
    // Moved in by run_mods_command once the place is open. Handlers take the run by reference and
    // so work on this one service and place.
    mods::Content content;
    mods::Place place;
    bool json = false;

    bool java() const { return place.java(); }
};

// A null pointer means the subcommand has no instance option; a pointer to an empty optional means
// it has one that wasn't given. The test has to be made at compile time, since naming the member
// on a type without it wouldn't compile. The pointer leads into the subcommand itself, which must
// outlive it.
template <class T>
const std::optional<std::string>* instance_name(const T& sub) {
    if constexpr (requires { sub.instance; })
        return &sub.instance;
    else
        return nullptr;
}

base::Result<void> list(ModsRun& run) {
    const auto listing = mods::list(run.place);
    if (run.json) {
        std::vector<installed::Entry> entries;
        for (const auto& item : listing.items) entries.push_back(item.entry);
        print_json(installed_entries_json(entries));
        return {};
    }
    // Both lists must be empty for this hint: a mod from GitHub alone still counts as something
    // installed.
    if (listing.items.empty() && listing.from_github.empty()) {
        out("Nothing installed from the browser yet: torvane-launcher mods search <text>\n");
        return {};
    }
    for (const auto& origin : listing.from_github)
        out(fmt::format("{} {}  (native mod, from GitHub: {})\n  {}\n", origin.id, origin.version,
                        github_mods::installed_github_mod_label(origin), github_mods::installed_github_tree_url(origin)));
    for (const auto& [e, off] : listing.items)
        out(fmt::format("{}{}  {}  ({}, {})\n  {}  {}\n", base::shown_text(e.title), off ? " (off)" : "",
                        base::shown_text(e.number), source_label(e.source), base::shown_text(e.slug),
                        base::shown_text(e.file), e.checksum));
    return {};
}

// Prints hits for a search the service marked as Java. The verdict and notes that come with a hit
// are left out of both forms, unlike in the other branch of search.
void print_java_hits(const mods::Found& found, bool json) {
    if (json) {
        json::Array list;
        for (const auto& told : found.hits) list.emplace_back(content::search_hit_members(told.hit));
        print_json(json::Value(std::move(list)));
        return;
    }
    for (const auto& [hit, verdict, about] : found.hits)
        out(fmt::format("{}  ({})  {} downloads\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug),
                        hit.downloads, base::shown_text(hit.description)));
}

base::Result<void> search(ModsRun& run, const M::Search& command) {
    const auto kind = kind_of(command.kind);
    // The words of the command line become one query: "fast" and "chests" are searched as "fast
    // chests".
    const mods::SearchRequest request{.text = fmt::format("{}", fmt::join(command.text, " ")),
                                      .kind = kind,
                                      .source = source_of(command.source),
                                      .everything = command.everything};
    TORVANE_TRY_ASSIGN(auto found, mods::search(run.content, run.place, request));
    // Java results leave here, before the data pack note and the support labels, which belong to
    // the other results.
    if (found.java) {
        print_java_hits(found, run.json);
        return {};
    }
    if (run.json) {
        json::Array list;
        for (const auto& [hit, verdict, about] : found.hits) list.emplace_back(content::search_hit_json(hit, verdict, about));
        print_json(json::Value(std::move(list)));
        return {};
    }
    // An empty result prints nothing at all, so the note isn't left standing alone.
    if (kind == installed::Kind::DataPack && !found.hits.empty()) out(fmt::format("{}\n\n", data_pack_note));
    for (const auto& [hit, verdict, about] : found.hits) {
        // Hits from this source show the author in place of a support label and download count,
        // followed by their notes. The continue keeps them from the check and install hints below.
        if (hit.source == SourceId::Torvane) {
            out(fmt::format("{}  ({})  {}\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug),
                            base::shown_text(hit.author), base::shown_text(hit.description)));
            for (const auto& note : about) out(fmt::format("  {}\n", note));
            continue;
        }
        // A mod is called checked by the check command, not by a search: even with the level Works
        // it reads "Not checked" here and gets the line that checks it. A mod with the level No
        // keeps its real label and falls through to the verdict text. A resource pack with Works
        // shows its label and no further line.
        const bool unchecked = hit.kind == installed::Kind::Mod && verdict.level != content::FitVerdict::Level::No;
        const auto label = unchecked ? std::string_view("Not checked") : content::support_label(verdict.level);
        out(fmt::format("{}  ({})  {} \u00b7 {} downloads\n  {}\n", base::shown_text(hit.title), base::shown_text(hit.slug),
                        label, hit.downloads, base::shown_text(hit.description)));
        // The order decides which hint wins. When data packs were searched for, the install line
        // comes before the verdict test, so the hint names the world option whatever the level is.
        if (unchecked)
            out(fmt::format("  torvane-launcher mods check {}\n", base::shown_text(hit.slug)));
        else if (kind == installed::Kind::DataPack)
            out(fmt::format("  torvane-launcher mods install {} --world <world>\n", base::shown_text(hit.slug)));
        else if (verdict.level != content::FitVerdict::Level::Works)
            out(fmt::format("  {}\n", verdict.text));
    }
    return {};
}

// Serves both enable and disable. What is printed is the title and state the service returned, not
// the arguments.
base::Result<void> switch_entry(ModsRun& run, std::string_view project, bool on) {
    TORVANE_TRY_ASSIGN(auto switched, mods::set_enabled(run.content, run.place, project, on));
    if (run.json) {
        print_json(json::Object{{"title", switched.title}, {"on", switched.on}});
        return {};
    }
    out(fmt::format("{} is {}.\n", base::shown_text(switched.title), switched.on ? "on" : "off"));
    return {};
}

base::Result<void> remove(ModsRun& run, std::string_view project) {
    TORVANE_TRY_ASSIGN(auto removed, mods::remove(run.place, project));
    if (run.json) {
        // A mod from GitHub has no file to name, so its key stays with an empty value and
        // from_github tells the two cases apart.
        print_json(json::Object{{"removed", removed.title},
                                {"file", removed.from_github ? json::Value() : json::Value(removed.file)},
                                {"from_github", removed.from_github}});
        return {};
    }
    if (removed.from_github)
        out(fmt::format("Removed {} (installed from GitHub).\n", base::shown_text(removed.title)));
    else
        out(fmt::format("Removed {} ({}).\n", base::shown_text(removed.title), base::shown_text(removed.file)));
    return {};
}

// The service picks the version to check; this prints its verdict, then what ports and what
// doesn't. Under JSON the same check becomes one object.
base::Result<void> check(ModsRun& run, const M::Check& command) {
    TORVANE_TRY_ASSIGN(auto checked,
                       mods::check(run.content, run.place, command.project, command.everything, source_of(command.source)));
    const auto& project = checked.project;
    const auto& picked = checked.picked;
    const auto label = content::verdict_text(picked.check.verdict);
    if (run.json) {
        json::Value object;
        if (auto converted = check_json(picked.check)) object = std::move(*converted);
        // Added after the assignment above, which replaces the whole value and would drop keys set
        // earlier.
        object.set("version", picked.version.version_number);
        object.set("label", std::string(label));
        print_json_text(json::to_string(object));
        return {};
    }
    out(fmt::format("{} {} ({} {}): {}. {}\n", base::shown_text(project.title), base::shown_text(picked.version.version_number),
                    base::shown_text(picked.check.loader), base::shown_text(picked.check.mod_id), label, base::shown_text(picked.check.summary)));
    for (const auto& item : picked.check.ports) out(fmt::format("  ports: {}\n", base::shown_text(item)));
    for (const auto& item : picked.check.skipped) out(fmt::format("  doesn't: {}\n", base::shown_text(item)));
    return {};
}

// The outcome goes to print_install with the JSON flag, so both forms of the report are made
// there.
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
    // As text, an entry is printed when the service reports it, so lines already told stay on
    // screen if a later entry fails.
    if (!run.json)
        return mods::update(run.content, run.place, request, [](const mods::EntryUpdate& told) { print_update(told); });
    json::Array told;
    // As JSON the entries are collected first. A failure returns here without printing the array,
    // so the output is a whole document or none.
    TORVANE_TRY(mods::update(run.content, run.place, request,
                             [&told](const mods::EntryUpdate& entry) { told.push_back(update_json(entry)); }));
    print_json(std::move(told));
    return {};
}

// Goes to standard error in both forms, which keeps it out of the JSON document.
constexpr std::string_view review_note =
    "Not reviewed by the Torvane registry. Native mods run with full access to this computer. Read the source first.";

// The GitHub commands' steps as they are told: the source to read (with the
// review note on stderr, after what stdout has), each check, each install.
void print_github(const mods::GithubStep& step);

json::Value origin_json(const github_mods::Origin& origin) { return json::to_value(origin); }

// The GitHub commands' steps gathered into one document for --json.
struct GithubJson {
    // Holds the last source told, as a later one replaces it, while the two arrays grow with the
    // steps. A run that tells no source prints this as an empty value.
    json::Value source;
    json::Array checked;
    json::Array installed;

    // Takes the steps in the order the service tells them. The last branch is for installs and
    // reads origins, so a new kind of step without that member fails to compile here and in
    // print_github.
    void hear(const mods::GithubStep& step) {
        std::visit(
            [this](const auto& told) {
                using T = std::decay_t<decltype(told)>;
                if constexpr (std::is_same_v<T, mods::GithubSourceShown>) {
                    // The view is copied into a string because fputs needs a terminating zero,
                    // which a view doesn't promise. The temporary lives until the call ends.
                    std::fputs((std::string(review_note) + "\n").c_str(), stderr);
                    source = json::Object{{"label", github_mods::github_source_label(told.source)},
                                          {"tree", github_mods::github_tree_url(told.source)}};
                } else if constexpr (std::is_same_v<T, mods::GithubChecked>) {
                    checked.push_back(json::Object{{"origin", origin_json(told.origin)},
                                                   {"current", told.current},
                                                   {"newest", github_mods::github_source_label(told.source)}});
                } else {
                    for (const auto& origin : told.origins) installed.push_back(origin_json(origin));
                }
            },
            step);
    }
    // Moves the gathered parts out, so it is meant to be called once, after the command has
    // finished.
    void print() {
        print_json(json::Object{{"source", std::move(source)},
                                {"checked", std::move(checked)},
                                {"installed", std::move(installed)}});
    }
};

// Runs a GitHub command with its steps told as text, or gathered for --json.
template <class F>
base::Result<void> github_steps(const ModsRun& run, F command) {
    if (!run.json) return command(mods::GithubSteps(print_github));
    GithubJson gathered;
    // The callback refers to the local gathered, which outlives the call. If the command fails,
    // this returns before print and standard output gets no partial document, though the review
    // note may already be on standard error.
    TORVANE_TRY(command(mods::GithubSteps([&gathered](const mods::GithubStep& step) { gathered.hear(step); })));
    gathered.print();
    return {};
}

// The text counterpart of GithubJson::hear. It keeps no state, so steps told before a failure have
// already been shown.
void print_github(const mods::GithubStep& step) {
    std::visit(
        [](const auto& told) {
            using T = std::decay_t<decltype(told)>;
            if constexpr (std::is_same_v<T, mods::GithubSourceShown>) {
                out(fmt::format("{}\nSource, to read: {}\n", github_mods::github_source_label(told.source),
                                github_mods::github_tree_url(told.source)));
                // Standard output may be buffered while the note goes to another stream. Without
                // the flush the note could appear before the source it speaks of.
                std::fflush(stdout);
                std::fputs((std::string(review_note) + "\n").c_str(), stderr);
            } else if constexpr (std::is_same_v<T, mods::GithubChecked>) {
                const auto label = github_mods::installed_github_mod_label(told.origin);
                // The label is that of the installed mod. When a newer source exists, that source
                // is named as available and the label follows as what is there now.
                if (told.current)
                    out(fmt::format("{} {}: up to date ({}).\n", told.origin.id, told.origin.version, label));
                else
                    out(fmt::format("{}: {} is available (now {}).\n", told.origin.id,
                                    github_mods::github_source_label(told.source), label));
            } else {
                // One install step can carry several mods. They are listed one per line, and the
                // build hint follows once, after the loop.
                for (const auto& origin : told.origins)
                    out(fmt::format("Installed {} {} from GitHub ({}), sha256 {}.\n", origin.id, origin.version,
                                    github_mods::installed_github_mod_label(origin), origin.sha256));
                out("Build it next: torvane-launcher native-build --trust-native-code\n"
                    "Developing a mod? torvane-launcher settings native-profile dev (or native-build --profile dev): a "
                    "mod edit rebuilds about 6\u00d7 faster, while game logic runs up to about twice as slow. Use it "
                    "while developing, not for playing.\n");
            }
        },
        step);
}

base::Result<void> add_github(ModsRun& run, const M::AddGithub& command) {
    const mods::AddGithubRequest request{
        .url = command.url, .mod_id = command.mod_id, .all = command.all, .trusted = command.trust_native_code};
    // The lambda borrows run, request and nothing it owns. That holds because github_steps calls
    // it before returning, in both output forms.
    return github_steps(run, [&](const mods::GithubSteps& told) {
        return mods::add_github(run.content, run.place, request, told);
    });
}

base::Result<void> update_github(ModsRun& run, const M::UpdateGithub& command) {
    // With check and trusted passed on as given, the service decides what the update does; the
    // steps it tells decide what is printed.
    const mods::UpdateGithubRequest request{
        .id = command.id, .check = command.check, .trusted = command.trust_native_code};
    return github_steps(run, [&](const mods::GithubSteps& told) {
        return mods::update_github(run.content, run.place, request, told);
    });
}

}  // namespace

// Entry point of the command. Notes from the service go to standard error, so they don't mix with
// a JSON document on standard output.
base::Result<void> run_mods_command(const CliCommand::Mods& command, const Invocation& call) {
    // A bare `mods` becomes a list. This is a copy that must live to the end of the function, as
    // name points into it and the handlers take references to its parts. Sharing a name with the
    // namespace is harmless, because a name before :: is looked up among namespaces and types, not
    // variables.
    const ModsCommand mods = command.command.value_or(ModsCommand{M::List{}});
    mods::Content content(mods::Context{.folders = call.folders,
                                        .http = call.http,
                                        .note = [](std::string_view line) { print_line(line, stderr); },
                                        .progress = percent_lines()});
    using Scope = mods::Content::Scope;
    // Check works from the game home and search has a scope of its own. The remaining subcommands,
    // list among them, open an instance.
    const Scope scope = std::holds_alternative<M::Check>(mods.value)    ? Scope::GameHome
                        : std::holds_alternative<M::Search>(mods.value) ? Scope::Search
                                                                        : Scope::Instance;
    const auto* name = std::visit([](const auto& sub) { return instance_name(sub); }, mods.value);
    // No instance option and an option not given both arrive as an empty name. The place is opened
    // before the service is moved into the run, since the moved-from object shouldn't be used
    // afterwards.
    TORVANE_TRY_ASSIGN(auto place, content.open(name ? *name : std::nullopt, scope));
    ModsRun run{std::move(content), std::move(place), call.json};
    // The choice is made at compile time for each subcommand type, so a handler sees its own
    // arguments without a cast. The last branch takes what is left, which is the GitHub update; a
    // new subcommand needs a branch before it.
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
