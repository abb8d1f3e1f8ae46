/*
 * Drives the registry client through its fetch, memory cache and disk cache, then the questions,
 * ratings and trust notes that rest on the loaded index. Most tests use RegistryRun, where
 * environment variables pick the index location, endpoint overrides send https addresses to a fake
 * server, and a clock moved by hand ages the copies. A load reuses a copy younger than 600 s;
 * after that it goes to the location again and turns to the disk cache if that fails. Tests
 * therefore move the clock before expecting a change of index or location to show, and count
 * requests to tell a fetch from a reuse.
 */
#include <gtest/gtest.h>

#include "content/registry_client.hpp"
#include "content/registry_trust.hpp"
#include "platform/files.hpp"
#include "support/fake_registry.hpp"
#include "support/overrides.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using registry_fixture::index;
using registry_fixture::project;

// A registry client over a fake registry at https://registry.test/, on a clock the test moves.
struct RegistryRun {
    // Declaration order matters here: env is built from home and the address of fake, and registry
    // takes a pointer to session, so those have to be constructed before it and destroyed after
    // it.
    support::TempDir home;
    support::FakeRegistry fake;
    support::ScopedEnv env;
    http_agent::Session session;
    // The registry reads this field through the lambda given in the constructor, so adding to it
    // ages the copies without any waiting.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    content::Registry registry;

    // The lambda captures this. A copied or moved RegistryRun would leave its registry reading the
    // clock of the old object, so it is used where it was made.
    RegistryRun()
        : env{{"TORVANE_MOD_INDEX", "https://registry.test/index.json"},
              {"TORVANE_MOD_RATINGS", std::nullopt},
              {"TORVANE_ENDPOINT_OVERRIDES",
               support::write_endpoint_overrides(home.path(), {{"https://registry.test/", fake.http.url("/")},
                                                              {"https://torvane.net/", fake.http.url("/")}})
                   .string()}},
          registry(content::RegistryContext{&session, home / "game", {}, [this] { return now; }}) {}

    // Folds a load into one string for comparing: each id is followed by a space, so a single
    // project "one" gives "one ", and a failure gives "error: " and its message. Every call is a
    // real load_index and may fetch.
    std::string project_names() {
        auto loaded = registry.load_index();
        if (!loaded) return "error: " + loaded.error().message();
        std::string names;
        for (const auto& p : (*loaded)->projects) names += p.id + " ";
        return names;
    }
};

TEST(RegistryClient, LocationRule) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "https://torvane.net/mods/index.json"},
        {"", "https://torvane.net/mods/index.json"},
        {" /x/index.json", " /x/index.json"},
    };
    // Unset and empty both give the default address, while any other value is taken as it stands,
    // even with a leading space.
    for (const auto& [value, want] : cases) {
        support::ScopedEnv env{{"TORVANE_MOD_INDEX", value}};
        EXPECT_EQ(content::registry_index_location(), want);
    }
    EXPECT_TRUE(content::is_remote_location("https://a/index.json"));
    // The test for a remote location is case-sensitive and accepts https alone; plain http counts
    // as local too.
    for (auto local : {"HTTPS://a/index.json", "http://a/index.json", "file:///a/index.json", "/a/index.json"})
        EXPECT_FALSE(content::is_remote_location(local)) << local;
}

TEST(RegistryClient, FetchesSharesForTenMinutesAndFallsBackToTheDiskCache) {
    RegistryRun run;
    // Down and no cache: the reach failure, and nothing stored.
    {
        // The dead address gets a folder of its own, so the overrides written by the constructor
        // are still there when this block ends and the variable goes back to them.
        fs::create_directories(run.home / "dead");
        support::ScopedEnv dead{
            {"TORVANE_ENDPOINT_OVERRIDES",
             support::write_endpoint_overrides(run.home / "dead", {{"https://registry.test/", "http://127.0.0.1:1/"}})
                 .string()}};
        // The streamed call runs only if the expectation fails, so a passing run loads once here.
        EXPECT_TRUE(run.project_names().starts_with("error: The mod registry can't be reached: "))
            << run.project_names();
        EXPECT_EQ(run.registry.cached_index(), nullptr);
    }
    run.fake.fail_with(404);
    // A server that answers with an error gets another message than one that can't be reached.
    // This failure isn't held for ten minutes either: the next load fetches although the clock
    // hasn't moved.
    EXPECT_EQ(run.project_names(), "error: The mod registry answered 404.");
    run.fake.fail_with(0);

    run.fake.set_index(registry_fixture::index_text(index({project("one", "mod")})));
    EXPECT_EQ(run.project_names(), "one ");
    // The two requests are the 404 and the good answer; the attempt on the dead address didn't
    // come to this server.
    EXPECT_EQ(run.fake.http.count("/index.json"), 2u);
    EXPECT_TRUE(fs::exists(run.registry.disk_cache()));

    run.fake.set_index(registry_fixture::index_text(index({project("two", "mod")})));
    run.now += 599s + 900ms;
    EXPECT_EQ(run.project_names(), "one ") << "a copy 599.9 s old is reused";
    EXPECT_EQ(run.fake.http.count("/index.json"), 2u);
    // 599.9 s and 0.1 s make exactly 600 s, so the limit itself already counts as stale.
    run.now += 100ms;
    EXPECT_EQ(run.project_names(), "two ") << "at 600 s it is fetched again";

    // A schema the launcher can't read never replaces the cache, which stands in.
    auto newer = index({project("three", "mod")});
    // The index is well formed but for its schema number, so the fall back to "two" comes from the
    // schema and not from a parse failure.
    newer.schema = 2;
    run.fake.set_index(registry_fixture::index_text(newer));
    run.now += 600s;
    EXPECT_EQ(run.project_names(), "two ");
    EXPECT_NE(registry_fixture::read_file(run.registry.disk_cache()).find("\"two\""), std::string::npos);
    // That copy counts as fresh: no fetch for the next ten minutes.
    run.now += 10s;
    // The count is taken after the refused fetch, so the comparison below sees just the requests
    // made by the next load.
    const auto fetches = run.fake.http.count("/index.json");
    EXPECT_EQ(run.project_names(), "two ");
    EXPECT_EQ(run.fake.http.count("/index.json"), fetches);
    // The old copy is still handed out by the quick lookup, whatever its age.
    run.now += 3600s;
    // cached_index looks at neither the clock nor the server; it hands out a pointer, null until a
    // load has succeeded, as the check at the start of the test shows.
    ASSERT_NE(run.registry.cached_index(), nullptr);
    EXPECT_EQ(run.registry.cached_index()->projects[0].id, "two");
}

TEST(RegistryClient, ALocalIndexIsCachedAndAnUnreadableOneFallsBack) {
    RegistryRun run;
    auto file = run.home / "index.json";
    registry_fixture::write_file(file, registry_fixture::index_text(index({project("local", "resourcepack")})));
    run.env.set("TORVANE_MOD_INDEX", file.string());
    EXPECT_EQ(run.project_names(), "local ");
    // The disk cache holds the same bytes as the source file, not a rewritten form of the index.
    EXPECT_EQ(registry_fixture::read_file(run.registry.disk_cache()), registry_fixture::read_file(file));

    // A capitalised scheme is a path: it fails as a file, and the cache answers.
    run.env.set("TORVANE_MOD_INDEX", "HTTPS://registry.test/index.json");
    // Without this step the copy in memory would still be fresh and the new location would not be
    // tried at all.
    run.now += 600s;
    EXPECT_EQ(run.project_names(), "local ");
    fs::remove(run.registry.disk_cache());
    run.now += 600s;
    EXPECT_EQ(run.project_names(),
              "error: HTTPS://registry.test/index.json: No such file or directory (os error 2)");
}

// A local file is kept ten minutes as a download is, changed or not, and so
// is the disk cache's copy that stood in for it.
TEST(RegistryClient, ALocalIndexIsKeptForTenMinutesAsARemoteOne) {
    RegistryRun run;
    auto file = run.home / "index.json";
    // Replaces the index file with one that holds a single mod of the given id, so the id returned
    // by project_names tells which writing of the file was read.
    auto put = [&](std::string_view id) { registry_fixture::write_file(file, registry_fixture::index_text(index({project(std::string(id), "mod")}))); };
    put("first");
    run.env.set("TORVANE_MOD_INDEX", file.string());
    EXPECT_EQ(run.project_names(), "first ");
    put("second");
    run.now += 599s + 900ms;
    EXPECT_EQ(run.project_names(), "first ") << "a changed file waits out the ten minutes";
    run.now += 100ms;
    EXPECT_EQ(run.project_names(), "second ");

    fs::remove(file);
    run.now += 600s;
    EXPECT_EQ(run.project_names(), "second ") << "the disk cache stands in";
    put("third");
    run.now += 599s;
    EXPECT_EQ(run.project_names(), "second ") << "the stand-in is fresh for ten minutes";
    run.now += 1s;
    EXPECT_EQ(run.project_names(), "third ");
}

TEST(RegistryClient, OverTls) {
    support::TempDir certs;
    // The certificate is issued for registry.test, the host in the index address, although the
    // override sends the connection to the fake server's own address. SSL_CERT_FILE makes the
    // client accept it.
    auto certificate = support::TestCertificate::make(certs.path(), {"registry.test"});
    support::FakeRegistry fake(certificate);
    support::ScopedEnv env{{"SSL_CERT_FILE", certificate.certificate.string()},
                           {"TORVANE_MOD_INDEX", "https://registry.test/index.json"},
                           {"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(certs.path(), {{"https://registry.test/", fake.http.url("/")}})
                                .string()}};
    fake.set_index(registry_fixture::index_text(index({project("secure", "mod")})));
    http_agent::Session session;
    // No clock is given here, as a single load doesn't depend on the age of a copy.
    content::Registry registry({&session, certs / "game", {}});
    auto loaded = registry.load_index();
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ((*loaded)->projects[0].id, "secure");
}

TEST(RegistryClient, QuickQuestionsNeverLoad) {
    RegistryRun run;
    // Before a load there is no index to ask, and the answer is false instead of a fetch.
    EXPECT_FALSE(run.registry.is_cached_native_mod("native"));
    auto native = project("native", "native-mod");
    auto ours = project("ours", "mod");
    // A project counts as first-party when Torvane is its one author and its source is a
    // repository below github.com/torvane/. Each of the next two copies breaks one half: "two"
    // adds a second author, and "outside" names the organisation with no repository after it.
    ours.authors = {"Torvane"};
    ours.source = "https://github.com/torvane/ours";
    auto two = ours;
    two.id = "two";
    two.authors = {"Torvane", "someone"};
    auto outside = ours;
    outside.id = "outside";
    outside.source = "https://github.com/torvane";
    run.fake.set_index(registry_fixture::index_text(index({native, ours, two, outside})));
    // The server already offers the index, yet the answer stays false and the request count 0,
    // because these lookups don't start a load. The same question gives true after load_index.
    EXPECT_FALSE(run.registry.is_first_party_project("ours"));
    EXPECT_EQ(run.fake.http.count("/index.json"), 0u);
    ASSERT_TRUE(run.registry.load_index());
    EXPECT_TRUE(run.registry.is_cached_native_mod("native"));
    EXPECT_FALSE(run.registry.is_cached_native_mod("ours"));
    EXPECT_TRUE(run.registry.is_first_party_project("ours"));
    EXPECT_FALSE(run.registry.is_first_party_project("two"));
    EXPECT_FALSE(run.registry.is_first_party_project("outside"));
    EXPECT_FALSE(run.registry.is_first_party_project("missing"));
    EXPECT_EQ(content::registry_login_link("ours"), "https://torvane.net/api/mods/auth/login?back=/mods/ours");
}

TEST(RegistryRatings, AcceptedMembersAndTheSlot) {
    // Two names survive. "high" is above 5, "none" has no votes, "float" writes its count as 3.0
    // and not as an integer, "Caps" has a capital and "da-sh" a hyphen. A bad member is dropped
    // without spoiling the others.
    const auto table = content::parse_ratings(R"({"projects":{
        "good":{"average":4.5,"count":10}, "whole":{"average":5,"count":1},
        "high":{"average":5.5,"count":3}, "none":{"average":3,"count":0}, "float":{"average":3,"count":3.0},
        "Caps":{"average":3,"count":3}, "da-sh":{"average":3,"count":3}, "good":{"average":2,"count":2}}})");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("good"), (content::Rating{2, 2.0f})) << "a later member replaces an earlier one";
    EXPECT_EQ(table.at("whole"), (content::Rating{1, 5.0f}));
    EXPECT_TRUE(content::parse_ratings("not json").empty());

    RegistryRun run;
    using Kind = content::RatingLookup::Kind;
    // NoRatings means there is no table to look in; NotRated means a table was loaded and lacks
    // this project. An answer that isn't JSON counts as an empty table, so it moves the state from
    // the first to the second.
    EXPECT_EQ(run.registry.rating("good").kind, Kind::NoRatings);
    run.fake.set_ratings("not json");
    run.registry.refresh_ratings();
    EXPECT_EQ(run.registry.rating("good").kind, Kind::NotRated);
    run.fake.set_ratings(R"({"projects":{"good":{"average":4,"count":7}}})");
    run.now += 599s;
    run.registry.refresh_ratings();
    // Even the unreadable answer holds its place for 600 s, so the better one set meanwhile isn't
    // fetched at 599 s.
    EXPECT_EQ(run.fake.http.count("/api/mods/ratings"), 1u);
    run.now += 1s;
    run.registry.refresh_ratings();
    EXPECT_EQ(run.registry.rating("good"), (content::RatingLookup{Kind::Rated, {7, 4.0f}}));
    run.fake.fail_with(500);
    run.now += 600s;
    run.registry.refresh_ratings();
    // The earlier rating of 4 is dropped when the server fails; unlike the index, ratings have no
    // older copy standing in.
    EXPECT_EQ(run.registry.rating("good").kind, Kind::NoRatings) << "a failed load shows no ratings";

    // A local index without the variable has no ratings at all.
    RegistryRun local;
    local.env.set("TORVANE_MOD_INDEX", (local.home / "index.json").string());
    local.registry.refresh_ratings();
    EXPECT_EQ(local.fake.http.count("/api/mods/ratings"), 0u);
}

TEST(RegistryTrust, NotesInOrder) {
    RegistryRun run;
    auto ours = project("tools", "mod");
    ours.authors = {"Torvane"};
    ours.source = "https://github.com/torvane/tools";
    ours.versions[0].capabilities = {torvane_mods::Capability::Registries, torvane_mods::Capability::Chat};
    // Naming Torvane as author isn't enough: the source is left as project() set it, and the first
    // note expected below says not endorsed.
    auto quiet = project("quiet", "mod");
    quiet.authors = {"Torvane"};
    registry_fixture::Signer signer(run.home.path());
    registry_fixture::write_file(run.home / "quiet.tvmod", "x");
    quiet.key = signer.public_key;
    quiet.versions[0].file.signature = signer.sign(run.home / "quiet.tvmod");
    auto native = project("native", "native-mod");
    native.authors = {"ann", "bo"};
    // The api value has parts split by slashes. The middle one is the pinned build, and the note
    // shows its first seven characters: 0123456789abcdef becomes 0123456.
    native.versions[0].api = "0.2/0123456789abcdef/x";
    auto unpinned = native;
    unpinned.id = "unpinned";
    // With no build part the note ends after "Torvane ", with nothing in place of the build.
    unpinned.versions[0].api = "0.2";
    auto old = native;
    old.id = "old";
    // A version for another game loses the "Built by the launcher" note altogether.
    old.versions[0].game = "1.21";
    auto pack = project("pack", "resourcepack");
    auto blank = project("blank", "resourcepack");
    // Empty author names are skipped, so the note names "bo" alone, with no stray comma.
    blank.authors = {"", "bo"};
    run.fake.set_index(registry_fixture::index_text(index({ours, quiet, native, unpinned, old, pack, blank})));
    const std::string native_note =
        "Native code: it is compiled into the game and runs with full access to your computer. Its source was "
        "reviewed before it was listed";
    const std::string not_ours =
        "Made by {}. Not made or endorsed by the Torvane project (https://torvane.net/mods/policy)";
    // fmt checks literal formats at compile time; not_ours is a std::string, so it has to go
    // through fmt::runtime.
    auto made_by = [&](std::string who) { return fmt::format(fmt::runtime(not_ours), who); };
    using Texts = std::vector<std::string>;
    const std::pair<std::string, Texts> cases[] = {
        {"tools",
         {"Made by Torvane", "Unsigned: the launcher checks its checksum only",
          "May add blocks, items, mob effects and entity types to your worlds", "May show you chat messages"}},
        {"quiet",
         {made_by("Torvane"), "Signed by its author: the launcher checks the signature",
          "Asks for nothing beyond its own log"}},
        {"native",
         {made_by("ann, bo"), "Unsigned: the launcher checks its checksum only", native_note,
          "Built by the launcher on Torvane 0123456"}},
        {"unpinned",
         {made_by("ann, bo"), "Unsigned: the launcher checks its checksum only", native_note,
          "Built by the launcher on Torvane "}},
        {"old", {made_by("ann, bo"), "Unsigned: the launcher checks its checksum only", native_note}},
        // No author to name: only the endorsement sentence, never "Made by ."
        {"pack",
         {"Not made or endorsed by the Torvane project (https://torvane.net/mods/policy)",
          "Unsigned: the launcher checks its checksum only"}},
        {"blank", {made_by("bo"), "Unsigned: the launcher checks its checksum only"}},
        {"missing", {}},
    };
    ASSERT_TRUE(run.registry.load_index()) << run.project_names();
    for (const auto& [id, want] : cases) EXPECT_EQ(content::registry_trust_notes(run.registry, id), want) << id;

    // A caller can pass a build and a function that words how the mod fits it. Its text comes last
    // in the notes, and it gets the pinned build in full, not cut to seven characters.
    auto fit = [](std::string_view build, std::string_view id, auto, std::string_view pinned, const auto&) {
        return std::optional<std::string>(fmt::format("{} on {} wants {}", id, build, pinned));
    };
    EXPECT_EQ(content::registry_trust_notes(run.registry, "native", "1.2", fit).back(),
              "native on 1.2 wants 0123456789abcdef");
}

}  // namespace
