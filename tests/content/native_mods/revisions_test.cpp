/*
 * Checks how a build finds and chooses the game revision it is made from. The fixture's tests send
 * tags, dates, hook catalogs and source archives through a fake GitHub backed by two small git
 * repositories, and count requests to show what is kept on disk. The later tests need no server:
 * they feed the choosing functions from tables or plain values. There the mods' pins, hook levels
 * and hook points decide between the pinned, the given and the base revision.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "http_agent/http_agent.hpp"
#include "native_mods/game_revision.hpp"
#include "native_mods/revisions.hpp"
#include "support/fake_github.hpp"
#include "support/git_repository.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::HookPoint;
using native_mods::NativeModInput;

const std::string launcher_repo = "torvane-rust/torvane-launcher";
const std::string game_repo = "torvane-rust/torvane";

// The constant stands on the second line, so a reader has to search the file by lines; the level
// is the only part that differs between the two commits.
std::string hooks_rs(int level) {
    return "// the native hooks\npub(crate) const NATIVE_HOOKS_API: u32 = " + std::to_string(level) + ";\n";
}

// The game's repository with two commits; the launcher's repository knows only the first.
class GameRepositories : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder goes last, after the context and the
    // environment that refer to paths in it.
    support::TempDir dir;
    support::FakeGithub github;
    std::vector<std::string> game_commits;
    std::vector<std::string> launcher_commits;
    http_agent::Session session;
    http_agent::WebSettings web;
    std::optional<support::ScopedEnv> env;
    std::optional<native_mods::GithubContext> context;

    void SetUp() override {
        // The older commit has level 3 and tick at version 1; the newer has level 4, tick at
        // version 2 and draw. Only the first commit lists src/main.rs, and the second carries it
        // on, which the source test relies on.
        game_commits = support::make_bare_repository(
            dir / "game.git",
            {{{{"native-hooks.json", R"({"hooks":[{"name":"tick","version":1}]})"},
               {"crates/torvane-client/src/game/native_hooks.rs", hooks_rs(3)},
               {"src/main.rs", "fn main() {}\n"}},
              "2026-01-01T10:00:00Z"},
             {{{"native-hooks.json", R"({"hooks":[{"name":"tick","version":2},{"name":"draw","version":1}]})"},
               {"crates/torvane-client/src/game/native_hooks.rs", hooks_rs(4)}},
              "2026-02-01T10:00:00Z"}});
        launcher_commits = support::make_bare_repository(dir / "launcher.git", {{{{"README", "launcher"}}, "2025-12-01T00:00:00Z"}});
        github.serve_repository(game_repo, dir / "game.git");
        github.serve_repository(launcher_repo, dir / "launcher.git");
        env.emplace(std::initializer_list<std::pair<std::string, std::optional<std::string>>>{
            {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()}, {"TORVANE_GITHUB_MIRROR", {}}});
        // The settings have to be complete before the context is made from them.
        web.launcher_home = dir / "home";
        web.mirror = github.http().url("/mirror");
        context.emplace(native_mods::GithubContext{session, web, {launcher_repo, game_repo, "torvane-rust/torvane-mixins"},
                                                   dir / "native"});
        fs::create_directories(dir / "native");
    }
    // The number of requests the fake server got for a path; an unchanged count after a second
    // call shows that the answer came from disk.
    std::size_t asked(const std::string& path) { return github.count(path); }
};

TEST_F(GameRepositories, CommitsOfTagsFromEitherRepository) {
    const auto& game = *context;
    // A release tag is asked for unchanged, of the game's repository when the launcher's does not know it.
    EXPECT_EQ(native_mods::resolve_game_commit(game, game_commits[1].substr(0, 12)).value(), game_commits[1]);
    // Only the seven digits at the end of a nightly tag are asked for, which the count below
    // confirms; the date plays no part.
    const std::string nightly = "nightly-2026-10-01-" + game_commits[0].substr(0, 7);
    EXPECT_EQ(native_mods::resolve_game_commit(game, nightly).value(), game_commits[0]);
    EXPECT_EQ(asked("/repos/" + game_repo + "/commits/" + game_commits[0].substr(0, 7)), 1u);
    // The launcher's own commits resolve too, since either repository may know a tag.
    EXPECT_EQ(native_mods::resolve_game_commit(game, launcher_commits[0]).value(), launcher_commits[0]);
    EXPECT_FALSE(native_mods::resolve_game_commit(game, "v9.9.9"));
    // The answer has the right length but is in upper case, so it is not taken for a commit and
    // the tag counts as unknown.
    github.http().route("GET", "/repos/" + game_repo + "/commits/v9.9.8",
                        support::Reply{.body = R"({"sha":")" + std::string(40, 'A') + "\"}"});
    auto unknown = native_mods::resolve_game_commit(game, "v9.9.8");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "GitHub doesn't know the commit of v9.9.8.");
}

TEST_F(GameRepositories, HookCatalogAndApiLevelAtARevision) {
    const auto& game = *context;
    EXPECT_EQ(native_mods::revision_hooks(game, game_commits[0]), (std::vector<HookPoint>{{"tick", 1}}));
    EXPECT_EQ(native_mods::revision_hooks(game, game_commits[1]), (std::vector<HookPoint>{{"tick", 2}, {"draw", 1}}));
    EXPECT_EQ(native_mods::native_hooks_api_of_revision(game, game_commits[1]), 4u);
    // A well-formed commit that no repository has gives no level, and not an error to handle.
    EXPECT_FALSE(native_mods::native_hooks_api_of_revision(game, std::string(40, 'f')));
    // This commit exists only in the launcher's repository, which has a README and no catalog.
    EXPECT_FALSE(native_mods::revision_hooks(game, launcher_commits[0]));
}

TEST(HooksApiSource, OnlyTheExactLine) {
    // The line must match from its first column to its end, so an indent or a trailing comment
    // spoils it, while a Windows line end and a plus sign do not. 4294967296 is one more than 32
    // bits can hold. The first line with the constant decides: when its value is unreadable, a
    // good one further down is not used.
    const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
        {"pub(crate) const NATIVE_HOOKS_API: u32 = 7;", 7},
        {"x\r\npub(crate) const NATIVE_HOOKS_API: u32 = +12;\r\n", 12},
        {"pub(crate) const NATIVE_HOOKS_API: u32 = 7; // current", std::nullopt},
        {"pub(crate) const NATIVE_HOOKS_API: u32 = 0x7;", std::nullopt},
        {"    pub(crate) const NATIVE_HOOKS_API: u32 = 7;", std::nullopt},
        {"pub(crate) const NATIVE_HOOKS_API: u32 = 4294967296;", std::nullopt},
        {"pub(crate) const NATIVE_HOOKS_API: u32 = x;\npub(crate) const NATIVE_HOOKS_API: u32 = 7;", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, level] : cases) EXPECT_EQ(native_mods::hooks_api_in_source(text), level) << text;
    EXPECT_FALSE(native_mods::hooks_in_catalog(R"({"hooks":{"name":"tick","version":1}})"));
    // One bad hook point discards the whole catalog, including the good one in front of it. The
    // versions lie just below and just above the 32-bit range, and the last entry has no name.
    for (const std::string bad : {R"({"name":"a","version":-1})", R"({"name":"a","version":4294967296})", R"({"version":1})"})
        EXPECT_FALSE(native_mods::hooks_in_catalog(R"({"hooks":[{"name":"ok","version":1},)" + bad + "]}")) << bad;
}

TEST_F(GameRepositories, CommitDatesAreAskedOnceAndKept) {
    const auto& game = *context;
    // Dates are kept under repository and commit together, so equal commits of two repositories
    // stay apart.
    const std::string key = game_repo + "@" + game_commits[1];
    EXPECT_EQ(native_mods::commit_date(game, game_repo, game_commits[1]).value(), "2026-02-01T10:00:00Z");
    EXPECT_EQ(native_mods::commit_date(game, game_repo, game_commits[1]).value(), "2026-02-01T10:00:00Z");
    // Two calls but one request: the second date was read from commit-dates.json.
    EXPECT_EQ(asked("/repos/" + game_repo + "/commits/" + game_commits[1]), 1u);
    EXPECT_EQ(support::read_file(dir / "native/commit-dates.json"),
              "{\n  \"" + key + "\": \"2026-02-01T10:00:00Z\"\n}");
    // A cached value that is not a text is asked again and replaced in place.
    std::ofstream(dir / "native/commit-dates.json") << R"({"other@x": "d", ")" + key + R"(": 5})";
    // The cache in the launcher's home is emptied as well, so that an answer kept there cannot
    // stand in for the new request.
    fs::remove_all(dir / "home/cache");
    EXPECT_EQ(native_mods::commit_date(game, game_repo, game_commits[1]).value(), "2026-02-01T10:00:00Z");
    // The entry of the other key must survive the rewrite.
    EXPECT_EQ(support::read_file(dir / "native/commit-dates.json"),
              "{\n  \"other@x\": \"d\",\n  \"" + key + "\": \"2026-02-01T10:00:00Z\"\n}");
    const std::string none(40, 'e');
    auto unknown = native_mods::commit_date(game, game_repo, none);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().message().find(none) != std::string::npos) << unknown.error().message();
}

TEST_F(GameRepositories, TheSourceAtARevisionIsKeptWithItsMarker) {
    const auto& game = *context;
    const std::string revision = game_commits[1];
    auto source = native_mods::game_source_at_revision(game, revision);
    ASSERT_TRUE(source) << source.error().message();
    EXPECT_EQ(*source, dir / "native/source" / revision);
    EXPECT_EQ(support::read_file(*source / ".torvane-revision"), revision);
    EXPECT_EQ(support::read_file(*source / "src/main.rs"), "fn main() {}\n");
    // The launcher's repository is asked as well, but it does not have this commit, so the archive
    // comes from the game's.
    EXPECT_EQ(asked("/" + launcher_repo + "/tar.gz/" + revision), 1u);
    EXPECT_EQ(asked("/" + game_repo + "/tar.gz/" + revision), 1u);
    // The unpacking goes on in a hidden folder beside the final one, so a folder under the plain
    // commit name is never half filled.
    EXPECT_FALSE(fs::exists(dir / "native/source" / ("." + revision + ".partial")));
    // The marker matches, so the folder is used as it is and the count stays at one.
    ASSERT_TRUE(native_mods::game_source_at_revision(game, revision));
    EXPECT_EQ(asked("/" + game_repo + "/tar.gz/" + revision), 1u);

    // Without its marker the folder is not trusted and is fetched whole again.
    fs::remove(*source / ".torvane-revision");
    // This file would survive if the archive were merely unpacked over the old folder.
    std::ofstream(*source / "stray.txt") << "left";
    ASSERT_TRUE(native_mods::game_source_at_revision(game, revision));
    EXPECT_FALSE(fs::exists(*source / "stray.txt"));
    EXPECT_EQ(support::read_file(*source / ".torvane-revision"), revision);

    const std::string unknown(40, 'd');
    auto missing = native_mods::game_source_at_revision(game, unknown);
    ASSERT_FALSE(missing);
    // A failed fetch leaves neither the final folder nor the partial one, so a later call starts
    // from nothing.
    EXPECT_FALSE(fs::exists(dir / "native/source" / unknown));
    EXPECT_FALSE(fs::exists(dir / "native/source" / ("." + unknown + ".partial")));
    // With 39 digits the revision is refused for its form, and the message repeats it in full.
    auto short_one = native_mods::game_source_at_revision(game, revision.substr(1));
    ASSERT_FALSE(short_one);
    EXPECT_EQ(short_one.error().message(), revision.substr(1) + " is not a Torvane commit (40 hex digits).");
}

TEST_F(GameRepositories, ACutArchiveLeavesNoSource) {
    const std::string revision = game_commits[0];
    // The archive has one top folder, t, which does not appear in the finished source path.
    auto whole = support::git_archive(dir / "game.git", revision, "t/");
    ASSERT_TRUE(whole);
    // Only the first half of the body is sent, so the stream ends inside the archive.
    github.http().route("GET", "/" + game_repo + "/tar.gz/" + revision,
                        support::Reply{.body = *whole, .cut_after = whole->size() / 2});
    auto cut = native_mods::game_source_at_revision(*context, revision);
    ASSERT_FALSE(cut);
    const auto& text = cut.error().message();
    // Either the download or the unpacker may be the first to notice the cut, so both messages are
    // accepted.
    EXPECT_TRUE(text.starts_with("Download interrupted: ") || text.starts_with("Could not unpack the source: ")) << text;
    EXPECT_FALSE(fs::exists(dir / "native/source" / revision));
    EXPECT_FALSE(fs::exists(dir / "native/source" / ("." + revision + ".partial")));

    // A run killed mid-download leaves its half; the next one starts afresh and succeeds.
    const auto partial = dir / "native/source" / ("." + revision + ".partial");
    // Laid out as the archive would unpack, with a file that breaks off and one that the archive
    // does not have.
    fs::create_directories(partial / "t/src");
    std::ofstream(partial / "t/src/main.rs") << "fn ma";
    std::ofstream(partial / "t/stray.txt") << "half";
    // A second route for the same path takes the place of the cut one.
    github.http().route("GET", "/" + game_repo + "/tar.gz/" + revision, support::Reply{.body = *whole});
    auto again = native_mods::game_source_at_revision(*context, revision);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(support::read_file(*again / ".torvane-revision"), revision);
    EXPECT_FALSE(fs::exists(*again / "stray.txt"));
    EXPECT_FALSE(fs::exists(partial));
}

TEST(BaseRevision, NightlyBasesKeepTheirCommit) {
    // Seven digits and 33 zeros make a full commit of 40. The nightly tag is compared by those
    // seven: abc1234 agrees, abc1235 does not. A known base commit, the third argument, goes
    // before the tag, so abc1235 raises no complaint when that commit equals the build's.
    const std::string torvane = "abc1234" + std::string(33, '0');
    EXPECT_FALSE(native_mods::base_revision_mismatch("nightly-2026-10-01-abc1234", torvane, std::nullopt));
    EXPECT_TRUE(native_mods::base_revision_mismatch("nightly-2026-10-01-abc1235", torvane, std::nullopt));
    EXPECT_FALSE(native_mods::base_revision_mismatch("nightly-2026-10-01-abc1235", torvane, torvane));
    EXPECT_FALSE(native_mods::base_revision_mismatch("v1.2.3", torvane, std::nullopt));
    // "nightly-" and the date fill 18 bytes and a dash follows, so a commit would start at byte
    // 19. This tag ends before that and there is nothing to compare.
    EXPECT_FALSE(native_mods::base_revision_mismatch("nightly-2026-10-01", torvane, std::nullopt));
    // Byte 19 inside a character: no commit part to compare.
    EXPECT_FALSE(native_mods::base_revision_mismatch("nightly-2026-10-01\u20acabc", torvane, std::nullopt));
}

// Lookups answered from tables, counting the dates asked.
struct Answers {
    std::map<std::string, std::string> tags, dates;
    std::map<std::string, std::uint32_t> levels;
    std::map<std::string, std::vector<HookPoint>> points;
    std::map<std::string, int> dates_asked;
    int points_asked = 0;

    // The functions capture this, so the tables must outlive them and stay in place. They read the
    // tables at each call, which lets a test change an answer after the lookups were made.
    native_mods::RevisionLookups lookups() {
        native_mods::RevisionLookups l;
        l.tag_commit = [this](std::string_view tag) -> base::Result<std::string> {
            if (auto it = tags.find(std::string(tag)); it != tags.end()) return it->second;
            return base::fail("no tag " + std::string(tag));
        };
        l.commit_date = [this](std::string_view c) -> base::Result<std::string> {
            // Counted before the search, so a commit without a date counts as asked too.
            ++dates_asked[std::string(c)];
            if (auto it = dates.find(std::string(c)); it != dates.end()) return it->second;
            return base::fail("GitHub doesn't know torvane-rust/torvane commit " + std::string(c) + ".");
        };
        l.hooks_api_at = [this](std::string_view r) -> std::optional<std::uint32_t> {
            if (auto it = levels.find(std::string(r)); it != levels.end()) return it->second;
            return std::nullopt;
        };
        l.hook_points_at = [this](std::string_view r) -> std::optional<std::vector<HookPoint>> {
            // Counted to show that hook points are fetched only when a mod names some.
            ++points_asked;
            if (auto it = points.find(std::string(r)); it != points.end()) return it->second;
            return std::nullopt;
        };
        return l;
    }
};

// Everything else keeps its default, so such a mod has a pin at most, and no hook level.
NativeModInput pinned(std::string id, std::optional<std::string> revision) {
    NativeModInput mod;
    mod.id = std::move(id);
    mod.pinned_revision = std::move(revision);
    return mod;
}

TEST(GameRevisionChoice, PinsDecideAndTheLaterCommitWins) {
    // Commit a is dated a month after b, so it wins although b comes first in the list.
    const std::string a(40, 'a'), b(40, 'b'), base_commit(40, 'c');
    Answers answers;
    answers.dates = {{a, "2026-03-01T00:00:00Z"}, {b, "2026-02-01T00:00:00Z"}};
    answers.tags = {{"v1.0.0", base_commit}};
    const auto lookups = answers.lookups();
    const native_mods::BaseVersion base{"v1.0.0", std::nullopt, false};

    const std::vector<NativeModInput> three = {pinned("x", b), pinned("y", a), pinned("z", a), pinned("w", std::nullopt)};
    auto chosen = native_mods::choose_native_game_revision(three, base, lookups).value();
    EXPECT_EQ(chosen.revision, a);
    // Only the mods pinned to the winning commit are named, in list order; x lost and w has no
    // pin.
    EXPECT_EQ(chosen.pinned_by, (std::vector<std::string>{"y", "z"}));
    // Commit a is pinned twice but its date is asked once: dates are looked up for each distinct
    // pin.
    EXPECT_EQ(answers.dates_asked, (std::map<std::string, int>{{a, 1}, {b, 1}}));

    const std::vector<NativeModInput> same = {pinned("x", b), pinned("y", b)};
    EXPECT_EQ(native_mods::choose_native_game_revision(same, base, lookups).value().pinned_by.size(), 2u);
    // With a single distinct pin there is nothing to compare, so no date is asked and the count
    // stays at one.
    EXPECT_EQ(answers.dates_asked[b], 1);
    // Without any pin the base tag's commit is used.
    EXPECT_EQ(native_mods::choose_native_game_revision({}, base, lookups).value().revision, base_commit);
    // The last member of the base, set to true, holds the build on the base commit whatever the
    // mods pin.
    auto staying = native_mods::choose_native_game_revision(three, {"v1.0.0", std::nullopt, true}, lookups).value();
    EXPECT_EQ(staying.revision, base_commit);
    EXPECT_TRUE(staying.pinned_by.empty());

    const std::string short_one(39, 'a');
    const std::vector<NativeModInput> bad = {pinned("x", short_one)};
    EXPECT_EQ(native_mods::choose_native_game_revision(bad, base, lookups).error().message(),
              short_one + " is not a Torvane commit (40 hex digits).");
    const std::string unknown(40, 'd');
    // Two different pins and one date missing: the choice fails with the reason, as it cannot tell
    // which is newer.
    const std::vector<NativeModInput> undated = {pinned("x", a), pinned("y", unknown)};
    EXPECT_EQ(native_mods::choose_native_game_revision(undated, base, lookups).error().message(),
              "Can't tell which of the mods' Torvane revisions is newest: GitHub doesn't know torvane-rust/torvane "
              "commit " + unknown + ".");
}

TEST(GameRevisionChoice, ApiModsMoveTheBuildToARevisionTheyFit) {
    // The mod needs level 4. The given revision has 3, the pin 4 and the base commit 5, so the pin
    // and the base would both do.
    const std::string given(40, '1'), pin(40, '2'), base_commit(40, '3');
    Answers answers;
    answers.tags = {{"v1", base_commit}};
    answers.levels = {{given, 3}, {pin, 4}, {base_commit, 5}};
    answers.points = {{pin, {{"tick", 2}}}, {base_commit, {{"tick", 1}}}};
    const auto lookups = answers.lookups();
    NativeModInput fancy = pinned("fancy", pin);
    fancy.hooks_api = 4;
    // With true the mod's own pin is tried and found ahead of the base; with false it is passed
    // over and the base commit is taken.
    EXPECT_EQ(native_mods::fit_native_mods_to_revision(std::span(&fancy, 1), given, true, "v1", lookups).value(), pin);
    // The mod names no hooks yet, so its level alone decides and no catalog is fetched.
    EXPECT_EQ(answers.points_asked, 0);
    EXPECT_EQ(native_mods::fit_native_mods_to_revision(std::span(&fancy, 1), given, false, "v1", lookups).value(),
              base_commit);

    // Now the mod also needs tick at version 2. With the base tag unknown and the pin lowered to
    // level 3, none of the revisions is left to move to.
    fancy.hooks = {native_mods::NativeHook{"tick", true, "t", 2, {}, {}, {}, 0, false}};
    answers.tags = {};
    answers.levels[pin] = 3;
    auto unfit = native_mods::fit_native_mods_to_revision(std::span(&fancy, 1), given, true, "v1", lookups);
    ASSERT_FALSE(unfit);
    // The message names the given revision by its first seven digits, and each mod with the level
    // it needs.
    EXPECT_EQ(unfit.error().message(),
              "Torvane 1111111 doesn't have the native hook points these mods use: fancy (hook points v4). Update "
              "Torvane or the mods.");
    EXPECT_GT(answers.points_asked, 0);

    // An API mod's own pin leaves the choice to the API mods; another mod's pin takes it from them.
    NativeModInput plain = pinned("plain", pin);
    // A mod with neither a pin nor a level has no say, so its presence changes nothing.
    NativeModInput unpinned = plain;
    unpinned.pinned_revision.reset();
    const struct {
        std::vector<NativeModInput> mods;
        bool may_follow;
    } follows[] = {{{fancy}, true}, {{fancy, unpinned}, true}, {{fancy, plain}, false}, {{}, true}};
    for (const auto& c : follows) EXPECT_EQ(native_mods::api_mods_may_follow(c.mods), c.may_follow) << c.mods.size();

    using Facts = native_mods::RevisionFacts;
    // What is not known counts as not fitting: first the level, then the hook points. Next, tick
    // at version 1 is too old for the needed 2, even at level 9. The last case meets both needs
    // exactly, and the order of the points does not matter.
    EXPECT_FALSE(native_mods::native_mod_fits(fancy, Facts{std::nullopt, std::nullopt}));
    EXPECT_FALSE(native_mods::native_mod_fits(fancy, Facts{9, std::nullopt}));
    EXPECT_FALSE(native_mods::native_mod_fits(fancy, Facts{9, std::vector<HookPoint>{{"tick", 1}}}));
    EXPECT_TRUE(native_mods::native_mod_fits(fancy, Facts{4, std::vector<HookPoint>{{"draw", 1}, {"tick", 2}}}));
}

TEST(ForeignPins, ModsWithoutALevelPinnedElsewhere) {
    // Left out of the note because it has a hook level, although its pin differs from the build's
    // commit.
    NativeModInput level = pinned("l", std::string(40, 'b'));
    level.hooks_api = 2;
    // The mod "same" is pinned to the very commit the build uses, so it is not foreign. Commits
    // are cut to seven digits, and the shorter "abc" is shown as it is.
    const std::vector<NativeModInput> mods = {pinned("a", std::string(40, 'a')), level, pinned("same", std::string(40, 'c')),
                                              pinned("b", std::string("abc"))};
    EXPECT_EQ(native_mods::foreign_pins_note(mods, std::string(40, 'c')),
              "a → aaaaaaa, b → abc; the build uses ccccccc");
    // The two in the middle are the ones left out above, so there is no note at all, not an empty
    // one.
    EXPECT_FALSE(native_mods::foreign_pins_note(std::span(mods).subspan(1, 2), std::string(40, 'c')));
}

}  // namespace
