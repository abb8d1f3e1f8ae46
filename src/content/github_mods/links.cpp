/*
 * Reads a pasted GitHub link, asks the API which commit it means and builds the labels and web
 * addresses shown for it. `parse_github_link` works on the text alone; `resolve_github_reference`
 * then makes the requests through the `GithubApi` callback, for which `github_api_get` does the
 * HTTP work. Whichever kind of link comes in, the result is pinned to one commit, with a release
 * file attached when the release has a fitting one. An empty API answer means "not found" and
 * often leads to a fallback, while an error ends the resolution.
 */
#include "github_mods/links.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "content/install_checks.hpp"
#include "json/reader.hpp"
#include "platform/environment.hpp"
#include "torvane-protocol/words.hpp"

namespace github_mods {
namespace {

constexpr std::string_view web = endpoints::github_web;

// Owner and repository go straight into API paths and web addresses without escaping, so only
// plain characters pass, and "." and ".." are refused because they would act as path steps.
bool is_repo_part(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_'))
            return false;
    return true;
}

// ASCII only and independent of the locale, which is enough for the hex digits it is used on.
std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void drop_trailing_slashes(std::string_view& text) {
    while (text.ends_with('/')) text.remove_suffix(1);
}

// Letters, digits and "-._/" stay; every other byte is %XX.
std::string encode_reference(std::string_view reference) {
    std::string out;
    // Unsigned, so bytes above 127 format as two digits: "é" in UTF-8 becomes "%C3%A9". A branch
    // "fix/a #2" becomes "fix/a%20%232"; the slash stays, while the "#" would otherwise start a
    // fragment.
    for (unsigned char c : reference) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '/')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string repo_path(const GithubLink& link) { return fmt::format("repos/{}/{}", link.owner, link.repo); }

base::Result<std::string> commit_of(const GithubLink& link, std::string_view reference, const GithubApi& api) {
    TORVANE_TRY_ASSIGN(auto answer, api(fmt::format("{}/commits/{}", repo_path(link), encode_reference(reference))));
    // An empty answer is the API's "not found", reported in terms of the reference; a network or
    // rate limit error has already returned above with its own text.
    if (!answer)
        return base::fail(
            fmt::format("{}/{} has no commit, tag or branch {}.", link.owner, link.repo, reference));
    const auto* sha = json::string_at(*answer, {"sha"});
    // The hash is checked because it later becomes a folder name in the cache and a part of the
    // archive address.
    if (!sha || !is_commit_hash(*sha))
        return base::fail(fmt::format("GitHub did not name the commit of {}.", reference));
    return *sha;
}

// With neither asset nor tag set, fetching goes to the source archive and the label falls back to
// the short commit.
GithubSource commit_only(const GithubLink& link, std::string commit) {
    GithubSource source;
    source.owner = link.owner;
    source.repo = link.repo;
    source.commit = std::move(commit);
    return source;
}

base::Result<GithubSource> default_branch(const GithubLink& link, const GithubApi& api) {
    TORVANE_TRY_ASSIGN(auto answer, api(repo_path(link)));
    if (!answer) return base::fail(fmt::format("{}/{} doesn't exist, or is private.", link.owner, link.repo));
    const auto* branch = json::string_at(*answer, {"default_branch"});
    if (!branch) return base::fail("GitHub did not name the default branch.");
    // A second request, since the repository answer gives only the branch name; the branch can
    // move, the commit cannot.
    TORVANE_TRY_ASSIGN(auto commit, commit_of(link, *branch, api));
    return commit_only(link, std::move(commit));
}

base::Result<GithubSource> read_release(const GithubLink& link, const json::Value& release, const GithubApi& api) {
    const auto* tag = json::string_at(release, {"tag_name"});
    if (!tag) return base::fail("GitHub did not name the release's tag.");
    // A file counts only if its address lies under this repository's own release downloads.
    const auto prefix = fmt::format("{}/{}/{}/releases/download/", web, link.owner, link.repo);
    GithubSource source;
    source.owner = link.owner;
    source.repo = link.repo;
    const auto* assets_value = release.find("assets");
    const auto* assets = assets_value ? assets_value->as_array() : nullptr;
    if (assets) {
        for (const auto& asset : *assets) {
            const auto* name = json::string_at(asset, {"name"});
            const auto* url = json::string_at(asset, {"browser_download_url"});
            // The first asset that fits wins and later ones are not looked at. An entry with a
            // missing name or address is passed over without failing the release.
            if (!name || !name->ends_with(".tvnmod") || !url || !url->starts_with(prefix)) continue;
            ReleaseAsset found{*name, *url, std::nullopt};
            const auto* digest = json::string_at(asset, {"digest"});
            // 71 is the 7 characters of "sha256:" plus 64 hex digits. Lowered because the
            // download's hash is compared byte for byte; a digest of another form leaves the
            // checksum unset.
            if (digest && digest->size() == 71 && digest->starts_with("sha256:")) found.sha256 = lower(digest->substr(7));
            source.asset = std::move(found);
            break;
        }
        // Looked for only when no native bundle was found, so `asset` and `content_mod` are never
        // both set.
        if (!source.asset)
            for (const auto& asset : *assets)
                if (const auto* name = json::string_at(asset, {"name"}); name && name->ends_with(".tvmod")) {
                    source.content_mod = *name;
                    break;
                }
    }
    // Needed even when a release file was found: the commit names the cache folder and goes into
    // the origin record.
    TORVANE_TRY_ASSIGN(source.commit, commit_of(link, *tag, api));
    source.tag = *tag;
    return source;
}

std::string label(std::string_view owner, std::string_view repo, const std::optional<std::string>& tag,
                  std::string_view commit) {
    // With a tag "owner/repo @ v1.2", without one "owner/repo @ 1a2b3c4", the first seven
    // characters of the commit.
    if (tag) return fmt::format("{}/{} @ {}", owner, repo, *tag);
    return fmt::format("{}/{} @ {}", owner, repo, commit.substr(0, 7));
}

}  // namespace

base::Result<GithubLink> parse_github_link(std::string_view text) {
    const auto link = base::unicode::trim(text);
    auto refuse = [&] { return base::fail(torvane_protocol::not_a_github_link_text(link)); };
    std::string_view path;
    const auto plain = fmt::format("{}/", web);
    const auto www = fmt::format("https://www.{}/", web.substr(8));
    if (link.starts_with(plain))
        path = link.substr(plain.size());
    else if (link.starts_with(www))
        path = link.substr(www.size());
    else
        return refuse();
    // The query and fragment go first, since the slash in "owner/repo/?tab=readme" is a trailing
    // one only after the cut. Without "#" or "?" the search gives npos and the whole path stays.
    path = path.substr(0, path.find_first_of("#?"));
    drop_trailing_slashes(path);
    GithubLink out;
    const auto owner_end = path.find('/');
    out.owner = std::string(path.substr(0, owner_end));
    // Without a slash the whole path is the owner and the rest is empty; the repository then comes
    // out empty and is refused below.
    std::string_view rest = owner_end == std::string_view::npos ? std::string_view() : path.substr(owner_end + 1);
    const auto repo_end = rest.find('/');
    std::string_view repo = rest.substr(0, repo_end);
    // "tool.git" becomes "tool". A bare ".git" becomes empty, which `is_repo_part` refuses.
    if (repo.size() > 3 && repo.ends_with(".git")) repo.remove_suffix(4);
    out.repo = std::string(repo);
    rest = repo_end == std::string_view::npos ? std::string_view() : rest.substr(repo_end + 1);
    drop_trailing_slashes(rest);
    if (!is_repo_part(out.owner) || !is_repo_part(out.repo)) return refuse();
    // A plain repository link asks for the latest release too; `resolve_github_reference` turns to
    // the default branch when there is none.
    if (rest.empty() || rest == "releases" || rest == "releases/latest") {
        out.kind = GithubLink::Kind::Latest;
    } else if (auto tag = torvane_protocol::ref_after_prefix(rest, "releases/tag/")) {
        out.kind = GithubLink::Kind::Tag;
        out.reference = *tag;
    } else if (auto tree = torvane_protocol::ref_after_prefix(rest, "tree/")) {
        out.kind = GithubLink::Kind::Tree;
        out.reference = *tree;
    } else if (rest.starts_with("commit/")) {
        // 7 is the length of "commit/".
        const auto commit = content::filter_commit_id(std::string(rest.substr(7)));
        if (!commit) return refuse();
        out.kind = GithubLink::Kind::Commit;
        out.reference = lower(*commit);
    } else {
        return refuse();
    }
    return out;
}

base::Result<GithubSource> resolve_github_reference(const GithubLink& link, const GithubApi& api) {
    using Kind = GithubLink::Kind;
    switch (link.kind) {
    case Kind::Latest: {
        TORVANE_TRY_ASSIGN(auto release, api(fmt::format("{}/releases/latest", repo_path(link))));
        if (release) return read_release(link, *release, api);
        // No release was found, or no such repository; `default_branch` tells the two apart, as
        // its first request is for the repository itself.
        return default_branch(link, api);
    }
    // Links from `parse_github_link` never have this kind; it comes from `github_check_target`.
    case Kind::DefaultBranch: return default_branch(link, api);
    case Kind::Tag: {
        TORVANE_TRY_ASSIGN(auto release,
                           api(fmt::format("{}/releases/tags/{}", repo_path(link), encode_reference(link.reference))));
        if (release) return read_release(link, *release, api);
        // A tag without a release is still a valid reference, so it is resolved below like a
        // branch or a commit.
        break;
    }
    case Kind::Tree:
    case Kind::Commit: break;
    }
    TORVANE_TRY_ASSIGN(auto commit, commit_of(link, link.reference, api));
    return commit_only(link, std::move(commit));
}

base::Result<std::optional<json::Value>> github_api_get(http_agent::Session& session,
                                                             const http_agent::WebSettings& settings,
                                                             std::string_view path) {
    auto answer = http_agent::http_get(session, fmt::format("{}/{}", settings.api, path), settings);
    if (!answer) {
        const auto& text = answer.error().message();
        // The status is known only from the end of the error message, so the wording of `http_get`
        // matters here. The empty optional lets callers fall back or give their own message.
        if (text.ends_with("answered 404")) return std::optional<json::Value>();
        // With a token the request was not anonymous: http_get's own sentence says so.
        const auto token_text = platform::env::text("TORVANE_GITHUB_TOKEN");
        // A variable that is set but empty counts as no token.
        const bool token = token_text && !token_text->empty();
        if (!token && (text.ends_with("answered 429") || text.find("rate limit") != std::string::npos))
            return base::fail("GitHub's rate limit for anonymous requests was reached. Try again in a few minutes.");
        return base::unexpected(answer.error());
    }
    auto body = answer->read_all(http_agent::body_limit::api);
    TORVANE_TRY(body);
    auto value = json::parse_bytes(*body);
    if (!value) return base::fail(value.error().text());
    return std::optional<json::Value>(std::move(*value));
}

std::string github_source_label(const GithubSource& source) {
    return label(source.owner, source.repo, source.tag, source.commit);
}
std::string installed_github_mod_label(const Origin& origin) {
    return label(origin.owner, origin.repo, origin.tag, origin.commit);
}
std::string github_tree_url(const GithubSource& source) {
    // Points at the commit, not the tag or branch, so the page shows the same code even after
    // those move.
    return fmt::format("{}/{}/{}/tree/{}", web, source.owner, source.repo, source.commit);
}
std::string installed_github_tree_url(const Origin& origin) {
    return fmt::format("{}/{}/{}/tree/{}", web, origin.owner, origin.repo, origin.commit);
}
GithubLink github_check_target(const Origin& origin) {
    // A mod installed from a release file is compared with the latest release, one packed from
    // source with the default branch. The reference stays empty because neither kind reads it.
    return {origin.tag ? GithubLink::Kind::Latest : GithubLink::Kind::DefaultBranch, "", origin.owner, origin.repo};
}

}  // namespace github_mods
