// Signing in to the cosmetics service, the wardrobe's load, and its saved file.
#include <gtest/gtest.h>

#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/scoped.hpp"
#include "support/wardrobe_fixtures.hpp"
#include "wardrobe/service.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::Reply;
using support::json_reply;
using wardrobe::Change;
using wardrobe::WardrobeError;

// A view rather than a string, so places that need an owning string or join it to a suffix convert
// it first.
constexpr std::string_view alex = "0123456789abcdef0123456789abcdef";
const wardrobe::PlayerAccount player{std::string(alex), "Alex"};

// The setup for the sign-in tests. As members are built in declaration order, the certificate
// precedes the fake, the fake precedes the environment that names it, and `service` reads its
// address after that. `slot` and `saved` outlive a single call to `open()`, so opening twice
// behaves like one running launcher.
struct SignInRun {
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};
    support::ScopedEnv proxies = support::no_proxy_environment();
    support::ScopedEnv env{{"SSL_CERT_FILE", certificate.certificate.string()},
                           {"TORVANE_COSMETICS_API", fake.base()},
                           {"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};
    http_agent::Session http;
    wardrobe::Service service{http, wardrobe::cosmetics_base_address()};
    // The server ids Mojang saw joined; the fake confirms only those.
    std::vector<std::string> joined;
    // When set, the join fails with this text and records no server id.
    std::optional<std::string> join_failure;
    // Captures `this`, as does the fake's join check below, so a run has to stay where it was
    // built.
    wardrobe::JoinSessionServer join = [this](std::string_view server_id) -> base::Result<void> {
        if (join_failure) return base::fail(*join_failure);
        joined.emplace_back(server_id);
        return {};
    };
    wardrobe::SessionHandle slot;
    wardrobe::Saved saved;

    SignInRun() {
        fake.add_item("hat", "h1", "head", "Red Hat");
        fake.add_item("dusk", "d1", "theme", "Dusk", true);
        // The hat is already worn, so a test can tell a fetched wardrobe from an empty one.
        fake.add_player(std::string(alex), {"Alex", {"hat"}, {{"head", "hat"}}, true, false});
        // Ties the two halves together: a finish passes only for a server id that went through
        // `join` before.
        fake.set_join_check([this](std::string_view id) { return std::ranges::find(joined, id) != joined.end(); });
    }

    // Turns the outcome into one text, so that a failing check prints the error's kind and
    // message.
    std::string open() {
        auto opened = wardrobe::open_wardrobe_session(service, player, slot, saved, join);
        return opened ? "ok" : wardrobe::error_details(opened.error());
    }
    // Counts finish requests, including refused ones. A sign-in that stops at the start or the
    // join isn't counted.
    std::size_t sign_ins() const { return fake.requests("/v1/auth/finish").size(); }
};

TEST(WardrobeSignIn, StartJoinFinishThenMeAndTheSessionIsReused) {
    SignInRun run;
    ASSERT_EQ(run.open(), "ok");
    // The whole traffic of a first opening: nothing repeated and nothing extra.
    EXPECT_EQ(run.fake.sequence(),
              (std::vector<std::string>{"POST /v1/auth/start", "POST /v1/auth/finish", "GET /v1/me"}));
    EXPECT_EQ(run.fake.requests("/v1/auth/start").at(0).body, "{}");
    ASSERT_EQ(run.joined.size(), 1u);
    // The server id has to be the one that was joined, since the service uses it to ask Mojang who
    // joined.
    EXPECT_EQ(run.fake.requests("/v1/auth/finish").at(0).body,
              R"({"server_id":")" + run.joined[0] + R"(","name":"Alex"})");
    ASSERT_TRUE(run.slot);
    EXPECT_EQ(run.slot->uuid, alex);
    EXPECT_EQ(run.fake.requests("/v1/me").at(0).header("Authorization"), "Bearer " + run.slot->session);
    ASSERT_TRUE(run.saved.me.has_value());
    EXPECT_EQ(run.saved.me->equipped.at("head"), "hat");

    // Opened again: the held session, no sign-in.
    ASSERT_EQ(run.open(), "ok");
    EXPECT_EQ(run.sign_ins(), 1u);

    // Another player's session is not used for Alex.
    auto other = std::make_shared<wardrobe::WardrobeSession>(*run.slot);
    other->uuid = "fedcba9876543210fedcba9876543210";
    run.slot = other;
    ASSERT_EQ(run.open(), "ok");
    // The uuid on the session no longer matches the player, so a second sign-in runs and replaces
    // it.
    EXPECT_EQ(run.sign_ins(), 2u);
    EXPECT_EQ(run.slot->uuid, alex);
}

// A session is treated as over 60 seconds before the service ends it, so a request doesn't set out
// with one about to lapse. 3600 leaves 3540 seconds; 60 or less leaves none, never a negative
// time.
TEST(WardrobeSignIn, LifetimesEndAMinuteEarly) {
    const auto now = std::chrono::steady_clock::now();
    const struct {
        std::uint64_t expires_in;
        std::chrono::seconds left;
    } cases[] = {{3600, 3540s}, {60, 0s}, {30, 0s}, {0, 0s}};
    for (const auto& c : cases) {
        // `now` is passed in, which lets the result be compared exactly instead of within a
        // tolerance.
        auto session = wardrobe::session_from_finish({"t", "u", "n", c.expires_in}, now);
        EXPECT_EQ(session.expires_at - now, c.left) << c.expires_in;
    }
    // The largest count would overflow the clock's range if added to `now`; it is capped at the
    // latest time the clock can hold.
    auto forever = wardrobe::session_from_finish({"t", "u", "n", UINT64_MAX}, now);
    EXPECT_EQ(forever.expires_at, std::chrono::steady_clock::time_point::max());

    // A 30-second session has ended at once: the next opening signs in again.
    SignInRun run;
    run.fake.set_expires_in(30);
    ASSERT_EQ(run.open(), "ok");
    ASSERT_EQ(run.open(), "ok");
    EXPECT_EQ(run.sign_ins(), 2u);
}

TEST(WardrobeSignIn, FailuresEndWithTheirTexts) {
    {
        SignInRun run;
        run.join_failure = "Sign in with a Minecraft account first.";
        // The join's own sentence reaches the player unchanged, behind the error's kind.
        EXPECT_EQ(run.open(), "Account Sign in with a Minecraft account first.");
        EXPECT_EQ(run.sign_ins(), 0u);
        EXPECT_FALSE(run.slot);
    }
    {
        // The join went nowhere Mojang saw: the finish is refused.
        SignInRun run;
        // Replaces the fixture's check, so the join succeeds locally but the fake still refuses
        // the finish.
        run.fake.set_join_check([](std::string_view) { return false; });
        EXPECT_EQ(run.open(), "Account Mojang could not confirm your account. Sign in again and retry.");
    }
    {
        SignInRun run;
        // The status is fine, but 1.5 is no whole number of seconds. An answer that can't be read
        // is reported as a service error with the status it came with, hence "Service 200".
        run.fake.script("POST /v1/auth/finish",
                        {json_reply(200, R"({"session":"t","uuid":"u","name":"Alex","expires_in":1.5})")});
        EXPECT_EQ(run.open(), "Service 200");
        EXPECT_FALSE(run.slot);
    }
    {
        SignInRun run;
        run.fake.script("POST /v1/auth/start", {json_reply(503, "")});
        EXPECT_EQ(run.open(), "Service 503");
        // With no server id from the start there is nothing to join.
        EXPECT_TRUE(run.joined.empty());
    }
}

// Each answer reads as its record: other members skipped, a member given twice,
// a missing one or a lifetime that is no whole count of seconds refused.
TEST(WardrobeSignIn, AnswersReadOnlyAsTheirRecords) {
    {
        SignInRun run;
        run.fake.script("POST /v1/auth/start", {json_reply(200, R"({"server_id":"s1","note":{"a":[1]}})")});
        // The result is ignored on purpose. Only the id passed to the join matters here, with the
        // extra "note" member skipped.
        run.open();
        EXPECT_EQ(run.joined, std::vector<std::string>{"s1"});
    }
    // These answers are read more strictly than the saved file: a list in place of the object is
    // refused as well.
    const struct {
        std::string_view path, body;
    } refused[] = {
        {"POST /v1/auth/start", R"({"server_id":"s1","server_id":"s2"})"},
        {"POST /v1/auth/start", R"(["s1"])"},
        {"POST /v1/auth/finish", R"({"session":"t","uuid":"u","name":"Alex"})"},
        {"POST /v1/auth/finish", R"({"session":"t","uuid":"u","name":"Alex","expires_in":-1})"},
        {"POST /v1/auth/finish", R"({"session":"t","uuid":"u","uuid":"v","name":"Alex","expires_in":60})"},
    };
    for (const auto& c : refused) {
        SignInRun run;
        run.fake.script(std::string(c.path), {json_reply(200, std::string(c.body))});
        EXPECT_EQ(run.open(), "Service 200") << c.body;
        EXPECT_FALSE(run.slot) << c.body;
        // A bad start answer must stop everything before the join. In the finish rows the join has
        // rightly happened already.
        if (c.path.ends_with("start")) {
            EXPECT_TRUE(run.joined.empty()) << c.body;
        }
    }
}

TEST(WardrobeSignIn, ARefusedSessionSignsInOnceMore) {
    SignInRun run;
    ASSERT_EQ(run.open(), "ok");
    const auto first = run.slot->session;
    // Refused once: a fresh sign-in, then the wardrobe.
    run.fake.script("GET /v1/me", {json_reply(401, "")});
    ASSERT_EQ(run.open(), "ok");
    EXPECT_EQ(run.sign_ins(), 2u);
    EXPECT_NE(run.slot->session, first);
    // Refused twice: one fresh sign-in, then the player is told.
    run.fake.script("GET /v1/me", {json_reply(401, ""), json_reply(401, "")});
    EXPECT_EQ(run.open(), "SignedOut");
    EXPECT_EQ(run.sign_ins(), 3u);
    // The refused session is dropped, so the next opening starts with a sign-in.
    EXPECT_FALSE(run.slot);
}

TEST(WardrobeSignIn, QueuedChangesGoBeforeMeIsFetched) {
    SignInRun run;
    // One change of each kind, against a fake where the hat is worn and the player visible.
    run.saved.pending = {Change{Change::Equip{"head", std::nullopt}}, Change{Change::Visible{false}}};
    ASSERT_EQ(run.open(), "ok");
    EXPECT_TRUE(run.saved.pending.empty());
    // `me` was fetched after the changes were sent, so it shows them as the service took them.
    // Fetched first, it would bring the hat back on screen.
    EXPECT_FALSE(run.saved.me->visible);
    EXPECT_FALSE(run.saved.me->equipped.contains("head"));
    EXPECT_EQ(run.fake.sequence().back(), "GET /v1/me");
    EXPECT_FALSE(run.fake.wardrobe(std::string(alex)).visible);
}

// A refresh gets the catalogue, then the models, then the session. The order lets a player see
// items even if signing in fails.
TEST(WardrobeLoad, CatalogueModelsThenSignInAndKeptCatalogueWhenOffline) {
    SignInRun run;
    const auto items = run.home / "wardrobe" / "items";
    wardrobe::Refreshed state;
    auto loaded = wardrobe::refresh_wardrobe(run.service, player, state, items, run.join);
    ASSERT_TRUE(loaded.has_value()) << wardrobe::error_details(loaded.error());
    ASSERT_TRUE(state.saved.catalogue.has_value());
    EXPECT_EQ(state.saved.catalogue->items.size(), 2u);
    EXPECT_EQ(state.models.size(), 1u);  // the theme has no model
    EXPECT_TRUE(state.models.contains("hat"));
    EXPECT_TRUE(state.session);
    EXPECT_EQ(run.fake.sequence().front(), "GET /v1/catalogue");

    // The service gone: the kept catalogue's models from the cache, no sign-in.
    wardrobe::Refreshed offline;
    // Only the saved part is carried over. Models and session begin empty, so a hat found
    // afterwards must have come from the items folder.
    offline.saved = state.saved;
    http_agent::Session http;
    wardrobe::Service gone{http, "https://127.0.0.1:1"};
    auto failed = wardrobe::refresh_wardrobe(gone, player, offline, items, run.join);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), WardrobeError::offline());
    EXPECT_TRUE(offline.models.contains("hat"));
    EXPECT_FALSE(offline.session);
    // Still the one join from the first refresh: without a service, no sign-in is tried.
    EXPECT_EQ(run.joined.size(), 1u);
}

TEST(SavedWardrobe, WrittenWholeUnderItsUuidAndOnlyForAUuid) {
    support::TempDir home;
    const auto folder = wardrobe::wardrobe_folder(home.path());
    EXPECT_EQ(folder, home / "wardrobe");
    wardrobe::Saved saved;
    wardrobe::queue_change(saved, Change{Change::Visible{false}});
    // The uuid becomes a file name, so its form is checked first. Accepted are 32 hex digits, or
    // the same digits with all four dashes, in either case. The refused rows are a path, 31
    // digits, a missing dash, a letter beyond f and an empty text.
    const struct {
        std::string uuid;
        bool kept;
    } cases[] = {
        {std::string(alex), true},
        {"01234567-89ab-cdef-0123-456789ABCDEF", true},
        {"../x", false},
        {"0123456789abcdef0123456789abcde", false},
        {"01234567-89ab-cdef-0123456789abcdef", false},
        {"0123456789abcdef0123456789abcdeg", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        auto written = wardrobe::save_saved_wardrobe(saved, folder, c.uuid);
        EXPECT_EQ(written.has_value(), c.kept);
        // For a refused uuid the load gives an empty state instead of an error.
        EXPECT_EQ(wardrobe::load_saved_wardrobe(folder, c.uuid), c.kept ? saved : wardrobe::Saved{});
    }
    EXPECT_EQ(support::read_file(folder / (std::string(alex) + ".json")),
              R"({"catalogue":null,"me":null,"pending":[{"visible":false}]})");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Folder iteration has no fixed order. The exact list also shows that no temporary file stays
    // behind after a save.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"01234567-89ab-cdef-0123-456789ABCDEF.json", std::string(alex) + ".json"}));
    // "../x" would have ended up here, one level above the wardrobe folder.
    EXPECT_FALSE(fs::exists(home / "x.json"));

    // A damaged file, or one without its queue, reads as nothing saved.
    for (std::string_view text : {R"({"catalogue":null,"me":null})", "{", ""}) {
        ASSERT_TRUE(platform::write_atomically(folder / (std::string(alex) + ".json"), text));
        EXPECT_EQ(wardrobe::load_saved_wardrobe(folder, alex), wardrobe::Saved{}) << text;
    }
}

}  // namespace
