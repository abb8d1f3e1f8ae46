/*
 * Checks how GitHub links are parsed and then resolved to a commit, a tag and a mod file, with no
 * network in use. Parsing runs through a table of texts that give either the expected link or a
 * refusal message. Resolving takes the API as a callable, which FakeApi builds from a table of
 * paths, so leaving a path out is how a test says that GitHub lacks something. The labels, the
 * tree URL and the link used to check an installed mod are then tested on the results.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/unicode.hpp"
#include "github_mods/links.hpp"
#include "json/reader.hpp"

namespace {

using github_mods::GithubLink;
using Kind = GithubLink::Kind;

TEST(GithubLinks, Forms) {
    // A refusal is the trimmed input followed by this fixed tail, so one constant serves for every
    // refused row.
    const std::string refused_tail =
        " is not a GitHub link: use https://github.com/<owner>/<repo>, or .../releases/tag/<tag>, .../tree/<ref> or "
        ".../commit/<sha>.";
    struct Case {
        std::string text;
        std::optional<GithubLink> want;
    };
    // The accepted rows show what is dropped: outer spaces, a closing slash, `.git`, a query and a
    // fragment. A branch name may hold slashes, and a commit is lower-cased, so `ABCDEF1` gives
    // `abcdef1`. The host must match in case, and `.git` alone is refused because no repository
    // name is left once the suffix is gone.
    const Case cases[] = {
        {"  https://github.com/o/r.git/  ", GithubLink{Kind::Latest, "", "o", "r"}},
        {"https://www.github.com/o/r", GithubLink{Kind::Latest, "", "o", "r"}},
        {"https://github.com/o/r/tree/feature/x?tab=readme", GithubLink{Kind::Tree, "feature/x", "o", "r"}},
        {"https://github.com/o/r/releases/tag/v1.0#notes", GithubLink{Kind::Tag, "v1.0", "o", "r"}},
        {"https://github.com/o/r/commit/ABCDEF1", GithubLink{Kind::Commit, "abcdef1", "o", "r"}},
        {"https://github.com/o/r/releases", GithubLink{Kind::Latest, "", "o", "r"}},
        {"https://github.com/o/r/releases/latest/", GithubLink{Kind::Latest, "", "o", "r"}},
        {"https://github.com/o/.git", std::nullopt},
        {"https://github.com/o/a.git", GithubLink{Kind::Latest, "", "o", "a"}},
        {"https://github.com/o/r/commit/abc", std::nullopt},
        {"https://github.com/o/r/blob/main/README.md", std::nullopt},
        {"https://GitHub.com/o/r", std::nullopt},
        {"github.com/o/r", std::nullopt},
        {"http://github.com/o/r", std::nullopt},
        {"https://github.com/o", std::nullopt},
        {"https://github.com/o/..", std::nullopt},
        {"https://github.com/o/r/tree/has space", std::nullopt},
        {"https://github.com/o/r/tree/a..b", std::nullopt},
        {"https://github.com/o/r/releases/tag/", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = github_mods::parse_github_link(c.text);
        if (c.want) {
            ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message();
            EXPECT_EQ(*parsed, *c.want) << c.text;
        } else {
            ASSERT_FALSE(parsed) << c.text;
            EXPECT_EQ(parsed.error().message(), std::string(base::unicode::trim(c.text)) + refused_tail);
        }
    }
}

// GitHub's API as a table of paths; a missing path is "not found".
struct FakeApi {
    // Maps an API path to its JSON text; a text starting with `error:` makes the call fail
    // instead.
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;
    // The callable keeps a pointer to this object, so the FakeApi must outlive it. A path without
    // an answer is a success holding an empty optional, which the resolver can tell from a failed
    // call.
    github_mods::GithubApi api() {
        return [this](std::string_view path) -> base::Result<std::optional<json::Value>> {
            asked.emplace_back(path);
            auto it = answers.find(std::string(path));
            if (it == answers.end()) return std::optional<json::Value>();
            if (it->second.starts_with("error:")) return base::fail(it->second.substr(6));
            // The parse result is used unchecked, so an answer without the `error:` prefix has to
            // be valid JSON.
            return std::optional<json::Value>(*json::parse(it->second));
        };
    }
};

// Full 40-character commits, with different letters so that a test can tell which answer a commit
// came from.
const std::string sha_a(40, 'a');
const std::string sha_b(40, 'b');

TEST(GithubLinks, Resolution) {
    FakeApi gh;
    // Keys are the paths as requested, so the tag `v 2` has to appear percent-encoded as `v%202`.
    gh.answers = {
        {"repos/o/bare", R"({"default_branch":"main"})"},
        {"repos/o/bare/commits/main", R"({"sha":")" + sha_a + R"("})"},
        {"repos/o/rel/releases/latest",
         R"({"tag_name":"v1","assets":[
            {"name":"other.tvnmod","browser_download_url":"https://github.com/x/y/releases/download/v1/other.tvnmod"},
            {"name":"a.tvnmod","browser_download_url":"https://github.com/o/rel/releases/download/v1/a.tvnmod",
             "digest":"sha256:)" + std::string(64, 'C') + R"("},
            {"name":"b.tvnmod","browser_download_url":"https://github.com/o/rel/releases/download/v1/b.tvnmod"}]})"},
        {"repos/o/rel/commits/v1", R"({"sha":")" + sha_b + R"("})"},
        {"repos/o/content/releases/tags/v%202",
         R"({"tag_name":"v 2","assets":[{"name":"c.tvmod"},
            {"name":"n.tvnmod","browser_download_url":"https://github.com/x/y/releases/download/v/n.tvnmod",
             "digest":"md5:00"}]})"},
        {"repos/o/content/commits/v%202", R"({"sha":")" + sha_a + R"("})"},
        {"repos/o/tags/commits/v3", R"({"sha":")" + sha_b + R"("})"},
        {"repos/o/short/commits/abcdef1", R"({"sha":"abcdef1"})"},
        {"repos/o/limited/releases/latest", "error:GitHub's rate limit for anonymous requests was reached. Try again in a few minutes."},
    };
    auto resolve = [&](GithubLink link) { return github_mods::resolve_github_reference(link, gh.api()); };

    // No release is listed for this repository, so the lookup falls back to `default_branch`, and
    // the commit of `main` gives sha_a.
    auto bare = resolve({Kind::Latest, "", "o", "bare"});
    ASSERT_TRUE(bare) << bare.error().message();
    EXPECT_EQ(*bare, (github_mods::GithubSource{"o", "bare", sha_a, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(github_mods::github_source_label(*bare), "o/bare @ aaaaaaa");

    // `other.tvnmod` comes first but its URL is under x/y, so `a.tvnmod` is taken. Its digest
    // loses the `sha256:` prefix and is lower-cased.
    auto rel = resolve({Kind::Latest, "", "o", "rel"});
    ASSERT_TRUE(rel) << rel.error().message();
    EXPECT_EQ(rel->tag, "v1");
    EXPECT_EQ(rel->commit, sha_b);
    ASSERT_TRUE(rel->asset);
    EXPECT_EQ(rel->asset->name, "a.tvnmod") << "the first file under this repository's downloads";
    EXPECT_EQ(rel->asset->sha256, std::string(64, 'c'));
    EXPECT_EQ(github_mods::github_source_label(*rel), "o/rel @ v1");
    EXPECT_EQ(github_mods::github_tree_url(*rel), "https://github.com/o/rel/tree/" + sha_b);

    // The `.tvnmod` file is under another repository's downloads, so there is no asset, while the
    // `.tvmod` file is still reported by name.
    auto content = resolve({Kind::Tag, "v 2", "o", "content"});
    ASSERT_TRUE(content) << content.error().message();
    EXPECT_FALSE(content->asset);
    EXPECT_EQ(content->content_mod, "c.tvmod");

    // The commit of v3 is known but no release is, so resolving succeeds and the tag stays empty.
    auto tag_without_release = resolve({Kind::Tag, "v3", "o", "tags"});
    ASSERT_TRUE(tag_without_release);
    EXPECT_EQ(tag_without_release->tag, std::nullopt);

    // A seven-digit sha in the answer doesn't count as naming the commit. The rate limit row shows
    // that a failed call keeps its own message and isn't turned into "doesn't exist".
    const std::pair<GithubLink, std::string> failures[] = {
        {{Kind::Latest, "", "o", "gone"}, "o/gone doesn't exist, or is private."},
        {{Kind::Tree, "dev", "o", "bare"}, "o/bare has no commit, tag or branch dev."},
        {{Kind::Commit, "abcdef1", "o", "short"}, "GitHub did not name the commit of abcdef1."},
        {{Kind::Latest, "", "o", "limited"},
         "GitHub's rate limit for anonymous requests was reached. Try again in a few minutes."},
    };
    for (const auto& [link, text] : failures) {
        auto resolved = resolve(link);
        ASSERT_FALSE(resolved) << link.repo;
        EXPECT_EQ(resolved.error().message(), text);
    }

    // Without a tag the check follows the default branch; once a tag is set it follows the latest
    // release, and the label shows the tag in place of the commit.
    github_mods::Origin origin{"m", "1.0", "o", "r", std::nullopt, sha_a, std::nullopt, std::string(64, '0')};
    EXPECT_EQ(github_mods::github_check_target(origin), (GithubLink{Kind::DefaultBranch, "", "o", "r"}));
    origin.tag = "v1";
    EXPECT_EQ(github_mods::github_check_target(origin).kind, Kind::Latest);
    EXPECT_EQ(github_mods::installed_github_mod_label(origin), "o/r @ v1");
}

}  // namespace
