// GitHub links to native mods: what a link names, and the one commit (with
// its release file, when there is a release) it resolves to.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "native_mods/revisions.hpp"
#include "base/error.hpp"
#include "github_mods/origin.hpp"
#include "http_agent/http_agent.hpp"
#include "json/value.hpp"

namespace github_mods {

struct GithubLink {
    enum class Kind { Latest, DefaultBranch, Tag, Tree, Commit };
    Kind kind = Kind::Latest;
    std::string reference;  // the tag, tree reference or lower-case commit digits
    std::string owner;
    std::string repo;
    bool operator==(const GithubLink&) const = default;
};

struct ReleaseAsset {
    std::string name;
    std::string url;
    std::optional<std::string> sha256;  // from GitHub's digest, lower case
    bool operator==(const ReleaseAsset&) const = default;
};

struct GithubSource {
    std::string owner;
    std::string repo;
    std::string commit;  // 40 lower-case hex digits
    std::optional<std::string> tag;
    std::optional<ReleaseAsset> asset;        // the release's .tvnmod
    std::optional<std::string> content_mod;  // a .tvmod of a release without .tvnmod
    bool operator==(const GithubSource&) const = default;
};

// An API path's JSON answer; none for "not found"; else the failure sentence.
using GithubApi = std::function<base::Result<std::optional<json::Value>>(std::string_view path)>;

base::Result<GithubLink> parse_github_link(std::string_view text);
base::Result<GithubSource> resolve_github_reference(const GithubLink& link, const GithubApi& api);
// The production API: GET {api}/{path} through `http_get` (with the token there).
base::Result<std::optional<json::Value>> github_api_get(http_agent::Session& session,
                                                             const http_agent::WebSettings& settings,
                                                             std::string_view path);

// "{owner}/{repo} @ {tag}", else "@ {first 7 of the commit}".
std::string github_source_label(const GithubSource& source);
std::string installed_github_mod_label(const Origin& origin);
// The code exactly as installed: always the commit's tree.
std::string github_tree_url(const GithubSource& source);
std::string installed_github_tree_url(const Origin& origin);
// Latest for a mod from a release, else the default branch.
GithubLink github_check_target(const Origin& origin);

// The one commit test of the native code: 40 characters 0-9, a-f.
using native_mods::is_commit_hash;

}  // namespace github_mods
