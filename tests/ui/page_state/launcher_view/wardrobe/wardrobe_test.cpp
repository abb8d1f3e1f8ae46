// The Launcher's wardrobe against a program that answers its calls as told:
// what an opening, a change, a claim and the jobs' answers start, save and show.
#include "launcher_view/wardrobe/wardrobe_window.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"
#include "support/fake_cosmetics.hpp"
#include "support/wardrobe_fixtures.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;
using namespace std::chrono_literals;
using support::equip;
using support::visible;

// Plays the program's side of the wardrobe: Program answers the direct calls, and answered builds
// what a finished job would send back. Opening the wardrobe makes the "wardrobe-open" call and
// then starts a load job; changes, syncs and claims follow from the state which that job's answer
// leaves in shell.wardrobe. An answer counts only if its player and generation match the open
// wardrobe, so answered must be called after the opening it replies to. Time comes from
// started.at, which the tests move forward by hand.
const std::string alex = "0123456789abcdef0123456789abcdef";

// Dereferences the parse result unchecked, so it is meant only for well-formed text written in
// this file.
json::Value parsed(std::string_view text) { return *json::parse(text); }

// The state saved on this computer: one owned hat, nothing worn and nothing pending. It is joined
// from alex, which therefore has to be defined above it. The claim is open but does not say
// whether it was claimed.
const std::string saved_me =
    R"({"catalogue":{"items":[{"id":"hat","hash":"h1","slot":"head","names":{"en_us":"Blue Hat"}}],"claim":{"state":"open","items":[]}},)"
    R"("me":{"uuid":")" + alex + R"(","name":"Alex","owned":["hat"],"equipped":{},"visible":true,"claim":{"state":"open","items":[]},"purchases":[]},"pending":[]})";

// A program whose calls answer as the test says and are logged with their requests.
struct Program {
    launcher_view_test::Started started;
    std::vector<std::pair<std::string, json::Value>> calls;
    // Without a value, "wardrobe-open" answers with a null uuid, as when nobody plays.
    std::optional<std::string> playing = alex;
    // The returned hook keeps a pointer to this Program, so the Program has to outlive the hooks
    // and stay where it is; each test declares it first. Calls other than "wardrobe-open" succeed
    // with an empty object.
    lv::ShellHooks hooks() {
        auto h = started.hooks();
        h.call = [this](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            calls.emplace_back(std::string(name), request);
            if (name != "wardrobe-open") return json::Value(json::Object{});
            if (!playing) return parsed(R"({"uuid":null})");
            return parsed(R"({"uuid":")" + *playing + R"(","name":"Alex","saved":)" + saved_me + R"(,"skin":null,"slim":false})");
        };
        return h;
    }
    std::size_t called(std::string_view name) const {
        return std::ranges::count_if(calls, [&](const auto& call) { return call.first == name; });
    }
    // Searches from the newest call backwards and throws when the name was never called, so a
    // missing call fails the test. The reference points into calls and may dangle once another
    // call is logged.
    const json::Value& last(std::string_view name) const {
        for (auto at = calls.rbegin(); at != calls.rend(); ++at)
            if (at->first == name) return at->second;
        throw std::logic_error("no such call");
    }
};

// Copies the uuid and generation from the open wardrobe so that the answer is accepted, which
// requires one to be open. Its saved state is always saved_me, so a change made in the meantime is
// missing from it. No session_ms stands for an answer without a session.
sm::WardrobeAnswered answered(const lv::Shell& shell, std::string job, std::optional<std::uint64_t> session_ms) {
    const auto& state = *shell.wardrobe.wardrobe;
    sm::WardrobeAnswered answer;
    answer.job = std::move(job);
    answer.uuid = state.account_uuid;
    answer.generation = state.generation;
    answer.saved = parsed(saved_me);
    answer.session_ms = session_ms;
    answer.base = "https://cosmetics.test";
    return answer;
}

// Returns null for an absent field, which lets the tests also check that a request leaves
// something out.
const json::Value* field(const json::Value& value, std::string_view name) { return value.find(name); }

TEST(WardrobeWindow, AnOpeningLoadsAndItsAnswerBuildsEachModelOnce) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::prepare_wardrobe_page(shell, hooks);
    ASSERT_TRUE(shell.wardrobe.wardrobe);
    EXPECT_TRUE(shell.wardrobe.wardrobe->busy);
    ASSERT_EQ(program.started.jobs, std::vector<std::string>{"wardrobe-load"});
    const auto& load = program.started.requests[0];
    EXPECT_EQ(field(load, "uuid")->as_string()->view(), alex);
    // No load has answered yet, so there is no live session for this one to reuse.
    EXPECT_EQ(*field(load, "session")->as_bool(), false);
    EXPECT_TRUE(load.find("saved") && load.find("saved")->find("me")) << "the load starts from the saved state";

    // The page drawn again while the load runs opens nothing more.
    lv::prepare_wardrobe_page(shell, hooks);
    EXPECT_EQ(program.started.count("wardrobe-load"), 1u);

    auto answer = answered(shell, "load", 3600000);
    answer.models.push_back({"hat", "h1", support::minimal_item_file("hat", "head")});
    // Content that cannot be read as an item is left out without failing the load: two models are
    // sent, one is kept, and the status is still Loaded.
    answer.models.push_back({"bad", "b1", "not an item"});
    EXPECT_TRUE(lv::apply_wardrobe_answered(shell, hooks, answer));
    const auto& state = *shell.wardrobe.wardrobe;
    EXPECT_EQ(state.load_status, wardrobe_page::LoadStatus::Loaded);
    EXPECT_FALSE(state.busy);
    ASSERT_EQ(state.models.size(), 1u);
    ASSERT_TRUE(state.session);
    EXPECT_TRUE(state.session->session.empty()) << "the token stays with the program";
    EXPECT_TRUE(wardrobe::session_is_live(*state.session));
    EXPECT_EQ(program.called("wardrobe-game-files"), 1u);
    // Keeps the shared model itself, so the last check can compare identity and not just content.
    const auto hat = state.models.at("hat");

    // Switched to again: a new load that reuses the session, and the same model for the same file.
    shell.wardrobe_reload = true;
    lv::prepare_wardrobe_page(shell, hooks);
    EXPECT_EQ(*field(program.started.requests.back(), "session")->as_bool(), true);
    // Built after the page is prepared again, because it has to carry the generation of the new
    // opening.
    auto again = answered(shell, "load", 3600000);
    again.models.push_back({"hat", "h1", support::minimal_item_file("hat", "head")});
    lv::apply_wardrobe_answered(shell, hooks, again);
    // The same pointer proves that the unchanged hash "h1" kept the old model; a rebuilt one would
    // be equal in content yet live elsewhere.
    EXPECT_EQ(shell.wardrobe.wardrobe->models.at("hat"), hat);
}

TEST(WardrobeWindow, NobodyPlayingShowsTheSignInAndStartsNothing) {
    Program program;
    program.playing.reset();
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::prepare_wardrobe_page(shell, hooks);
    // An opening without a player leaves no wardrobe state at all, so code that reads it must
    // check first; nobody_plays is what tells the page to ask for a sign-in.
    EXPECT_FALSE(shell.wardrobe.wardrobe);
    EXPECT_TRUE(shell.wardrobe.nobody_plays);
    EXPECT_TRUE(program.started.jobs.empty());
}

TEST(WardrobeWindow, AnswersOfAnotherWardrobeAreDropped) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::open_wardrobe(shell, hooks);
    auto stale = answered(shell, "load", std::nullopt);
    // One generation off is enough to be dropped, even for the right player. The second answer
    // tests the opposite: right generation, wrong player.
    stale.generation += 1;
    EXPECT_FALSE(lv::apply_wardrobe_answered(shell, hooks, stale));
    auto other = answered(shell, "load", std::nullopt);
    other.uuid = "fedcba9876543210fedcba9876543210";
    EXPECT_FALSE(lv::apply_wardrobe_answered(shell, hooks, other));
    // A dropped answer must not end the load that is still running, or a second job could start
    // beside it.
    EXPECT_TRUE(shell.wardrobe.wardrobe->busy);
    EXPECT_EQ(program.called("wardrobe-game-files"), 0u);
}

TEST(WardrobeWindow, AChangeIsSavedAtOnceAndSyncedOnlyWithALiveSessionWhileIdle) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::open_wardrobe(shell, hooks);

    // While the load runs: saved, with the game's first switch, but not synced.
    lv::change_outfit(shell, hooks, visible(false));
    EXPECT_EQ(program.called("wardrobe-change"), 1u);
    EXPECT_EQ(*field(program.last("wardrobe-change"), "mine")->as_bool(), false);
    EXPECT_EQ(program.started.count("wardrobe-sync"), 0u);

    // The load's answer did not have it: it is queued again, saved again, and
    // sent at once through the load's live session, with no text of its own.
    lv::apply_wardrobe_answered(shell, hooks, answered(shell, "load", 3600000));
    ASSERT_EQ(shell.wardrobe.wardrobe->saved.pending.size(), 1u);
    EXPECT_EQ(program.called("wardrobe-change"), 2u);
    // The second save comes from merging the load's answer and not from a click, so it leaves the
    // switch out.
    EXPECT_EQ(field(program.last("wardrobe-change"), "mine"), nullptr);
    ASSERT_EQ(program.started.count("wardrobe-sync"), 1u);
    EXPECT_EQ(field(program.started.requests.back(), "message"), nullptr);
    EXPECT_TRUE(shell.wardrobe.wardrobe->busy);
    // This answer has nothing pending, and the count stays at one: a finished sync must not set
    // off another by itself.
    lv::apply_wardrobe_answered(shell, hooks, answered(shell, "sync", 3600000));
    EXPECT_FALSE(shell.wardrobe.wardrobe->busy);
    EXPECT_EQ(program.started.count("wardrobe-sync"), 1u);

    // Idle with a live session: the next change syncs, with its text.
    lv::change_outfit(shell, hooks, equip("head", "hat"));
    ASSERT_EQ(program.started.count("wardrobe-sync"), 2u);
    const auto& sync = program.started.requests.back();
    // "Blue Hat" is the catalogue's name for the id "hat", so the text is put together before the
    // sync is sent and travels with the request.
    EXPECT_EQ(field(sync, "message")->as_string()->view(), "Equipped Blue Hat. Others see it the next time they meet you.");
    EXPECT_TRUE(shell.wardrobe.wardrobe->busy);

    // Its answer shows the text until four whole seconds have passed, then one redraw ends it.
    auto done = answered(shell, "sync", 3600000);
    // The text shows only because the answer brings it back.
    done.message = "Equipped Blue Hat. Others see it the next time they meet you.";
    lv::apply_wardrobe_answered(shell, hooks, done);
    ASSERT_TRUE(shell.wardrobe.wardrobe->notice);
    // 3999 ms is still inside the four seconds, so the tick asks for no redraw. One millisecond
    // more reaches 4000 and gives true once; the tick after that has no notice left to end.
    program.started.at += 3999ms;
    EXPECT_FALSE(lv::wardrobe_tick(shell, hooks));
    program.started.at += 1ms;
    EXPECT_TRUE(lv::wardrobe_tick(shell, hooks));
    EXPECT_FALSE(lv::wardrobe_tick(shell, hooks));
}

TEST(WardrobeWindow, WithoutASessionAChangeStaysOnThisComputer) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::open_wardrobe(shell, hooks);
    // The load succeeds but brings no session. The wardrobe is then idle, so it is the missing
    // session alone that holds back the sync and the claim.
    lv::apply_wardrobe_answered(shell, hooks, answered(shell, "load", std::nullopt));
    lv::change_outfit(shell, hooks, equip("head", std::nullopt));
    EXPECT_EQ(program.started.count("wardrobe-sync"), 0u);
    ASSERT_TRUE(shell.wardrobe.wardrobe->notice);
    EXPECT_EQ(shell.wardrobe.wardrobe->notice->text, "Saved on this computer. It syncs when you're back online.");
    lv::start_founder_claim(shell, hooks);
    EXPECT_EQ(program.started.count("wardrobe-claim"), 0u);
    // The refused claim replaces the notice of the change before it, since the wardrobe shows one
    // notice at a time.
    EXPECT_EQ(shell.wardrobe.wardrobe->notice->text, "Your Wardrobe session ended. Open the Wardrobe again.");
}

TEST(WardrobeWindow, AClaimStartsOnceWhileItRuns) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::open_wardrobe(shell, hooks);
    lv::apply_wardrobe_answered(shell, hooks, answered(shell, "load", 3600000));
    // The load's answer has made the wardrobe idle with a live session, so the first press starts
    // the job and only the running claim can stop the second.
    lv::start_founder_claim(shell, hooks);
    lv::start_founder_claim(shell, hooks);
    EXPECT_EQ(program.started.count("wardrobe-claim"), 1u);
}

TEST(WardrobeWindow, TheClaimRefreshRunsAtOnceThenEvery1800SecondsAfterItsAnswer) {
    Program program;
    const auto hooks = program.hooks();
    lv::Shell shell;
    lv::start_claim_refresh(shell, hooks);
    // Starting again while the first refresh is unanswered adds no job.
    lv::start_claim_refresh(shell, hooks);
    EXPECT_EQ(program.started.count("cosmetics-claim-refresh"), 1u);

    sm::ClaimsRefreshed first;
    first.shop = parsed(R"({"state":"open","items":[],"open":true})");
    lv::apply_claims_refreshed(shell, hooks, first);
    EXPECT_TRUE(lv::cosmetics_offered(shell));

    // The wait is counted from the answer, which came at the clock's starting time: at 1799 s
    // nothing runs, at 1800 s the second refresh starts.
    program.started.at += 1799s;
    lv::wardrobe_tick(shell, hooks);
    EXPECT_EQ(program.started.count("cosmetics-claim-refresh"), 1u);
    program.started.at += 1s;
    lv::wardrobe_tick(shell, hooks);
    EXPECT_EQ(program.started.count("cosmetics-claim-refresh"), 2u);

    // A failed public fetch keeps the window it had.
    lv::apply_claims_refreshed(shell, hooks, sm::ClaimsRefreshed{});
    EXPECT_TRUE(lv::cosmetics_offered(shell));
}

TEST(WardrobeWindow, ARefreshThatOffersNothingLeavesTheWardrobeForHome) {
    struct Case {
        lv::Page page;
        bool enabled;
        lv::Page after;
    };
    // The closed shop sends the player home only from the Wardrobe or Shop page, and only while
    // shell.cosmetics is false. With it true the page stays, and an unrelated page such as Mods is
    // left alone either way.
    const Case cases[] = {
        {lv::Page::Wardrobe, false, lv::Page::Home},
        {lv::Page::Shop, false, lv::Page::Home},
        {lv::Page::Wardrobe, true, lv::Page::Wardrobe},
        {lv::Page::Mods, false, lv::Page::Mods},
    };
    for (const auto& c : cases) {
        Program program;
        const auto hooks = program.hooks();
        lv::Shell shell;
        shell.cosmetics = c.enabled;
        shell.page = c.page;
        sm::ClaimsRefreshed refreshed;
        refreshed.shop = parsed(R"({"state":"open","items":[],"open":false,"starts_at":1})");
        lv::start_claim_refresh(shell, hooks);
        lv::apply_claims_refreshed(shell, hooks, refreshed);
        // The page is cast to a number because a scoped enum cannot be streamed into the failure
        // message.
        EXPECT_EQ(shell.page, c.after) << static_cast<int>(c.page) << " " << c.enabled;
    }
}

}  // namespace
