// `mods add-github` and `mods update-github`: native mods fetched from a
// GitHub source the player has read, and kept up with it.
#include <algorithm>

#include <fmt/format.h>

#include "github_mods/install.hpp"
#include "mods/mods.hpp"
#include "platform/files.hpp"

namespace mods {
namespace {

constexpr std::string_view java_refusal = "Native mods from GitHub are for Torvane instances.";
// A fetched bundle read back is never bigger than a release file may be.
constexpr std::size_t bundle_limit = 64ull * 1024 * 1024;

// Plain ASCII letters, digits, hyphen, underscore and dot are the whole alphabet, so a slash or a
// percent sign is refused. "." and ".." pass that alphabet but mean a folder in a path, so they
// are ruled out by name.
bool github_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

github_mods::GithubRun github_run(const Content& content) {
    github_mods::GithubRun gh;
    // A bare pointer that keeps nothing alive: the client behind content.http() must outlive the
    // run.
    gh.http = content.http().get();
    gh.web.launcher_home = content.context().folders.launcher_home();
    gh.build_root = content.context().folders.build_root();
    return gh;
}

// The returned function holds a reference to the run, not a copy. Callers therefore keep the run
// in a named local for as long as they use the function; a temporary would be gone by the first
// request.
github_mods::GithubApi github_api(const github_mods::GithubRun& gh) {
    return [&gh](std::string_view path) { return github_mods::github_api_get(*gh.http, gh.web, path); };
}

// Whether a failed fetch is said with its source's label in front: an update
// goes through several sources, and the player must see which one failed.
enum class FetchFailure { AsItIs, NamingTheSource };

// The chosen mods of a fetched source installed into the place; the source's
// cache is cleared whether or not they went in.
base::Result<GithubInstalled> install_chosen(Content& content, const Place& place,
                                             const github_mods::GithubSource& source,
                                             std::vector<github_mods::FetchedNativeMod> fetched,
                                             const std::optional<std::string>& mod_id, bool all) {
    GithubInstalled installed;
    // The steps that can fail sit in their own lambda, because a failing TRY returns from the
    // innermost function. Here it leaves only the lambda, and the cache is still cleared below
    // before the error is passed on.
    auto chosen_and_installed = [&]() -> base::Result<void> {
        TORVANE_TRY_ASSIGN(auto chosen, github_mods::choose_native_mods_in_source(std::move(fetched), mod_id, all));
        for (const auto& mod : chosen) {
            // Mods go in one after another. The first failure ends the loop, and the caller gets
            // that error instead of the origins collected so far.
            TORVANE_TRY_ASSIGN(auto origin, github_mods::install_fetched_native_mod(place.folder, source, mod));
            installed.origins.push_back(std::move(origin));
        }
        return {};
    }();
    github_mods::clear_github_source_cache(content.context().folders.build_root(), source);
    TORVANE_TRY(chosen_and_installed);
    TORVANE_TRY(notice_native_mods(content.context()));
    return installed;
}

// Fetches the trusted source and installs the chosen mods; with several and
// none chosen, `choices` (when given) takes their names and the fetched
// bundles, which stay in the cache, and nothing goes in.
base::Result<void> install_fetched(Content& content, const Place& place, const github_mods::GithubSource& source,
                                   const std::optional<std::string>& mod_id, bool all, const GithubSteps& told,
                                   GithubChoices* choices = nullptr, FetchFailure said = FetchFailure::AsItIs) {
    const auto gh = github_run(content);
    auto fetched = github_mods::fetch_github_native_mods(gh, source);
    if (!fetched && said == FetchFailure::NamingTheSource)
        return base::fail(fetched.error().with_message(
            fmt::format("{}: {}", github_mods::github_source_label(source), fetched.error().message())));
    TORVANE_TRY(fetched);
    // A list of choices goes back only when the caller can take one, nobody has chosen and there
    // is more than one mod; a single mod goes straight in. Returning here skips install_chosen, so
    // the cached bundles survive for install_picked_github_mods, and skips told, which is how
    // install_trusted_github_source notices that nothing was installed.
    if (choices && !mod_id && !all && fetched->size() > 1) {
        for (const auto& mod : *fetched) {
            choices->mods.emplace_back(mod.id, mod.version);
            choices->bundles.push_back(mod.bundle);
        }
        return {};
    }
    TORVANE_TRY_ASSIGN(auto installed, install_chosen(content, place, source, std::move(*fetched), mod_id, all));
    told(installed);
    return {};
}

// A source as the player was shown it: only a commit pins what was read, and
// the names become a path of the archive's address.
base::Result<void> check_resolved(const Place& place, const github_mods::GithubSource& source) {
    if (place.java()) return base::fail(std::string(java_refusal));
    if (!github_mods::is_commit_hash(source.commit) || !github_name(source.owner) || !github_name(source.repo))
        return base::fail("That GitHub source was not resolved to a commit.");
    return {};
}

base::Result<void> install_from_source(Content& content, const Place& place, const github_mods::GithubSource& source,
                                       const std::optional<std::string>& mod_id, bool all, bool trusted,
                                       const GithubSteps& told, FetchFailure said = FetchFailure::AsItIs) {
    if (place.java()) return base::fail(std::string(java_refusal));
    // The source is reported before trust is looked at, so a request without trust still shows
    // what it resolved to before it fails with the address to read.
    told(GithubSourceShown{source});
    if (!trusted)
        return base::fail(
            fmt::format("Read the source at {}, then pass --trust-native-code.", github_mods::github_tree_url(source)));
    return install_fetched(content, place, source, mod_id, all, told, nullptr, said);
}

}  // namespace

base::Result<github_mods::GithubSource> resolve_github(Content& content, std::string_view url) {
    TORVANE_TRY_ASSIGN(auto link, github_mods::parse_github_link(url));
    const auto gh = github_run(content);
    return github_mods::resolve_github_reference(link, github_api(gh));
}

base::Result<std::variant<GithubInstalled, GithubChoices>> install_trusted_github_source(
    Content& content, const Place& place, const github_mods::GithubSource& source,
    const std::optional<std::string>& mod_id, bool all) {
    // No trust flag is taken here, so getting the player's consent is left to the caller.
    TORVANE_TRY(check_resolved(place, source));
    GithubChoices choices;
    std::optional<GithubInstalled> installed;
    // The install reports its result only through the step callback, so the lambda picks the one
    // step that carries it and drops the others.
    TORVANE_TRY(install_fetched(content, place, source, mod_id, all, [&](const GithubStep& step) {
        if (const auto* done = std::get_if<GithubInstalled>(&step)) installed = *done;
    }, &choices));
    // After a success, an empty value means that no install was reported, so the choices were
    // filled instead.
    if (installed) return std::variant<GithubInstalled, GithubChoices>(std::move(*installed));
    return choices;
}

base::Result<GithubInstalled> install_picked_github_mods(Content& content, const Place& place,
                                                         const github_mods::GithubSource& source,
                                                         const std::vector<std::filesystem::path>& bundles,
                                                         const std::optional<std::string>& mod_id, bool all) {
    TORVANE_TRY(check_resolved(place, source));
    // Only bundles of this source's own cache folder are taken, each read and
    // checked again: the list comes back from the window.
    const auto cache = github_mods::github_source_cache_dir(content.context().folders.build_root(), source.commit);
    std::vector<github_mods::FetchedNativeMod> fetched;
    for (const auto& bundle : bundles) {
        // The folder is compared as a path, so a bundle in a subfolder, or the same folder spelled
        // differently, is refused. This ends the whole call with an error, unlike an unreadable
        // bundle, which leads to a new fetch.
        if (bundle.parent_path() != cache || bundle.extension() != ".tvnmod")
            return base::fail("That bundle is not one fetched for this GitHub source.");
        auto bytes = platform::read_bytes(bundle, bundle_limit + 1);
        // Leaving the loop early is no error yet: it leaves fewer fetched mods than bundles, which
        // the count below notices.
        if (!bytes) break;
        auto stored = github_mods::store_native_bundle(*bytes, cache);
        if (!stored) break;
        fetched.push_back(std::move(*stored));
    }
    // A partial set is not installed. With three bundles of which the second can't be read, one is
    // fetched against three asked for, and the whole source is fetched anew. The empty list is
    // tested separately because its counts, 0 and 0, would match.
    if (bundles.empty() || fetched.size() != bundles.size()) {
        std::optional<GithubInstalled> installed;
        // No choices are passed this time, so several mods with none chosen go on to
        // choose_native_mods_in_source and don't come back as a list.
        TORVANE_TRY(install_fetched(content, place, source, mod_id, all, [&](const GithubStep& step) {
            if (const auto* done = std::get_if<GithubInstalled>(&step)) installed = *done;
        }));
        if (!installed) return base::fail("Nothing was installed.");
        return std::move(*installed);
    }
    return install_chosen(content, place, source, std::move(fetched), mod_id, all);
}

base::Result<void> add_github(Content& content, const Place& place, const AddGithubRequest& request,
                              const GithubSteps& told) {
    // Refused before the link is looked up; install_from_source makes the same check, but only
    // once the source is resolved.
    if (place.java()) return base::fail(std::string(java_refusal));
    TORVANE_TRY_ASSIGN(auto link, github_mods::parse_github_link(request.url));
    const auto gh = github_run(content);
    TORVANE_TRY_ASSIGN(auto source, github_mods::resolve_github_reference(link, github_api(gh)));
    return install_from_source(content, place, source, request.mod_id, request.all, request.trusted, told);
}

base::Result<void> update_github(Content& content, const Place& place, const UpdateGithubRequest& request,
                                 const GithubSteps& told) {
    if (place.java()) return base::fail(std::string(java_refusal));
    auto origins = github_mods::list_native_origins(place.folder);
    // Narrowing the list to the asked id first lets the empty case below cover both an unknown id
    // and a place without any GitHub mods, each with its own message.
    if (request.id) std::erase_if(origins, [&](const github_mods::Origin& o) { return o.id != *request.id; });
    if (origins.empty()) {
        if (request.id) return base::fail(fmt::format("{} wasn't installed from GitHub.", *request.id));
        return base::fail("No native mod was installed from GitHub: torvane-launcher mods add-github <url>");
    }
    const auto gh = github_run(content);
    for (const auto& origin : origins) {
        // An error here ends the loop, so the sources after it are not checked, while updates made
        // before it stay installed.
        TORVANE_TRY_ASSIGN(auto source,
                           github_mods::resolve_github_reference(github_mods::github_check_target(origin), github_api(gh)));
        // A mod installed from a tag is compared by tag alone: the same tag counts as current even
        // when its commit differs, and so does a source that resolves without a tag. A mod
        // installed without a tag is compared by commit.
        const bool current = origin.tag ? (!source.tag || *source.tag == *origin.tag) : source.commit == origin.commit;
        told(GithubChecked{origin, source, current});
        // The mod's own id is passed, so other mods in the same source are not added by an update.
        // With request.check set, the loop only reports.
        if (!current && !request.check)
            TORVANE_TRY(install_from_source(content, place, source, origin.id, false, request.trusted, told,
                                            FetchFailure::NamingTheSource));
    }
    return {};
}

}  // namespace mods
