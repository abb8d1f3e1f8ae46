// What changes, claims and job answers do to the window's wardrobe.
#include "wardrobe_page/state.hpp"

#include <gtest/gtest.h>

#include "support/wardrobe_fixtures.hpp"

namespace wardrobe_page {
namespace {

using namespace std::chrono_literals;
using wardrobe::Change;
using wardrobe::WardrobeError;
using Clock = std::chrono::steady_clock;

const std::string alex = "0123456789abcdef0123456789abcdef";
const Clock::time_point now = Clock::now();

using support::equip;
using support::visible;

// The session ends an hour after it is made, far beyond the fixed `now` the tests pass in, so it
// counts as live throughout. Passing a null handle instead stands for being signed out.
wardrobe::SessionHandle live_session() {
    return std::make_shared<wardrobe::WardrobeSession>(wardrobe::WardrobeSession{"t", alex, "Alex", Clock::now() + 1h});
}

// A wardrobe as it is after a load: profile and catalogue present, nothing pending, no notice. The
// catalogue holds one item, "hat2", named in English and French only, so another language or
// another id has to take a fallback. The result is an optional because the functions under test
// take the window's wardrobe that way.
std::optional<WardrobeState> opened(bool busy, wardrobe::SessionHandle session) {
    WardrobeState state;
    state.account_uuid = alex;
    state.generation = 3;
    state.busy = busy;
    state.session = std::move(session);
    state.saved.me.emplace();
    state.saved.catalogue.emplace();
    wardrobe::Entry hat;
    hat.id = "hat2";
    hat.names = {{"en_us", "Blue Hat"}, {"fr_fr", "Chapeau bleu"}};
    state.saved.catalogue->items.push_back(hat);
    return state;
}

// An answer that fits the given state: the same account and generation, no error, message, session
// or models. `saved` is a copy taken at the call, so a change queued on the state afterwards is
// missing from the answer, just like one made while a job runs. The tests below depend on that
// order.
wardrobe::WardrobeAnswer answer_for(const WardrobeState& state) {
    wardrobe::WardrobeAnswer answer;
    answer.uuid = state.account_uuid;
    answer.generation = state.generation;
    answer.saved = state.saved;
    return answer;
}

// A sync starts only with a live session and no job running; in the other cases the change is
// still saved and queued. The message names the item from the catalogue and falls back to the bare
// id, as "gone" shows.
TEST(WardrobeChange, TextsNoticeAndWhetherASyncStarts) {
    const struct {
        const char* label;
        bool busy;
        bool live;
        Change change;
        std::string_view ui;
        std::string message;
        bool sync;
        std::optional<std::string> notice;
    } cases[] = {
        {"online", false, true, equip("head", "hat2"), "en", "Equipped Blue Hat. Others see it the next time they meet you.",
         true, std::nullopt},
        {"portuguese reads English", false, true, equip("head", "hat2"), "pt-br",
         "Equipped Blue Hat. Others see it the next time they meet you.", true, std::nullopt},
        {"not in the catalogue", false, true, equip("head", "gone"), "en",
         "Equipped gone. Others see it the next time they meet you.", true, std::nullopt},
        {"taken off while a job runs", true, true, equip("head", std::nullopt), "en",
         "Taken off. Others see it the next time they meet you.", false, std::nullopt},
        {"offline", false, false, visible(false), "en", "Other players see you without your cosmetics.", false,
         "Saved on this computer. It syncs when you're back online."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto wardrobe = opened(c.busy, c.live ? live_session() : nullptr);
        auto after = change_outfit(wardrobe, c.change, c.ui, now);
        EXPECT_TRUE(after.save);
        EXPECT_EQ(after.message, c.message);
        EXPECT_EQ(after.sync, c.sync);
        // Starting a sync marks the wardrobe busy itself; a job that was already running leaves it
        // busy without a second one.
        EXPECT_EQ(wardrobe->busy, c.busy || c.sync);
        // The change stays pending even when a sync starts, since only the job's answer can settle
        // it.
        EXPECT_EQ(wardrobe->saved.pending, std::vector<Change>{c.change});
        EXPECT_EQ(wardrobe->notice ? std::optional(wardrobe->notice->text) : std::nullopt, c.notice);
        // `mine` is filled for a change of visibility alone, not for an equipped or removed item.
        EXPECT_EQ(after.mine.has_value(), std::holds_alternative<Change::Visible>(c.change.what));
    }
    // Without a wardrobe there is nothing to change, and the call reports that instead of failing.
    std::optional<WardrobeState> none;
    EXPECT_FALSE(change_outfit(none, visible(true), "en", now).changed);

    // An ended session counts as none.
    auto ended = opened(false, std::make_shared<wardrobe::WardrobeSession>(
                                   wardrobe::WardrobeSession{"t", alex, "Alex", Clock::now() - 1s}));
    EXPECT_FALSE(change_outfit(ended, visible(true), "en", now).sync);
}

TEST(WardrobeClaim, OneJobAtATimeAndASessionFirst) {
    auto wardrobe = opened(false, live_session());
    // The claim marks the wardrobe busy before any job answers, which is what turns the second
    // call away.
    EXPECT_TRUE(start_founder_claim(wardrobe, now));
    EXPECT_FALSE(start_founder_claim(wardrobe, now));  // the second click finds it busy
    auto signed_out = opened(false, nullptr);
    EXPECT_FALSE(start_founder_claim(signed_out, now));
    // A refusal for lack of a session leaves a notice that tells the player what to do.
    EXPECT_EQ(signed_out->notice->text, "Your Wardrobe session ended. Open the Wardrobe again.");
}

// Each case gives an error, a message or both. A message alone becomes the notice, a message with
// an error gives way to the text about the failed sync, and an error alone shows only in the load
// status.
TEST(WardrobeAnswer, StatusNoticeAndTheChangesMadeMeanwhile) {
    const auto wall = std::chrono::system_clock::time_point(std::chrono::seconds(0));
    const struct {
        const char* label;
        std::optional<WardrobeError> error;
        std::optional<std::string> message;
        LoadStatus status;
        // Only the start of the status text is compared: the host without its scheme, then the
        // error's code or name. What follows the last separator is left unchecked.
        std::string_view status_start;
        std::optional<std::string> notice;
    } cases[] = {
        {"loaded", std::nullopt, std::nullopt, LoadStatus::Loaded, "", std::nullopt},
        {"offline", WardrobeError::offline(), std::nullopt, LoadStatus::Offline, "", std::nullopt},
        {"account", WardrobeError::account("Sign in with a Minecraft account first."), std::nullopt,
         LoadStatus::Message, "Sign in with a Minecraft account first.", std::nullopt},
        {"signed out", WardrobeError::signed_out(), std::nullopt, LoadStatus::Failed, "c.example \u00b7 SignedOut \u00b7 ",
         std::nullopt},
        {"sync", std::nullopt, "Equipped Cape.", LoadStatus::Loaded, "", "Equipped Cape."},
        {"sync failed", WardrobeError::service(503), "Equipped Cape.", LoadStatus::Failed, "c.example \u00b7 503 \u00b7 ",
         "Couldn't sync your outfit. It'll try again when you're online."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto wardrobe = opened(true, nullptr);
        // An old notice is planted so that the cases expecting none prove that an answer clears
        // it.
        wardrobe->notice = Notice{"old", now};
        auto answer = answer_for(*wardrobe);
        answer.error = c.error;
        answer.message = c.message;
        answer.session = live_session();
        auto after = apply_wardrobe_answer(wardrobe, std::move(answer), "https://c.example", wall, now);
        EXPECT_TRUE(after.applied);
        // The game's files are due for an update only after an answer without an error, whereas
        // the session is taken over in both cases.
        EXPECT_EQ(after.game_files, !c.error);
        EXPECT_FALSE(wardrobe->busy);
        EXPECT_TRUE(wardrobe->session);
        EXPECT_EQ(wardrobe->load_status, c.status);
        EXPECT_TRUE(wardrobe->status_text.starts_with(c.status_start)) << wardrobe->status_text;
        EXPECT_EQ(wardrobe->notice ? std::optional(wardrobe->notice->text) : std::nullopt, c.notice);
    }

    // Another account's or an earlier wardrobe's answer changes nothing.
    auto wardrobe = opened(true, nullptr);
    // Each pair has one half right: the first has the account but generation 2 instead of 3, the
    // second the generation but another account. Both halves must match for an answer to be
    // applied.
    for (auto [uuid, generation] : {std::pair{alex, std::uint64_t{2}}, {std::string(32, 'f'), std::uint64_t{3}}}) {
        auto stale = answer_for(*wardrobe);
        stale.uuid = uuid;
        stale.generation = generation;
        // Without its profile, a stale answer applied by mistake would show, as `saved.me` would
        // vanish from the wardrobe.
        stale.saved.me.reset();
        EXPECT_FALSE(apply_wardrobe_answer(wardrobe, std::move(stale), "", wall, now).applied);
        EXPECT_TRUE(wardrobe->busy);
        EXPECT_TRUE(wardrobe->saved.me);
    }

    // A change made while the job ran stays queued and shown on the answer's state.
    wardrobe->handed = {};
    auto answer = answer_for(*wardrobe);
    // Queued after the answer was built, so the cape is in the wardrobe's state but not in the
    // answer's. Applying the answer must carry it over rather than replace it.
    wardrobe::queue_change(wardrobe->saved, equip("back", "cape"));
    // A null model still takes an entry, which is enough to count whether the map is kept.
    answer.models["hat2"] = nullptr;
    auto after = apply_wardrobe_answer(wardrobe, std::move(answer), "", wall, now);
    EXPECT_TRUE(after.save);
    EXPECT_EQ(wardrobe->saved.pending, std::vector<Change>{equip("back", "cape")});
    // The pending cape is laid over the answer's profile, so the player goes on seeing it; `at`
    // would throw if the slot had been lost.
    EXPECT_EQ(wardrobe->saved.me->equipped.at("back"), "cape");
    EXPECT_EQ(wardrobe->models.size(), 1u);
    // An answer without models keeps them.
    EXPECT_TRUE(apply_wardrobe_answer(wardrobe, answer_for(*wardrobe), "", wall, now).applied);
    // The one entry comes from the answer before: an empty model map means nothing new, not that
    // the models are gone.
    EXPECT_EQ(wardrobe->models.size(), 1u);
    EXPECT_FALSE(wardrobe->busy);

    // With the answer's session live, such a change is handed to a sync at
    // once; after an error it waits for the retry.
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        auto held = opened(true, nullptr);
        auto ended = answer_for(*held);
        ended.session = live_session();
        if (failed) ended.error = wardrobe::WardrobeError::service(503);
        // Again queued after the answer's copy was taken. On success the wardrobe turns busy once
        // more and `handed` holds the hat; after the 503 it is idle with `handed` empty. The hat
        // stays pending both ways, so a failure loses nothing.
        wardrobe::queue_change(held->saved, equip("head", "hat2"));
        const auto then = apply_wardrobe_answer(held, std::move(ended), "", wall, now);
        EXPECT_EQ(then.sync, !failed);
        EXPECT_EQ(held->busy, !failed);
        EXPECT_EQ(held->handed, failed ? std::vector<Change>{} : std::vector<Change>{equip("head", "hat2")});
        EXPECT_EQ(held->saved.pending, std::vector<Change>{equip("head", "hat2")});
    }
    // A job that ended well with nothing made meanwhile starts nothing.
    auto quiet = opened(true, nullptr);
    auto ended = answer_for(*quiet);
    // The live session rules out the other reason for not syncing: here it is the empty queue
    // alone that starts nothing.
    ended.session = live_session();
    EXPECT_FALSE(apply_wardrobe_answer(quiet, std::move(ended), "", wall, now).sync);
}

// `opens_wardrobe` decides whether a load may start and `open_wardrobe` then sets up the state for
// it. The load's end is played by clearing `busy` by hand.
TEST(WardrobeOpen, OneLoadAtATimeAndOnlyTheSamePlayerCarriesOver) {
    std::optional<WardrobeState> wardrobe;
    EXPECT_TRUE(opens_wardrobe(wardrobe, alex));
    wardrobe::Saved saved;
    saved.pending = {visible(false)};
    open_wardrobe(wardrobe, alex, saved, {}, 1);
    EXPECT_TRUE(wardrobe->busy);
    EXPECT_EQ(wardrobe->load_status, LoadStatus::Loading);
    // The load takes the saved pending changes along, so they are marked as handed and not
    // mistaken for changes made meanwhile.
    EXPECT_EQ(wardrobe->handed, saved.pending);
    EXPECT_FALSE(opens_wardrobe(wardrobe, alex));  // its load still runs

    // The load is over and the player has signed in, picked a slot and been shown a notice.
    // Reopening for the same account keeps the session and the slot but drops the notice, and the
    // new generation makes answers to the earlier load stale.
    wardrobe->busy = false;
    wardrobe->session = live_session();
    wardrobe->selected_slot = "back";
    wardrobe->notice = Notice{"x", now};
    ASSERT_TRUE(opens_wardrobe(wardrobe, alex));
    open_wardrobe(wardrobe, alex, {}, {}, 2);
    EXPECT_TRUE(wardrobe->session);
    EXPECT_EQ(wardrobe->selected_slot, "back");
    EXPECT_FALSE(wardrobe->notice);
    EXPECT_EQ(wardrobe->generation, 2u);

    const std::string other(32, 'e');
    ASSERT_TRUE(opens_wardrobe(wardrobe, other));  // busy, but another player's
    open_wardrobe(wardrobe, other, {}, {}, 3);
    EXPECT_FALSE(wardrobe->session);
    // Another account starts from the default slot and without a session, so nothing of the
    // previous player carries over.
    EXPECT_EQ(wardrobe->selected_slot, "head");

    EXPECT_FALSE(opens_wardrobe(wardrobe, std::nullopt));
    // Asking with no account also empties the wardrobe, beyond answering no.
    EXPECT_FALSE(wardrobe);
}

// The result says whether the claim page is offered. The pair holds the freshly fetched claim and
// the saved one: an absent fetched claim keeps the last known one, while the saved claim is
// replaced even by nothing.
TEST(ClaimRefresh, AFailedFetchKeepsTheWindowAndTheWardrobesClaimCountsFirst) {
    wardrobe::Claim open;
    open.open = true;
    wardrobe::Claim quiet;
    ClaimsKept kept;
    std::optional<WardrobeState> none;
    EXPECT_TRUE(apply_claim_refresh(kept, {open, std::nullopt}, false, none));
    // The fetch failed: the open window stays; the saved claim goes.
    kept.saved_claim = open;
    EXPECT_TRUE(apply_claim_refresh(kept, {std::nullopt, std::nullopt}, false, none));
    EXPECT_TRUE(kept.shop_claim->open);
    EXPECT_FALSE(kept.saved_claim);
    // Nothing announced any more: not offered (the page then goes Home), unless switched on.
    EXPECT_FALSE(apply_claim_refresh(kept, {quiet, open}, false, opened(false, nullptr)));
    EXPECT_TRUE(apply_claim_refresh(kept, {quiet, std::nullopt}, true, none));
    // Without a loaded wardrobe, the saved claim counts.
    EXPECT_TRUE(apply_claim_refresh(kept, {quiet, open}, false, none));
}

// The limit itself is excluded: at exactly four seconds the notice is gone. The time is an
// argument, so the test needs no waiting.
TEST(WardrobeNotice, ShowsUntilFourWholeSecondsHavePassed) {
    const Notice notice{"x", now};
    EXPECT_TRUE(notice_shows(notice, now + 3900ms));
    EXPECT_FALSE(notice_shows(notice, now + 4s));
}

}  // namespace
}  // namespace wardrobe_page
