// The cosmetics service client against the fake service over TLS.
#include <gtest/gtest.h>

#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/wardrobe_fixtures.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "wardrobe/service.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::Reply;
using support::equip;
using support::json_reply;
using support::entry;
using support::visible;
using wardrobe::Change;
using wardrobe::WardrobeError;

// The same undashed text keys the fake's player and is what find_player must return for the name
// Alex.
constexpr std::string_view alex = "0123456789abcdef0123456789abcdef";

// A run against the fake: Alex owns a hat and a cape, wears nothing.
struct CosmeticsRun {
    // The order of these members matters, as they are built from top to bottom. The certificate
    // needs the directory, the fake needs the certificate, and the environment needs the fake's
    // address. The service comes after the environment because cosmetics_base_address reads its
    // variable at that moment. Destruction runs in reverse, so the variables are restored while
    // the fake still exists.
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};
    support::ScopedEnv proxies = support::no_proxy_environment();
    // SSL_CERT_FILE makes the client accept the fake's own certificate. The added slash is dropped
    // again when the base address is read. A nullopt removes the variable, so an override set on
    // the developer's machine can't redirect the requests.
    support::ScopedEnv env{{"SSL_CERT_FILE", certificate.certificate.string()},
                           {"TORVANE_COSMETICS_API", fake.base() + "/"},
                           {"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};
    http_agent::Session http;
    wardrobe::Service service{http, wardrobe::cosmetics_base_address()};
    std::vector<std::string> joins;
    // Stands in for the session server: it notes the server id and reports success. It captures
    // `this`, so a copied or moved run would still write to the first one's `joins`.
    wardrobe::JoinSessionServer join = [this](std::string_view server_id) -> base::Result<void> {
        joins.emplace_back(server_id);
        return {};
    };

    // `dusk` is the theme among the four items and is not owned by Alex. The catalogue check in
    // the item file test relies on this exact stock.
    CosmeticsRun() {
        fake.add_item("hat", "h1", "head", "Red Hat");
        fake.add_item("hat2", "h2", "head", "Blue Hat");
        fake.add_item("cape", "c1", "back", "Cape");
        fake.add_item("dusk", "d1", "theme", "Dusk", true);
        fake.add_player(std::string(alex), {"Alex", {"hat", "hat2", "cape"}, {}, true, false});
    }

    // Goes through the real sign-in against the fake, so the fake's log holds those requests
    // afterwards; tests that count requests clear it first. `saved` is dropped on return. The
    // check is EXPECT because gtest's ASSERT can't be used in a function that returns a value.
    wardrobe::SessionHandle signed_in() {
        wardrobe::SessionHandle slot;
        wardrobe::Saved saved;
        auto opened = wardrobe::open_wardrobe_session(service, {std::string(alex), "Alex"}, slot, saved, join);
        EXPECT_TRUE(opened.has_value()) << wardrobe::error_details(opened.error());
        return slot;
    }
};

std::string outcome_text(const wardrobe::Outcome<wardrobe::Claim>& outcome) {
    return outcome ? "ok" : wardrobe::error_details(outcome.error());
}

// Unset and empty mean different things: unset falls back to the public address, while empty stays
// empty and turns the service off, which callers see as Offline.
TEST(CosmeticsClient, BaseAddressDropsTrailingSlashesAndAnEmptyOneReachesNothing) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"https://c.example///", "https://c.example"},
        {"", ""},
        {std::nullopt, "https://cosmetics.torvane.net"},
    };
    for (const auto& [value, want] : cases) {
        // Lives for one pass of the loop, so each case starts from the environment as it was
        // before.
        support::ScopedEnv env{{"TORVANE_COSMETICS_API", value}};
        EXPECT_EQ(wardrobe::cosmetics_base_address(), want);
    }
    http_agent::Session http;
    EXPECT_EQ(wardrobe::fetch_claim({http, ""}).error(), WardrobeError::offline());
    // Just the scheme is removed; the port and path stay, and text without a scheme comes back
    // unchanged.
    EXPECT_EQ(wardrobe::cosmetics_host("https://c.example:8443/api"), "c.example:8443/api");
    EXPECT_EQ(wardrobe::cosmetics_host("c.example"), "c.example");
}

// The status is weighed together with the error word. `sales_off` means a lost session under 401
// but a shop refusal under 403, and `wrong_slot` means NotYours under 400 but a plain service
// error under 404. A success whose body can't be read as a claim becomes "Service 200", and an
// empty 204 is reported with that same number.
TEST(CosmeticsClient, RefusalsSortIntoErrorsAndTheirTexts) {
    CosmeticsRun run;
    const struct {
        Reply reply;
        std::string details;
        std::string_view message;
    } cases[] = {
        {json_reply(401, R"({"error":"sales_off"})"), "SignedOut", "Your Wardrobe session ended. Open the Wardrobe again."},
        {json_reply(403, R"({"error":"sales_off"})"), "Shop sales_off", "The shop isn't selling right now. Nothing was charged."},
        {json_reply(500, R"({"error":"paddle"})"), "Shop paddle", "Paddle couldn't start the checkout. Nothing was charged."},
        {Reply{.status = 500, .body = "<html>oops</html>"}, "Service 500", "Torvane's cosmetics service had a problem. Try again later."},
        {json_reply(404, R"({"error":"wrong_slot"})"), "Service 404", "Torvane's cosmetics service had a problem. Try again later."},
        {json_reply(400, R"({"error":"wrong_slot"})"), "NotYours", "That item isn't in your Wardrobe."},
        {json_reply(400, R"({"error":5})"), "Service 400", "Torvane's cosmetics service had a problem. Try again later."},
        {json_reply(409, R"({"error":"not_offered_here"})"), "Shop not_offered_here", "The founder set can't be claimed from your country."},
        {json_reply(200, R"({"state":3,"items":[]})"), "Service 200", "Torvane's cosmetics service had a problem. Try again later."},
        {Reply{.status = 204}, "Service 200", "Torvane's cosmetics service had a problem. Try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        run.fake.script("GET /v1/shop", {c.reply});
        auto claim = wardrobe::fetch_claim(run.service);
        ASSERT_FALSE(claim.has_value());
        EXPECT_EQ(wardrobe::error_details(claim.error()), c.details);
        EXPECT_EQ(wardrobe::wardrobe_error_message(claim.error()), c.message);
    }
    EXPECT_TRUE(wardrobe::wardrobe_error_message(WardrobeError::shop("use_checkout"))
                    .starts_with("Where you are, the founder set is claimed through a free checkout on torvane.net. "));

    // A connection that leads nowhere is Offline.
    http_agent::Session http;
    // Nothing is expected to listen on port 1 of this machine, so no reply arrives and there is no
    // status to report.
    EXPECT_EQ(outcome_text(wardrobe::fetch_claim({http, "https://127.0.0.1:1"})), "Offline");
}

// The token goes with calls made for a player and stays off the public shop call.
TEST(CosmeticsClient, SessionCallsCarryTheTokenUntilItEnds) {
    CosmeticsRun run;
    auto session = run.signed_in();
    ASSERT_TRUE(session);
    // Drops the sign-in requests, so index 0 below is fetch_me and index 1 is fetch_claim.
    run.fake.http().clear_log();

    ASSERT_TRUE(wardrobe::fetch_me(run.service, *session).has_value());
    ASSERT_TRUE(wardrobe::fetch_claim(run.service).has_value());
    auto requests = run.fake.http().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + session->session);
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    EXPECT_TRUE(requests[0].header("User-Agent")->starts_with("torvane-launcher/"));
    EXPECT_EQ(requests[1].header("Authorization"), std::nullopt);

    // An ended session is caught before anything is sent.
    auto ended = *session;
    // Expiry is measured on the steady clock, so setting the computer's clock neither ends nor
    // extends a session.
    ended.expires_at = std::chrono::steady_clock::now() - 1s;
    run.fake.http().clear_log();
    EXPECT_EQ(wardrobe::fetch_me(run.service, ended).error(), WardrobeError::signed_out());
    EXPECT_EQ(wardrobe::set_visible(run.service, ended, false).error(), WardrobeError::signed_out());
    EXPECT_EQ(wardrobe::claim_founder_set(run.service, ended).error(), WardrobeError::signed_out());
    // The errors alone could also have come from a 401; the empty log shows the calls stopped
    // before the network.
    EXPECT_TRUE(run.fake.http().requests().empty());
}

TEST(CosmeticsClient, EquipAndVisibilityBodiesAndTheClaimAlreadyMade) {
    CosmeticsRun run;
    auto session = run.signed_in();
    // Opens the claim for one-click use before claim_founder_set is called below, with `crown` as
    // the set's item.
    run.fake.set_claim(R"({"state":"open","items":["crown"],"open":true,"one_click":true})", {"crown"});
    auto worn = wardrobe::set_equipped(run.service, *session, "head", std::string("hat2"));
    ASSERT_TRUE(worn.has_value());
    EXPECT_EQ(worn->equipped.at("head"), "hat2");
    // Taking an item off is sent as an explicit `"item":null`, not as a missing field, and the
    // slot then disappears from `equipped` instead of holding an empty name.
    auto off = wardrobe::set_equipped(run.service, *session, "head", std::nullopt);
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(off->equipped.contains("head"));
    ASSERT_TRUE(wardrobe::set_visible(run.service, *session, false).has_value());
    auto bodies = run.fake.requests("/v1/equipped");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].body, R"({"slot":"head","item":"hat2"})");
    EXPECT_EQ(bodies[1].body, R"({"slot":"head","item":null})");
    EXPECT_EQ(run.fake.requests("/v1/visible").at(0).body, R"({"visible":false})");
    EXPECT_EQ(run.fake.requests("/v1/visible").at(0).header("Content-Type"), "application/json");

    auto claimed = wardrobe::claim_founder_set(run.service, *session);
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->claim.claimed, true);
    EXPECT_EQ(run.fake.requests("/v1/claim").at(0).body, "{}");
    // Claimed already (409 with no body): the wardrobe as it stands.
    run.fake.http().clear_log();
    // The refusal of a second claim is turned into a success by reading the player's wardrobe
    // again, which is why the last request must be GET /v1/me. A caller can thus repeat a claim
    // without handling a special error.
    auto again = wardrobe::claim_founder_set(run.service, *session);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->owned, claimed->owned);
    EXPECT_EQ(run.fake.sequence().back(), "GET /v1/me");
}

// The name becomes part of the request path, so `../me` would ask for something else if it were
// sent. The 17-letter name is refused for its length.
TEST(CosmeticsClient, PlayerNamesAreCheckedBeforeAsking) {
    CosmeticsRun run;
    for (std::string_view bad : {"", "abcdefghijklmnopq", "Ale-x", "Al ex", "../me"}) {
        EXPECT_EQ(wardrobe::find_player(run.service, bad).error(), WardrobeError::shop("name")) << bad;
    }
    EXPECT_TRUE(run.fake.http().requests().empty());
    // A well-formed name nobody has is sent and gives `player`, while a malformed one gives `name`
    // without a request. The two errors must stay distinct.
    EXPECT_EQ(wardrobe::find_player(run.service, "Steve_01").error(), WardrobeError::shop("player"));
    EXPECT_EQ(run.fake.http().requests().at(0).path, "/v1/players/Steve_01");
    auto found = wardrobe::find_player(run.service, "Alex");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->uuid, alex);

    // No amount and no gift: both are left out of the body, not sent as null and false. Set
    // further down, they appear after the currency.
    wardrobe::Order order{"Alex", {"hat"}, "EUR", std::nullopt, false};
    ASSERT_TRUE(wardrobe::start_checkout(run.service, order).has_value());
    EXPECT_EQ(run.fake.requests("/v1/web/checkout").at(0).body, R"({"name":"Alex","items":["hat"],"currency":"EUR"})");
    order.amount = 500;
    order.gift = true;
    EXPECT_EQ(json::to_string(order), R"({"name":"Alex","items":["hat"],"currency":"EUR","amount":500,"gift":true})");
}

// Plain HTTP is judged by the address asked for, not by where an override leads. Both addresses
// would reach the same fake on this computer, yet the named one is refused.
TEST(CosmeticsClient, PlainHttpLeavesThisComputerOnlyForLoopback) {
    CosmeticsRun run;
    support::FakeHttp plain;
    plain.route("GET", "/v1/shop", json_reply(200, R"({"state":"open","items":[]})"));
    // Sets the variable that CosmeticsRun has just removed; when this goes out of scope, it is
    // removed again before the run restores the original value.
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(run.home.path(), {{"http://cosmetics.example/", plain.url("/")}}).string()}};
    // The same fake reached by its loopback address and by a name whose
    // traffic would cross the network in clear.
    EXPECT_TRUE(wardrobe::fetch_claim({run.http, plain.url("")}).has_value());
    EXPECT_EQ(wardrobe::fetch_claim({run.http, "http://cosmetics.example"}).error(), WardrobeError::offline());
    // One request in all: the refused call never reached the fake, so Offline wasn't the result of
    // a failed exchange.
    EXPECT_EQ(plain.count("/v1/shop"), 1u);
}

// The cache file's name joins id and hash, as in `hat-h1.json`, so an item whose hash changes gets
// a new file and the old one can't be served for it.
TEST(ItemFiles, CachedByIdAndHashAndFetchedAgainWhenBroken) {
    CosmeticsRun run;
    const fs::path items = run.home / "wardrobe" / "items";
    const auto hat = entry("hat", "h1");

    auto first = wardrobe::load_item_file(run.service, hat, items);
    ASSERT_TRUE(first.has_value()) << wardrobe::error_details(first.error());
    EXPECT_EQ((*first)->id, "hat");
    auto download = run.fake.requests("/v1/items/hat").at(0);
    EXPECT_EQ(download.query, "hash=h1");
    EXPECT_EQ(download.header("Accept"), std::nullopt);
    EXPECT_EQ(download.header("Authorization"), std::nullopt);
    EXPECT_TRUE(fs::exists(items / "hat-h1.json"));
    // Loads the same entry again; the count staying at 1 shows it was read from disk.
    ASSERT_TRUE(wardrobe::load_item_file(run.service, hat, items).has_value());
    EXPECT_EQ(run.fake.requests("/v1/items/hat").size(), 1u);

    // A cached file that no longer reads is fetched again and replaced.
    ASSERT_TRUE(platform::write_atomically(items / "hat-h1.json", "{\"format\": 1,"));
    ASSERT_TRUE(wardrobe::load_item_file(run.service, hat, items).has_value());
    EXPECT_EQ(run.fake.requests("/v1/items/hat").size(), 2u);
    EXPECT_EQ(support::read_file(items / "hat-h1.json").substr(0, 12), R"({"format": 1)");

    // The first three are refused for their form before any request or file access, since id and
    // hash end up in a file name: a hyphen is the separator, `../` would leave the directory, and
    // 65 characters are too long. They share "Service 200" with an unreadable reply. `nope` is
    // well formed, so it is asked for and gets the service's own 404.
    const struct {
        wardrobe::Entry entry;
        std::string details;
    } refused[] = {
        {entry("ha-t", "h1"), "Service 200"},
        {entry("hat", "../h1"), "Service 200"},
        {entry(std::string(65, 'a'), "h1"), "Service 200"},
        {entry("nope", "n1"), "Service 404"},
    };
    run.fake.http().clear_log();
    for (const auto& c : refused) {
        auto loaded = wardrobe::load_item_file(run.service, c.entry, items);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(wardrobe::error_details(loaded.error()), c.details) << c.entry.id;
    }
    EXPECT_EQ(run.fake.http().requests().size(), 1u);  // only "nope" was asked for

    // A download that is no item file is not kept.
    run.fake.script("GET /v1/items/", {Reply{.body = "not an item"}});
    const auto cape = entry("cape", "c1");
    EXPECT_EQ(wardrobe::load_item_file(run.service, cape, items).error(), WardrobeError::service(200));
    // Had the bad text been stored, it would sit in the cache under a valid name. With nothing
    // kept, the model load below fetches the cape afresh and succeeds.
    EXPECT_FALSE(fs::exists(items / "cape-c1.json"));

    // Models: every themeless entry that could be had.
    auto catalogue = wardrobe::fetch_catalogue(run.service);
    ASSERT_TRUE(catalogue.has_value());
    // `dusk` has a theme and is left out; the other three must be present.
    auto models = wardrobe::load_item_models(run.service, *catalogue, items);
    std::vector<std::string> ids;
    for (const auto& [id, model] : models) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"cape", "hat", "hat2"}));
}

// A new change removes the queued one for its target and goes to the end: head a, back b, head c
// leaves back b, head c. Visibility is a single target of its own. Taking off `torso` stays queued
// although nothing is shown there, because the service has yet to be told.
TEST(OutfitQueue, QueuedChangesReplaceTheirTargetAndShowAtOnce) {
    wardrobe::Saved saved;
    // Gives the queue a player to show the changes on; `me` is optional and starts out empty.
    saved.me.emplace();
    for (const auto& change : {equip("head", "a"), equip("back", "b"), equip("head", "c"), visible(false),
                               visible(true), equip("torso", std::nullopt)})
        wardrobe::queue_change(saved, change);
    EXPECT_EQ(saved.pending, (std::vector<Change>{equip("back", "b"), equip("head", "c"), visible(true),
                                                  equip("torso", std::nullopt)}));
    EXPECT_EQ(saved.me->equipped, (wardrobe::TextMap{{"back", "b"}, {"head", "c"}}));
    EXPECT_TRUE(saved.me->visible);
}

// Three changes are sent in order and the scripted reply meets the second. A 403 or 499 refuses
// that change for good, so it is dropped and the visibility change still goes out. A 401, 500 or
// 503 stops the push, keeping the failed change and those behind it in order for a later try.
TEST(OutfitQueue, PushKeepsWhatCouldNotBeSentAndDropsWhatWasRefused) {
    const struct {
        Reply second;
        std::vector<Change> left;
        bool visible_after;
    } cases[] = {
        {json_reply(403, R"({"error":"not_owned"})"), {}, false},
        {json_reply(499, ""), {}, false},
        {json_reply(503, ""), {equip("back", "cape"), visible(false)}, true},
        {json_reply(500, R"({"error":"boom"})"), {equip("back", "cape"), visible(false)}, true},
        {json_reply(401, ""), {equip("back", "cape"), visible(false)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second.status);
        // A fresh run for each row, as the fake remembers what was equipped and scripted.
        CosmeticsRun run;
        auto session = run.signed_in();
        wardrobe::Saved saved;
        // Filled directly and not through queue_change, so `me` stays empty and whatever it holds
        // afterwards came from the service's replies.
        saved.pending = {equip("head", "hat"), equip("back", "cape"), visible(false)};
        // The first equip is answered as the service would, the second scripted.
        run.fake.script("PUT /v1/equipped", {Reply{.status = 0}, c.second});
        auto pushed = wardrobe::push_pending_changes(run.service, *session, saved);
        // A dropped change is not an error to the caller; the push fails just when something is
        // left to send.
        EXPECT_EQ(pushed.has_value(), c.left.empty());
        EXPECT_EQ(saved.pending, c.left);
        ASSERT_TRUE(saved.me.has_value());
        // The hat was accepted before the scripted reply, so it is kept in every row, even when
        // the push then stops. The cape is in none, since it was refused or is still waiting.
        EXPECT_EQ(saved.me->equipped, (wardrobe::TextMap{{"head", "hat"}}));
        EXPECT_EQ(saved.me->visible, c.visible_after);
    }
}

}  // namespace
