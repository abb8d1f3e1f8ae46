// The GitHub jobs through the start record, against a fake GitHub whose
// repository o/r holds two native mod folders: a look-up for the trust
// prompt, an install of exactly what was looked up, and an update check.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "json/codec.hpp"
#include "shell_messages/github_message.hpp"
#include "startup/window_backend.hpp"
#include "support/build_archives.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;
namespace fs = std::filesystem;

// The game's commit goes into each mod's description file; the other two are successive heads of
// the branch. The sentences show the first seven characters of a commit, so first_commit appears
// as 89abcde.
const std::string game_commit = "0123456789abcdef0123456789abcdef01234567";
const std::string first_commit = "89abcdef0123456789abcdef0123456789abcdef";
const std::string later_commit = "fedcba9876543210fedcba9876543210fedcba98";

// Receives the reply text of a start. The text comes with a length and is copied into the caller's
// string, replacing what was there.
void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

using startup_test::Inbox;

// The first GitHub message among the posts.
std::optional<sm::GithubMessage> first_github_message(const std::vector<Inbox::Posted>& posts) {
    // The posts are tried in order, and those that do not decode as a GitHub message are passed
    // over. An empty result means none has come yet, which is how run uses it as its waiting
    // condition.
    for (const auto& post : posts)
        if (auto message = sm::decode_github(post.json)) return std::move(*message);
    return std::nullopt;
}

// The description file of one mod. The version is fixed at 1.0, which is where "a 1.0" and "b 1.0"
// in the expected sentences come from.
std::string mixin_toml(const std::string& id) {
    return "[mod]\nid = \"" + id + "\"\nversion = \"1.0\"\n\n[compatibility]\ntorvane_revision = \"" + game_commit +
           "\"\n";
}

// Member order matters here: the overrides are built from the temporary folder and the fake
// server's address, and the backend is built on the folders, so each must follow what it uses.
// Destruction runs the other way round, which keeps the folder and the server alive until the
// backend is gone.
struct Github {
    support::TempDir home;
    support::FakeHttp http;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(home.path(),
                                                              {{"https://api.github.com/", http.url("/api/")},
                                                               {"https://github.com/", http.url("/web/")},
                                                               {"https://codeload.github.com/", http.url("/archive/")}})
                                .string()}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    startup::WindowBackend backend{folders};
    window::Start start;

    // The routes are in place and the branch has a head before any job can be started. The start
    // record is filled last, and run depends on it.
    Github() {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
        http.route("GET", "/api/repos/o/r", support::Reply{.body = R"({"default_branch":"main"})"});
        main_at(first_commit);
        startup::fill_window_backend(start, backend);
    }
    // Moves the branch: the commit look-up now answers with the given commit, and an archive is
    // served under that commit's own path. Archives of earlier commits stay reachable, which the
    // test of the shown commit needs. The archive lists b before a, and b one folder deeper, while
    // the tests expect a first, so the order of mods is not that of the archive's entries.
    void main_at(const std::string& commit) {
        http.route("GET", "/api/repos/o/r/commits/main", support::Reply{.body = R"({"sha":")" + commit + R"("})"});
        http.route("GET", "/archive/o/r/tar.gz/" + commit,
                   support::Reply{.body = support::make_tar_gz({
                                      {"r-main/", support::ArchiveEntry::Kind::Folder},
                                      {"r-main/mods/b/torvane-mixin.toml", support::ArchiveEntry::Kind::File,
                                       mixin_toml("b")},
                                      {"r-main/mods/b/src/lib.rs", support::ArchiveEntry::Kind::File, "// b"},
                                      {"r-main/a/torvane-mixin.toml", support::ArchiveEntry::Kind::File,
                                       mixin_toml("a")},
                                      {"r-main/a/src/lib.rs", support::ArchiveEntry::Kind::File, "// a"},
                                  })});
    }
    // Starts a job and waits for its first GitHub message. The inbox and the reply are locals
    // whose addresses the job is given. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value; if nothing comes, the RepoFailed returned makes the caller's
    // std::get throw, which fails the test.
    sm::GithubMessage run(const char* job, const std::string& request) {
        Inbox inbox{"github"};
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, job, request.data(), request.size(), Inbox::post, &inbox, keep, &reply))
            << reply;
        // Other posts may come first, so the wait ends on a decodable GitHub message and not on
        // the first post.
        const auto in = inbox.wait(20s, [](const std::vector<Inbox::Posted>& posts) {
            return first_github_message(posts).has_value();
        });
        EXPECT_TRUE(in.met) << job;
        return first_github_message(in.posts).value_or(sm::GithubMessage(sm::RepoFailed{"nothing came"}));
    }
    // Without a mod the key is left out altogether, which asks for the choices when the source has
    // several. The text ends in a closing brace, and callers that need more fields take that off
    // and append their own.
    std::string install_request(const sm::GithubRepo& repo, const char* mod = nullptr) const {
        auto request = R"({"repo": )" + json::to_string(repo);
        if (mod) request += fmt::format(R"(, "mod_id": "{}")", mod);
        return request + "}";
    }
    fs::path native(const std::string& file) const { return home / "game" / "torvane-native-mods" / file; }
};

// Every mod of the source at once: the notice names each by its name and
// version, joined in the source's order.
TEST(GithubJobs, InstallingEveryModNamesThemAll) {
    Github g;
    const auto asked = std::get<sm::RepoAnswer>(g.run("github-ask", R"({"text": "https://github.com/o/r"})"));
    ASSERT_TRUE(asked.repo);
    // Neither a mod nor bundles are named: "all" alone must settle what to install, without a
    // round of choices.
    const auto request = R"({"repo": )" + json::to_string(*asked.repo) + R"(, "all": true})";
    const auto done = std::get<sm::InstallFinished>(g.run("github-install", request));
    EXPECT_FALSE(done.failed) << done.sentence;
    EXPECT_EQ(done.sentence, "Installed a 1.0, b 1.0 from GitHub (o/r @ " + first_commit.substr(0, 7) +
                                 "). Build it on the Mods page.");
}

TEST(GithubJobs, WhatIsInstalledIsTheCommitThePlayerWasShown) {
    Github g;
    const auto asked = std::get<sm::RepoAnswer>(g.run("github-ask", R"({"text": "https://github.com/o/r"})"));
    // The error is checked first so that a failed look-up prints its reason instead of just a
    // missing repo.
    ASSERT_FALSE(asked.error) << *asked.error;
    ASSERT_TRUE(asked.repo);
    EXPECT_EQ(asked.typed, "https://github.com/o/r");
    EXPECT_EQ(asked.repo->commit, first_commit);
    EXPECT_EQ(asked.repo->label, "o/r @ " + first_commit.substr(0, 7));
    EXPECT_EQ(asked.repo->tree_url, "https://github.com/o/r/tree/" + first_commit);
    EXPECT_EQ(g.http.count("/archive/o/r/tar.gz/" + first_commit), 0u) << "nothing is fetched before the trust";

    // The branch moves on after the prompt: the install still takes the commit shown.
    g.main_at(later_commit);
    // No mod is named and the source holds two, so the answer is a list to choose from and not a
    // finished install. The std::get would throw on the latter.
    const auto choices = std::get<sm::RepoChoices>(g.run("github-install", g.install_request(*asked.repo)));
    ASSERT_EQ(choices.mods.size(), 2u);
    EXPECT_EQ(choices.mods[0].id, "a");
    EXPECT_EQ(choices.mods[1].id, "b");
    EXPECT_FALSE(fs::exists(g.native("a.tvnmod"))) << "several mods and none picked install nothing";

    // The pick installs what that download left: the archive is not fetched again.
    ASSERT_FALSE(choices.mods[1].bundle.empty());
    auto pick = g.install_request(choices.repo, "b");
    // Drops the closing brace so that the bundles can be added: {"repo": ..., "mod_id": "b"}
    // becomes {"repo": ..., "mod_id": "b", "bundles": [...]}.
    pick.pop_back();
    pick += R"(, "bundles": [)" + json::to_string(choices.mods[0].bundle) + ", " +
            json::to_string(choices.mods[1].bundle) + "]}";
    const auto done = std::get<sm::InstallFinished>(g.run("github-install", pick));
    // The count covers both installs: the first fetched the archive once, and the pick added
    // nothing to it.
    EXPECT_EQ(g.http.count("/archive/o/r/tar.gz/" + first_commit), 1u);
    EXPECT_FALSE(fs::exists(fs::path(choices.mods[0].bundle).parent_path())) << "the cache goes once the pick is in";
    EXPECT_FALSE(done.failed) << done.sentence;
    EXPECT_EQ(done.sentence,
              "Installed b 1.0 from GitHub (o/r @ " + first_commit.substr(0, 7) + "). Build it on the Mods page.");
    EXPECT_TRUE(fs::exists(g.native("b.tvnmod")));
    EXPECT_FALSE(fs::exists(g.native("a.tvnmod")));
    // The newer head was never downloaded, although the branch already pointed to it before the
    // first install.
    EXPECT_EQ(g.http.count("/archive/o/r/tar.gz/" + later_commit), 0u);

    // A record the window altered is not fetched: its names would become the archive's path.
    auto altered = *asked.repo;
    altered.owner = "..";
    // The rest of the record, commit included, is still the one the look-up gave, so the changed
    // owner alone must cause the refusal.
    const auto refused = std::get<sm::InstallFinished>(g.run("github-install", g.install_request(altered, "a")));
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.sentence, "That GitHub source was not resolved to a commit.");
    // Nor is a bundle from outside that source's own download.
    auto outside = g.install_request(*asked.repo, "a");
    outside.pop_back();
    // The path lies directly in the test's temporary folder, and the repo is the unaltered one, so
    // only the bundle's place can be at fault.
    outside += R"(, "bundles": [)" + json::to_string((g.home / "a.tvnmod").string()) + "]}";
    const auto foreign = std::get<sm::InstallFinished>(g.run("github-install", outside));
    EXPECT_TRUE(foreign.failed);
    EXPECT_EQ(foreign.sentence, "That bundle is not one fetched for this GitHub source.");

    // Text that is no link still gets a RepoAnswer, with the error set and no repo, so the window
    // handles one message type for both outcomes.
    const auto bad = std::get<sm::RepoAnswer>(g.run("github-ask", R"({"text": "not a link"})"));
    EXPECT_TRUE(bad.error);
    EXPECT_FALSE(bad.repo);
}

TEST(GithubJobs, AnUpdateCheckComparesTheInstalledModsRelease) {
    Github g;
    const auto asked = std::get<sm::RepoAnswer>(g.run("github-ask", R"({"text": "https://github.com/o/r"})"));
    ASSERT_TRUE(asked.repo);
    // Puts mod a in place at first_commit, the release the cases below are measured against.
    ASSERT_FALSE(std::get<sm::InstallFinished>(g.run("github-install", g.install_request(*asked.repo, "a"))).failed);

    // The branch head to serve and whether the mod should then count as current. For "zz", which
    // was not installed from GitHub, there is no release to compare, so it is current even with
    // the newer head.
    struct Case {
        const char* name;
        const char* mod;
        std::string main;
        bool current;
    };
    const Case cases[] = {
        {"the same commit", "a", first_commit, true},
        {"a newer commit", "a", later_commit, false},
        {"a mod not from GitHub", "zz", later_commit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.main_at(c.main);
        // Giving mod_id makes the look-up an update check. In the format string the doubled braces
        // stand for single ones, and only the inner pair takes the mod's id.
        const auto answer = std::get<sm::RepoAnswer>(
            g.run("github-ask", fmt::format(R"({{"text": "https://github.com/o/r", "mod_id": "{}"}})", c.mod)));
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(answer.mod_id, c.mod);
        EXPECT_EQ(answer.current, c.current);
        // An outdated mod must come with the repo at the new commit, so that the update can be
        // installed from this answer.
        if (!c.current) {
            ASSERT_TRUE(answer.repo);
            EXPECT_EQ(answer.repo->commit, later_commit);
        }
    }
}

}  // namespace
