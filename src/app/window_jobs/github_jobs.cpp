// Native mods from GitHub for the Mods page: a repository looked up (or an
// installed mod's source checked for a newer release) and a looked-up source
// installed once the player trusts it. Both run the `mods` service the
// command line runs and answer on the GitHub channel.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "github_mods/install.hpp"
#include "github_mods/links.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "mods/mods.hpp"
#include "shell_messages/server_requests.hpp"
#include "window_jobs/github_jobs.hpp"
#include "window_jobs/mods_service.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

sm::GithubRepo repo_of(const github_mods::GithubSource& source) {
    sm::GithubRepo repo{source.owner, source.repo, source.commit, source.tag, std::nullopt, source.content_mod,
                        github_mods::github_source_label(source), github_mods::github_tree_url(source)};
    if (source.asset) repo.asset = sm::GithubAsset{source.asset->name, source.asset->url, source.asset->sha256};
    return repo;
}

github_mods::GithubSource source_of(const sm::GithubRepo& repo) {
    github_mods::GithubSource source{repo.owner, repo.repo, repo.commit, repo.tag, std::nullopt, repo.content_mod};
    if (repo.asset) source.asset = github_mods::ReleaseAsset{repo.asset->name, repo.asset->url, repo.asset->sha256};
    return source;
}

// A new repository's newest state for the trust prompt; with a mod id, that
// installed mod's source checked against the release it came from (a mod
// without an origin record has nothing newer).
void ask(const Context& context, const sm::GithubAsk& job, const Post& post) {
    sm::RepoAnswer answer{job.text, std::nullopt, job.mod_id, false, std::nullopt};
    mods::Content content(mods_service(context));
    if (!job.mod_id) {
        auto source = mods::resolve_github(content, job.text);
        if (source) answer.repo = repo_of(*source);
        else answer.error = source.error().message();
        post(answer);
        return;
    }
    auto place = content.open(job.instance, mods::Content::Scope::Instance);
    if (!place) {
        answer.error = place.error().message();
        post(answer);
        return;
    }
    if (!github_mods::read_native_origin(place->folder, *job.mod_id)) {
        answer.current = true;
        post(answer);
        return;
    }
    auto checked = mods::update_github(content, *place, {*job.mod_id, true, false}, [&](const mods::GithubStep& step) {
        if (const auto* c = std::get_if<mods::GithubChecked>(&step)) {
            answer.repo = repo_of(c->source);
            answer.current = c->current;
        }
    });
    if (!checked) {
        answer.repo.reset();
        answer.error = checked.error().message();
    }
    post(answer);
}

sm::GithubMessage ask_failed(const json::Value& request, std::string sentence) {
    return sm::RepoAnswer{request_or_empty<sm::GithubAsk>(request).text, std::nullopt, std::nullopt, false,
                          std::move(sentence)};
}

std::string mod_names(const std::vector<github_mods::Origin>& origins) {
    std::string names;
    for (const auto& origin : origins) names += (names.empty() ? "" : ", ") + origin.id + " " + origin.version;
    return names;
}

// The source exactly as it was looked up and shown: several mods and none
// named go back to the player to pick.
void install(const Context& context, const sm::GithubInstall& job, const Post& post) {
    mods::Content content(mods_service(context));
    const auto fail = [&](std::string sentence) { post(sm::InstallFinished{true, std::move(sentence)}); };
    auto place = content.open(job.instance, mods::Content::Scope::Instance);
    if (!place) return fail(place.error().message());
    const auto source = source_of(job.repo);
    mods::GithubInstalled installed;
    if (!job.bundles.empty()) {
        // A pick: the source was fetched for the choice already.
        const std::vector<std::filesystem::path> bundles(job.bundles.begin(), job.bundles.end());
        auto done = mods::install_picked_github_mods(content, *place, source, bundles, job.mod_id, job.all);
        if (!done) return fail(done.error().message());
        installed = std::move(*done);
    } else {
        auto done = mods::install_trusted_github_source(content, *place, source, job.mod_id, job.all);
        if (!done) return fail(done.error().message());
        if (const auto* choices = std::get_if<mods::GithubChoices>(&*done)) {
            sm::RepoChoices offered{repo_of(source), {}};
            for (std::size_t i = 0; i < choices->mods.size(); ++i)
                offered.mods.push_back({choices->mods[i].first, choices->mods[i].second, choices->bundles[i].string()});
            post(offered);
            return;
        }
        installed = std::get<mods::GithubInstalled>(std::move(*done));
    }
    post(sm::InstallFinished{
        false, i18n::translate_with("Installed {mods} from GitHub ({source}). Build it on the Mods page.",
                                    {{"mods", mod_names(installed.origins)},
                                     {"source", github_mods::github_source_label(source)}})});
}

sm::GithubMessage install_failed(const json::Value&, std::string sentence) { return sm::RepoFailed{std::move(sentence)}; }

}  // namespace

std::span<const Job> github_jobs() {
    static const std::vector<Job> table = {
        typed_job<sm::GithubAsk, ask>(ask_failed),
        typed_job<sm::GithubInstall, install>(install_failed),
    };
    return table;
}

}  // namespace window_jobs
