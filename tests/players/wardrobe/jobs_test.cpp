// The wardrobe's jobs against the fake service, and the game's files after them.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/scoped.hpp"
#include "support/wardrobe_fixtures.hpp"
#include "torvane-cosmetics/game_files.hpp"
#include "wardrobe/service.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::Reply;
using support::equip;
using support::json_reply;
using support::visible;
using wardrobe::Change;
using wardrobe::WardrobeError;

// Undashed 32-digit form. The jobs name the saved file after it and the game files start their
// lines with it, so it has to pass for a uuid.
const std::string alex = "0123456789abcdef0123456789abcdef";
// Slots to items, compared whole: a slot that is missing fails the test instead of throwing out of it.
using Worn = std::map<std::string, std::string>;

// The setup shared by the job tests. Members are built in the order they are declared, and that
// order matters: the certificate is written into `home`, the fake serves with it, `env` publishes
// the fake's address, and `place` reads that address last. Moving `place` above `env` would point
// the jobs away from the fake.
struct JobRun {
    support::TempDir home;
    support::TestCertificate certificate = support::TestCertificate::make(home.path());
    support::FakeCosmetics fake{certificate};
    support::ScopedEnv proxies = support::no_proxy_environment();
    support::ScopedEnv env{{"SSL_CERT_FILE", certificate.certificate.string()},
                           {"TORVANE_COSMETICS_API", fake.base()},
                           {"TORVANE_ENDPOINT_OVERRIDES", std::nullopt},
                           {"TZ", "UTC"}};
    http_agent::Session http;
    wardrobe::JobPlace place{{http, wardrobe::cosmetics_base_address()}, home / "launcher"};
    // Always succeeds and records nothing, because these tests set no join check on the fake. The
    // handshake itself is tested in the sign-in tests.
    wardrobe::JoinSessionServer join = [](std::string_view) -> base::Result<void> { return {}; };

    JobRun() {
        fake.add_item("hat", "h1", "head", "Red Hat");
        fake.add_item("cape", "c1", "back", "Cape");
        // Alex owns both items and wears nothing, so whatever a test later finds equipped got
        // there through a change it sent.
        fake.add_player(alex, {"Alex", {"hat", "cape"}, {}, true, false});
        fake.set_claim(R"({"state":"open","items":["crown"],"open":true,"one_click":true})", {"crown"});
    }

    // The null session makes every load sign in afresh. The 7 is an arbitrary generation that has
    // to come back unchanged on the answer.
    wardrobe::WardrobeAnswer load(wardrobe::Saved saved = {}) {
        return wardrobe::wardrobe_load_job(place, {alex, "Alex"}, 7, std::move(saved), nullptr, join);
    }
    // Fills the queue directly, with no catalogue and no player known yet, as on a start where
    // only the queue survived.
    static wardrobe::Saved queued(std::vector<Change> pending) {
        wardrobe::Saved saved;
        saved.pending = std::move(pending);
        return saved;
    }
    std::string saved_text() const { return support::read_file(home / "launcher" / "wardrobe" / (alex + ".json")); }
};

TEST(WardrobeJobs, ALoadSavesTheWholeStateCompactlyAndCarriesItsWardrobe) {
    JobRun run;
    // The queued change goes out before the player's wardrobe is fetched. That is why the answer's
    // queue is empty and the fake already wears the hat.
    auto answer = run.load(JobRun::queued({equip("head", "hat")}));
    ASSERT_FALSE(answer.error) << wardrobe::error_details(*answer.error);
    EXPECT_EQ(answer.uuid, alex);
    EXPECT_EQ(answer.generation, 7u);
    EXPECT_TRUE(answer.session);
    // One model each for the hat and the cape.
    EXPECT_EQ(answer.models.size(), 2u);
    EXPECT_TRUE(answer.saved.pending.empty());
    EXPECT_EQ(run.fake.wardrobe(alex).equipped, (Worn{{"head", "hat"}}));
    auto text = run.saved_text();
    // The three text checks together fix the member order: catalogue first, `me` inside, the queue
    // last.
    EXPECT_TRUE(text.starts_with(R"({"catalogue":{"items":[{"id":"hat","hash":"h1","slot":"head")")) << text;
    EXPECT_NE(text.find(R"("me":{"uuid":")" + alex + R"(","name":"Alex")"), std::string::npos);
    EXPECT_TRUE(text.ends_with(R"("pending":[]})"));
    // No newline, and no space after a member's colon, is what compact means here.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("\": "), std::string::npos);
    EXPECT_TRUE(fs::exists(run.home / "launcher" / "wardrobe" / "items" / "hat-h1.json"));
    // The token lives in memory only.
    for (const auto& entry : fs::recursive_directory_iterator(run.home / "launcher")) {
        // The walk also yields the folders themselves, which can't be read as text.
        if (!entry.is_regular_file()) continue;
        // Searches each file the load left behind, the cached models as well as the saved state.
        EXPECT_EQ(support::read_file(entry.path()).find(support::FakeCosmetics::canary), std::string::npos)
            << entry.path();
    }

    // Offline: the saved state as it was, queue kept, the error given.
    support::ScopedEnv gone{{"TORVANE_COSMETICS_API", "https://127.0.0.1:1"}};
    // `run.place` took its address when the fixture was built, so changing the variable does not
    // move it. A second place reads the new address but keeps the same folder, and with it the
    // cache.
    wardrobe::JobPlace away{{run.http, wardrobe::cosmetics_base_address()}, run.place.launcher_home};
    auto saved = answer.saved;
    // Until now the file on disk has an empty queue. The last check below reads this cape change
    // back from it, so a job that fails offline must still save what it was handed.
    wardrobe::queue_change(saved, equip("back", "cape"));
    auto offline = wardrobe::wardrobe_load_job(away, {alex, "Alex"}, 8, saved, nullptr, run.join);
    EXPECT_EQ(offline.error, WardrobeError::offline());
    EXPECT_EQ(offline.saved, saved);
    EXPECT_EQ(offline.models.size(), 2u);  // from the cache
    EXPECT_EQ(wardrobe::load_saved_wardrobe(run.home / "launcher" / "wardrobe", alex), saved);
}

// A job works on a copy of the queue while the player goes on clicking. `handed` is the queue the
// job was given and `kept` is the queue as it stands now; what `kept` has beyond `handed` is put
// back on the answer. Here [hat] against [hat, hidden] leaves [hidden].
TEST(WardrobeJobs, ChangesMadeWhileAJobRanAreKeptOnItsAnswer) {
    JobRun run;
    auto first = run.load();
    const auto handed = std::vector<Change>{equip("head", "hat")};
    auto kept = handed;
    kept.push_back(visible(false));  // made while the job ran
    auto answer = first.saved;
    EXPECT_TRUE(wardrobe::requeue_later_changes(answer, handed, kept));
    EXPECT_EQ(answer.pending, std::vector<Change>{visible(false)});
    // Requeueing also applies the change to the answer's own wardrobe, so the page doesn't jump
    // back to the older state.
    EXPECT_FALSE(answer.me->visible);
    // Equal queues mean nothing was added meanwhile, and the false result says so.
    EXPECT_FALSE(wardrobe::requeue_later_changes(answer, kept, kept));
}

// The same race with a real thread: the load is stopped inside its first request, the player
// equips, and only then does the load finish.
TEST(WardrobeJobs, AChangeMadeWhileTheLoadIsHeldIsSentAfterIt) {
    JobRun run;
    const auto handed = std::vector<Change>{};
    // Has to be set before the thread starts, or the load could pass the catalogue before the hold
    // is in place.
    run.fake.hold("GET /v1/catalogue");
    // Written by the job's thread and read here only after `join()`, so it needs no lock.
    std::optional<wardrobe::WardrobeAnswer> answer;
    std::thread job([&] { answer = run.load(); });
    while (run.fake.waiting("GET /v1/catalogue") == 0) std::this_thread::sleep_for(1ms);
    // The player equips while the load waits on the service.
    wardrobe::Saved kept;
    wardrobe::queue_change(kept, equip("back", "cape"));
    // Release comes before `join()`; the other way round, this thread would wait for a job that is
    // itself still waiting.
    run.fake.release("GET /v1/catalogue");
    job.join();
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->error) << wardrobe::error_details(*answer->error);
    // The service knew nothing of the cape when it answered, so the answer alone would lose the
    // player's choice.
    EXPECT_FALSE(answer->saved.me->equipped.contains("back"));

    // The job was handed an empty queue, so everything in `kept` counts as later.
    ASSERT_TRUE(wardrobe::requeue_later_changes(answer->saved, handed, kept.pending));
    // The cape shows at once, before the service has been told of it.
    EXPECT_EQ(answer->saved.me->equipped, (Worn{{"back", "cape"}}));
    // Uses the session the load brought back, so the sync needs no sign-in of its own.
    auto synced = wardrobe::wardrobe_sync_job(run.place, alex, 7, answer->saved, answer->session, std::nullopt);
    // Whatever went wrong says so, rather than a lookup of a slot the fake never got.
    ASSERT_FALSE(synced.error) << wardrobe::error_details(*synced.error);
    EXPECT_TRUE(synced.saved.pending.empty());
    EXPECT_EQ(run.fake.wardrobe(alex).equipped, (Worn{{"back", "cape"}}));
    const auto puts = run.fake.requests("/v1/equipped");
    // Exactly one request: the change is neither lost nor sent a second time.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"slot":"back","item":"cape"})");
}

TEST(WardrobeJobs, SyncAndClaimAnswerWithTheirTexts) {
    JobRun run;
    auto loaded = run.load();
    auto saved = loaded.saved;
    wardrobe::queue_change(saved, equip("back", "cape"));
    // The job's result is in `synced`; the local `saved` still has the cape in its queue, which
    // the refused case below relies on.
    auto synced = wardrobe::wardrobe_sync_job(run.place, alex, 1, saved, loaded.session, "Equipped Cape.");
    ASSERT_FALSE(synced.error) << wardrobe::error_details(*synced.error);
    EXPECT_TRUE(synced.saved.pending.empty());
    EXPECT_EQ(synced.message, "Equipped Cape.");
    EXPECT_EQ(run.fake.wardrobe(alex).equipped, (Worn{{"back", "cape"}}));

    // A refused session goes with the answer.
    run.fake.script("PUT /v1/equipped", {json_reply(401, "")});
    // The queue now holds two changes, the cape from before and the hat.
    wardrobe::queue_change(saved, equip("head", "hat"));
    auto refused = wardrobe::wardrobe_sync_job(run.place, alex, 1, saved, loaded.session, std::nullopt);
    // A sync does not sign in again after a 401. It hands back no session, so the next load has to
    // open a new one.
    EXPECT_EQ(refused.error, WardrobeError::signed_out());
    EXPECT_FALSE(refused.session);
    // The refusal hits the first of the two changes, and both stay queued for a later try.
    EXPECT_EQ(refused.saved.pending.size(), 2u);

    // One row per way a claim can end. A 503 gives both a text and an error, while a 400 gives the
    // same text without an error. The `use_checkout` refusal also turns `one_click` off, and the
    // row without a reply lets the fake grant the claim.
    const struct {
        std::optional<Reply> reply;
        std::string message;
        std::optional<WardrobeError> error;
        bool one_click;
    } claims[] = {
        {json_reply(503, ""), "Torvane's cosmetics service had a problem. Try again later.", WardrobeError::service(503), true},
        {json_reply(400, ""), "Torvane's cosmetics service had a problem. Try again later.", std::nullopt, true},
        {json_reply(403, R"({"error":"use_checkout"})"),
         "Where you are, the founder set is claimed through a free checkout on torvane.net. Claim it from the Shop: it "
         "opens the checkout for you.",
         std::nullopt, false},
        {std::nullopt, "The Founder Set is yours.", std::nullopt, true},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.message);
        if (c.reply) run.fake.script("POST /v1/claim", {*c.reply});
        // Each round starts from the loaded state, so the `one_click` switched off by the checkout
        // row can't leak into the last one.
        auto before = loaded.saved;
        // A change that is waiting while the claim runs. The claim job must not send or drop it,
        // hence the queue of one checked below.
        wardrobe::queue_change(before, equip("head", std::nullopt));
        auto answer = wardrobe::wardrobe_claim_job(run.place, alex, 2, before, loaded.session);
        EXPECT_EQ(answer.message, c.message);
        EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(answer.saved.me->claim.one_click, c.one_click);
        // Read back from disk: the job has to save its result, not only return it. After the
        // checkout row the file says false, and the last row must overwrite that with true.
        EXPECT_EQ(wardrobe::load_saved_wardrobe(run.home / "launcher" / "wardrobe", alex).me->claim.one_click,
                  c.one_click);
        EXPECT_EQ(answer.saved.pending.size(), 1u);
        if (!c.reply) {
            EXPECT_EQ(answer.saved.me->claim.claimed, true);
            EXPECT_FALSE(answer.saved.me->equipped.contains("head"));  // the queued change still shows
        }
    }
    // One request per row, so a failed claim is not repeated by the job itself.
    EXPECT_EQ(run.fake.requests("/v1/claim").size(), 4u);
}

// The line a player can pass on: host, error and minute, with middle dots between them.
TEST(WardrobeJobs, FailureDetailsNameHostErrorAndLocalTime) {
    support::ScopedEnv utc{{"TZ", "UTC"}};
    // One day, one hour, two minutes and five seconds after the epoch. In UTC that prints as
    // 1970-01-02 01:02, with the seconds dropped.
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(86400 + 3600 + 120 + 5));
    // The scheme is cut off but a port stays.
    EXPECT_EQ(wardrobe::failure_details("https://c.example:8443", WardrobeError::signed_out(), when),
              "c.example:8443 \u00b7 SignedOut \u00b7 1970-01-02 01:02");
    // A service error is named by its bare status, a shop error by its quoted text.
    EXPECT_EQ(wardrobe::failure_details("https://c.example", WardrobeError::service(503), when),
              "c.example \u00b7 503 \u00b7 1970-01-02 01:02");
    EXPECT_EQ(wardrobe::failure_details("https://c.example", WardrobeError::shop("paddle"), when),
              "c.example \u00b7 Shop(\"paddle\") \u00b7 1970-01-02 01:02");
}

TEST(WardrobeJobs, ClaimRefreshReadsTheSavedClaimAndAsksTheShop) {
    JobRun run;
    const auto folder = run.home / "launcher" / "wardrobe";
    // With no player there is no saved claim to read, yet the shop is still asked.
    auto none = wardrobe::claim_refresh_job(run.place.service, folder, std::nullopt);
    EXPECT_FALSE(none.saved);
    ASSERT_TRUE(none.shop);
    EXPECT_EQ(none.shop->items, std::vector<std::string>{"crown"});
    // Its answer isn't needed; the load is run for the file it writes, which the next refresh
    // reads.
    run.load();
    auto mine = wardrobe::claim_refresh_job(run.place.service, folder, alex);
    ASSERT_TRUE(mine.saved);
    // A definite false, not an empty value: the service has said that this player hasn't claimed.
    EXPECT_EQ(mine.saved->claimed, false);
    // The two halves are independent: a failing shop empties `shop` and leaves the saved claim in
    // place.
    run.fake.script("GET /v1/shop", {json_reply(503, "")});
    auto failed = wardrobe::claim_refresh_job(run.place.service, folder, alex);
    EXPECT_FALSE(failed.shop);
    EXPECT_TRUE(failed.saved);
}

// Cosmetics are offered when the switch is on, when either claim is open or carries both dates, or
// when the player has already claimed. One date alone is not an announcement.
TEST(CosmeticsOffered, BySwitchOrAnAnnouncedClaim) {
    // The dates 1 and 2 are only markers; the rows differ in which of them is present.
    const auto claim = [](bool open, std::optional<bool> claimed, bool starts, bool ends) {
        wardrobe::Claim made;
        made.open = open;
        made.claimed = claimed;
        if (starts) made.starts_at = 1;
        if (ends) made.ends_at = 2;
        return made;
    };
    const wardrobe::Claim quiet = claim(false, std::nullopt, true, false);
    const wardrobe::Claim dated = claim(false, std::nullopt, true, true);
    const wardrobe::Claim mine = claim(false, true, false, false);
    const wardrobe::Claim refused = claim(false, false, false, true);
    const wardrobe::Claim open = claim(true, std::nullopt, false, false);
    // `player` points at the claims above, and null stands for no known player.
    const struct {
        const char* label;
        bool enabled;
        std::optional<wardrobe::Claim> shop;
        const wardrobe::Claim* player;
        bool offered;
    } cases[] = {
        {"nothing", false, std::nullopt, nullptr, false},
        {"switched on", true, std::nullopt, nullptr, true},
        {"one date only", false, quiet, nullptr, false},
        {"both dates", false, dated, nullptr, true},
        {"open", false, open, nullptr, true},
        {"claimed by the player", false, std::nullopt, &mine, true},
        {"claimed false, one date", false, refused, &refused, false},
        {"the player's dated", false, quiet, &dated, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wardrobe::cosmetics_offered(c.enabled, c.shop, c.player), c.offered) << c.label;
}

TEST(GameFiles, WrittenAfterAnAnswerByWhatIsConfirmed) {
    support::TempDir dir;
    const auto game = dir / "game";
    wardrobe::Saved saved;
    // `saved.me` is empty, so ownership is unknown, and not even the folder may be created.
    wardrobe::write_cosmetics_files_for_game(game, alex, saved);
    EXPECT_FALSE(fs::exists(game));  // no wardrobe known: nothing

    saved.me.emplace();
    saved.me->visible = false;
    // The hiding is still queued, so the service hasn't confirmed it. Ownership is written, but
    // the visibility file and the extras wait.
    saved.pending = {visible(false)};
    wardrobe::write_cosmetics_files_for_game(game, alex, saved);
    EXPECT_EQ(support::read_file(game / "cosmetics-owned.txt"), alex + ":false\n");
    EXPECT_FALSE(fs::exists(game / "cosmetics-visible.txt"));
    EXPECT_FALSE(fs::exists(game / "torvane-extras.txt"));

    // With nothing queued, the hidden state counts as confirmed and all three files are written.
    // One owned item is enough to turn the ownership line to true.
    saved.pending.clear();
    saved.me->owned = {"hat"};
    wardrobe::write_cosmetics_files_for_game(game, alex, saved);
    EXPECT_EQ(support::read_file(game / "cosmetics-owned.txt"), alex + ":true\n");
    EXPECT_EQ(support::read_file(game / "cosmetics-visible.txt"), alex + ":false\n");
    EXPECT_EQ(support::read_file(game / "torvane-extras.txt"), "cosmeticsMine:false\ncosmeticsHideFx:false\n");

    // The switch already agrees: the extras file is left as it is.
    ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt", "cosmeticsMine : false\r\n"));
    wardrobe::write_cosmetics_files_for_game(game, alex, saved);
    // Spaces around the colon and the CRLF survive, which shows the value was compared and the
    // file not rewritten.
    EXPECT_EQ(support::read_file(game / "torvane-extras.txt"), "cosmeticsMine : false\r\n");

    // A uuid that is no uuid gets no line.
    wardrobe::write_cosmetics_files_for_game(game, "x:true\nother", saved);
    // The text passed in has a line break in it and would have added a line of its own. The file
    // still reads as it did after the last good call.
    EXPECT_EQ(support::read_file(game / "cosmetics-owned.txt"), alex + ":true\n");
}

// The game folder can't be written (a file stands there): each file's own
// sentence goes to standard error, and nothing stops.
TEST(GameFiles, AFailedWriteSaysWhichFileIsNotSaved) {
    support::TempDir dir;
    const auto game = dir / "game";
    // A plain file where the folder should be makes each write below it fail, without depending on
    // permissions.
    ASSERT_TRUE(platform::write_atomically(game, "a file"));
    wardrobe::Saved saved;
    saved.me.emplace();
    saved.me->visible = false;  // unlike the switch read from nowhere: it is written
    testing::internal::CaptureStderr();
    wardrobe::write_cosmetics_files_for_game(game, alex, saved);
    // A second route to the switches file, which is why its sentence appears twice in the expected
    // list.
    wardrobe::save_game_switches(game, {});
    const std::string said = testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    // Takes the output line by line and cuts each at the first ": " after the word "saved". The
    // search starts there because the "Torvane: " prefix has a colon of its own. The system's
    // reason is dropped, as its wording differs between platforms.
    for (std::size_t at = 0, end; (end = said.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(said.substr(at, said.find(": ", said.find("saved", at)) - at));
    EXPECT_EQ(lines, (std::vector<std::string>{"Torvane: the cosmetics ownership is not saved",
                                               "Torvane: the cosmetics confirmation is not saved",
                                               "Torvane: the cosmetics switches are not saved",
                                               "Torvane: the cosmetics switches are not saved"}))
        << said;
}

}  // namespace
