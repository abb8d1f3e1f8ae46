// The accounts list's buttons over recording hooks: one job per account at a
// time under its check's number, and a sign-in only for an account still saved.
#include <gtest/gtest.h>

#include <chrono>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;
using launcher_view_test::Started;

const std::vector<std::string> saved = {"alex", "sam"};

// The program's calls, keeping each "cancel-sign-in" request in `cancels`.
auto recording_cancels(std::vector<json::Value>& cancels) {
    return [&cancels](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        if (name == "cancel-sign-in") cancels.push_back(request);
        return json::Value(json::Object{});
    };
}

// The window's accounts state over recording hooks; `cancels` is for the
// tests that record the program's calls with `recording_cancels`.
struct AccountButtons : ::testing::Test {
    Started started;
    lv::ShellHooks hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    std::vector<json::Value> cancels;
    // The sign-in jobs' requests, in the order they started.
    std::vector<json::Value> sign_ins() const { return started.requests_of("sign-in"); }
};

// As the window opens, each saved account's sign-in is checked (renewal
// allowed) under its own number; an account whose job runs is left alone;
// a check's answer is the account's state, its "checking" step first.
TEST_F(AccountButtons, TheStartUpChecksEachSavedAccountOnce) {
    ASSERT_TRUE(lv::refresh_account(shell, hooks, "sam", false, saved));
    lv::check_saved_accounts(shell, hooks, saved, true);
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"account-refresh", "account-check"}));
    EXPECT_EQ(started.requests[1].find("key")->as_string()->view(), "alex");
    EXPECT_TRUE(*started.requests[1].find("renew")->as_bool());
    const auto generation = *started.requests[1].find("generation")->as_u64();
    lv::apply_message(shell, settings, hooks, sm::AccountCheckStep{"alex", generation, shared_enums::SignInPhase::Keychain});
    EXPECT_EQ(shell.account_steps.at("alex"), 1);
    lv::apply_message(shell, settings, hooks, sm::AccountCheckDone{"alex", generation, "ready", sm::AccountPlay::Ready, "Ready for online play"});
    EXPECT_EQ(shell.account_states.at("alex"), "ready");
    EXPECT_EQ(shell.account_details.at("alex"), "Ready for online play");
    EXPECT_FALSE(shell.account_checks.contains("alex"));
}

// Page switches and the pump check the sign-ins again without renewal, at
// most once a minute, and at once for an account that has no state yet.
TEST_F(AccountButtons, LaterChecksRunWhenTheStatesGrowStale) {
    lv::Instant at{};
    hooks.clock = [&] { return at; };
    const auto answer_all = [&] {
        for (std::size_t i = 0; i < started.requests.size(); ++i) {
            const auto& request = started.requests[i];
            lv::apply_message(shell, settings, hooks,
                              sm::AccountCheckDone{std::string(request.find("key")->as_string()->view()),
                                                   *request.find("generation")->as_u64(), "ready", sm::AccountPlay::Ready, ""});
        }
    };
    const std::vector<std::string> one = {"alex"};
    lv::check_accounts_if_stale(shell, hooks, one);
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"account-check"})) << "none checked yet";
    EXPECT_FALSE(*started.requests[0].find("renew")->as_bool());
    answer_all();
    at += std::chrono::seconds(59);
    lv::check_accounts_if_stale(shell, hooks, one);
    EXPECT_EQ(started.jobs.size(), 1u) << "fresh for 59 seconds";
    lv::check_accounts_if_stale(shell, hooks, saved);
    ASSERT_EQ(started.jobs.size(), 3u) << "an account added meanwhile has no state: a round for all";
    EXPECT_EQ(started.requests[2].find("key")->as_string()->view(), "sam");
    answer_all();
    at += std::chrono::seconds(59);
    lv::check_accounts_if_stale(shell, hooks, saved);
    EXPECT_EQ(started.jobs.size(), 3u);
    at += std::chrono::seconds(1);
    lv::check_accounts_if_stale(shell, hooks, saved);
    EXPECT_EQ(started.jobs.size(), 5u) << "more than 59 seconds on";
}

TEST_F(AccountButtons, OneJobPerAccountAtATimeUnderItsChecksNumber) {
    ASSERT_TRUE(lv::refresh_account(shell, hooks, "alex", false, saved));
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"account-refresh"}));
    EXPECT_EQ(started.requests[0].find("key")->as_string()->view(), "alex");
    const auto first = *started.requests[0].find("generation")->as_u64();

    // While it runs, neither a second Refresh nor Sign out starts a job for it.
    ASSERT_TRUE(lv::refresh_account(shell, hooks, "alex", false, saved));
    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "alex"));
    EXPECT_EQ(started.jobs.size(), 1u);
    // Another account is not held up.
    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "sam"));
    EXPECT_EQ(started.jobs.back(), "sign-out");

    // An answer of an older check leaves the running one alone; its own ends it.
    lv::apply_message(shell, settings, hooks, sm::AccountJobEnded{"alex", first - 1, std::nullopt});
    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "alex"));
    EXPECT_EQ(started.jobs.size(), 2u);
    lv::apply_message(shell, settings, hooks, sm::AccountCheckDone{"alex", first, "ready", sm::AccountPlay::Ready, ""});
    EXPECT_EQ(shell.account_states.at("alex"), "ready");
    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "alex"));
    ASSERT_EQ(started.jobs.size(), 3u);
    EXPECT_GT(*started.requests[2].find("generation")->as_u64(), first);

    // A job that could not start lets its check go.
    lv::Shell other;
    lv::ShellHooks refusing = hooks;
    refusing.start_job = [](std::string_view, const json::Value&) -> base::Result<void> { return base::fail("no"); };
    EXPECT_FALSE(lv::refresh_account(other, refusing, "alex", false, saved));
    EXPECT_TRUE(other.account_checks.empty());
}

// A sign-out that fails keeps the account and puts its error on the card
// alone, over an earlier "Signed in as"; one that works drops the
// account's state and has the lists read again.
TEST_F(AccountButtons, AFailedSignOutIsTheCardsFailureAndTheAccountStays) {
    shell.signed_in_as = "Alex";
    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "sam"));
    const auto generation = *started.requests.back().find("generation")->as_u64();
    shell.account_states["sam"] = "ready";
    lv::apply_message(shell, settings, hooks, sm::AccountJobEnded{"sam", generation, "accounts.json: Permission denied"});
    EXPECT_EQ(shell.sign_in_failure, "accounts.json: Permission denied");
    EXPECT_FALSE(shell.sign_in_error) << "the card says it, no toast";
    EXPECT_FALSE(shell.signed_in_as);
    EXPECT_FALSE(shell.account_checks.contains("sam")) << "no longer busy";
    EXPECT_EQ(shell.account_states.at("sam"), "ready");
    EXPECT_FALSE(shell.accounts_stale);

    ASSERT_TRUE(lv::sign_out_account(shell, hooks, "sam"));
    lv::apply_message(shell, settings, hooks,
                      sm::AccountJobEnded{"sam", *started.requests.back().find("generation")->as_u64(), std::nullopt});
    EXPECT_FALSE(shell.account_states.contains("sam"));
    EXPECT_TRUE(shell.accounts_stale);
}

TEST_F(AccountButtons, ASignInIsForANewAccountOrOneStillSaved) {
    struct Case {
        const char* name;
        std::optional<std::string> key;
        bool needs_refresh_button;  // through "refresh-" of an account that must sign in again
        const char* again;          // the request's account; nullptr: a new one; "" no sign-in
    };
    const Case cases[] = {
        {"a new account", std::nullopt, false, nullptr},
        {"again for a saved one", "sam", false, "sam"},
        {"a removed account", "kim", false, ""},
        {"refresh of one that must sign in again", "alex", true, "alex"},
        {"refresh of a removed one", "kim", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started = {};
        shell = {};
        if (c.needs_refresh_button)
            ASSERT_TRUE(lv::refresh_account(shell, hooks, *c.key, true, saved));
        else
            ASSERT_TRUE(lv::start_sign_in(shell, hooks, c.key, saved));
        if (c.again && std::string(c.again).empty()) {
            EXPECT_TRUE(started.jobs.empty());
            EXPECT_FALSE(shell.signing_in);
            continue;
        }
        ASSERT_EQ(started.jobs, (std::vector<std::string>{"warm-private-browser", "sign-in"}));
        const auto requests = sign_ins();
        const auto* again = requests[0].find("again");
        if (c.again)
            EXPECT_EQ(again->as_string()->view(), c.again);
        else
            EXPECT_FALSE(again);
        EXPECT_TRUE(shell.signing_in);
        EXPECT_TRUE(shell.account_checks.empty());
    }
}

// A sign-in started while one runs (an account's "Sign in again" while a new
// account waits for its code) takes its place: the program is told to stop
// the first, the second runs under a new number and only its answers count.
// The first, approved just before, still saved its account: the lists read it.
TEST_F(AccountButtons, ANewSignInReplacesTheOneUnderWay) {
    hooks.call = recording_cancels(cancels);
    const auto generation = [](const json::Value& request) { return *request.find("generation")->as_u64(); };
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, std::nullopt, saved));
    const auto first = generation(sign_ins()[0]);
    lv::apply_message(shell, settings, hooks, sm::SignInCode{"OLD-CODE", "https://a.example/link", first, true});

    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "alex", saved));
    ASSERT_EQ(started.jobs, (std::vector<std::string>{"warm-private-browser", "sign-in", "sign-in"}));
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(generation(cancels[0]), first);
    const auto second = generation(sign_ins()[1]);
    EXPECT_GT(second, first);
    EXPECT_EQ(sign_ins()[1].find("again")->as_string()->view(), "alex");
    EXPECT_TRUE(shell.signing_in);
    EXPECT_FALSE(shell.sign_in_code) << "the first one's code is gone";
    EXPECT_EQ(shell.sign_in_target, (lv::SignInTarget{"alex", std::nullopt}));

    lv::apply_message(shell, settings, hooks, sm::SignInEnded{"Sam", std::nullopt, first});
    EXPECT_TRUE(shell.signing_in);
    EXPECT_FALSE(shell.signed_in_as);
    EXPECT_TRUE(std::exchange(shell.accounts_stale, false));
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{std::nullopt, "Sign-in cancelled.", first});
    EXPECT_FALSE(shell.sign_in_failure);
    EXPECT_FALSE(shell.accounts_stale);
    lv::apply_message(shell, settings, hooks, sm::SignInCode{"NEW-CODE", "https://a.example/link", second, false});
    ASSERT_TRUE(shell.sign_in_code);
    EXPECT_EQ(shell.sign_in_code->first, "NEW-CODE");

    // An account no longer saved replaces nothing.
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "kim", saved));
    EXPECT_EQ(started.jobs.size(), 3u);
    EXPECT_EQ(cancels.size(), 1u);
    EXPECT_TRUE(shell.sign_in_code);
}

// Cancel tells the program which sign-in to stop and leaves the card idle at
// once; that sign-in's late code and end are dropped, the next one's taken.
TEST_F(AccountButtons, ACancelledSignInsLateAnswersAreDropped) {
    hooks.call = recording_cancels(cancels);
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "sam", saved, "Sam"));
    EXPECT_EQ(shell.sign_in_target, (lv::SignInTarget{"sam", "Sam"}));
    const auto first = *sign_ins()[0].find("generation")->as_u64();
    lv::cancel_sign_in(shell, hooks);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(*cancels[0].find("generation")->as_u64(), first);
    EXPECT_FALSE(shell.signing_in);
    EXPECT_FALSE(shell.sign_in_target);

    ASSERT_TRUE(lv::start_sign_in(shell, hooks, std::nullopt, saved));
    const auto second = *sign_ins()[1].find("generation")->as_u64();
    EXPECT_GT(second, first);
    lv::apply_message(shell, settings, hooks, sm::SignInCode{"OLD-CODE", "https://a.example/link", first, true});
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{std::nullopt, "Sign-in cancelled.", first});
    EXPECT_TRUE(shell.signing_in);
    EXPECT_FALSE(shell.sign_in_code);
    EXPECT_FALSE(shell.sign_in_error);
    lv::apply_message(shell, settings, hooks, sm::SignInCode{"NEW-CODE", "https://a.example/link", second, true});
    ASSERT_TRUE(shell.sign_in_code);
    EXPECT_EQ(shell.sign_in_code->first, "NEW-CODE");
    EXPECT_TRUE(shell.sign_in_private_browser);
    // Approved: the step takes the code's place; a dropped sign-in's step changes nothing.
    lv::apply_message(shell, settings, hooks, sm::SignInStepped{first, shared_enums::SignInPhase::Xbox});
    EXPECT_TRUE(shell.sign_in_code);
    EXPECT_FALSE(shell.sign_in_step);
    lv::apply_message(shell, settings, hooks, sm::SignInStepped{second, shared_enums::SignInPhase::Xbox});
    EXPECT_FALSE(shell.sign_in_code);
    EXPECT_EQ(shell.sign_in_step, std::optional<std::uint8_t>(3));
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{"Alex", std::nullopt, second});
    EXPECT_FALSE(shell.signing_in);
    EXPECT_FALSE(shell.sign_in_step);
    EXPECT_TRUE(shell.accounts_stale);

    // A failed sign-in again keeps its account for "Sign in again"; Cancel forgets it.
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "alex", saved, "Alex"));
    const auto third = *sign_ins()[2].find("generation")->as_u64();
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{std::nullopt, "The code ran out.", third});
    EXPECT_EQ(shell.sign_in_target, (lv::SignInTarget{"alex", "Alex"}));
    lv::cancel_sign_in(shell, hooks);
    EXPECT_FALSE(shell.sign_in_target);
    EXPECT_EQ(cancels.size(), 1u);  // nothing ran to stop
    // A success forgets the target and its name too.
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "alex", saved, "Alex"));
    const auto fourth = *sign_ins()[3].find("generation")->as_u64();
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{"Alex", std::nullopt, fourth});
    EXPECT_FALSE(shell.sign_in_target);
}

// A device-code sign-in that saved its account has every saved account's
// sign-in checked again, without renewal, once the lists are read, however
// fresh the last round: an account signed in again no longer reads "Sign in
// again". A failed sign-in, or a dropped one's late end, leaves the round to
// the minute.
TEST_F(AccountButtons, AFinishedSignInChecksTheSavedAccountsAgain) {
    const auto answered = [&] {
        for (const auto& request : started.requests_of("account-check"))
            lv::apply_message(shell, settings, hooks,
                              sm::AccountCheckDone{std::string(request.find("key")->as_string()->view()),
                                                   *request.find("generation")->as_u64(), "sign_in_required", sm::AccountPlay::NotReady, ""});
        return started.count("account-check");
    };
    lv::check_saved_accounts(shell, hooks, saved, true);
    ASSERT_EQ(answered(), 2u);
    const auto ended = [&](std::optional<std::string> name, std::uint64_t generation) {
        lv::apply_message(shell, settings, hooks,
                          sm::SignInEnded{std::move(name), std::nullopt, generation});
        lv::check_accounts_if_stale(shell, hooks, saved);
        return answered();
    };
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "alex", saved));
    auto generation = *sign_ins().back().find("generation")->as_u64();
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{std::nullopt, "The code ran out.", generation});
    lv::check_accounts_if_stale(shell, hooks, saved);
    EXPECT_EQ(answered(), 2u) << "a failed sign-in saved nothing";
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "alex", saved));
    generation = *sign_ins().back().find("generation")->as_u64();
    EXPECT_EQ(ended("Alex", generation - 1), 2u) << "an earlier sign-in's late end";

    ASSERT_EQ(ended("Alex", generation), 4u);
    for (const auto& request : started.requests_of("account-check") | std::views::drop(2))
        EXPECT_FALSE(*request.find("renew")->as_bool());
    lv::check_accounts_if_stale(shell, hooks, saved);
    EXPECT_EQ(answered(), 4u) << "one round for one sign-in";
}

// A sign-in that saved its account takes away the hint under Play that asked
// for it; one that failed, or was dropped, leaves the hint.
TEST_F(AccountButtons, ASignInThatEndsWithAnAccountClearsTheHintUnderPlay) {
    hooks.call = recording_cancels(cancels);
    const std::string hint = "Enter a username under Account to play on Lumeric. Sign in first.";
    const auto sign_in = [&] {
        EXPECT_TRUE(lv::start_sign_in(shell, hooks, std::nullopt, saved));
        return *started.requests.back().find("generation")->as_u64();
    };
    shell.game.play_error = hint;
    auto generation = sign_in();
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{std::nullopt, "The code ran out.", generation});
    EXPECT_EQ(shell.game.play_error, hint);
    EXPECT_FALSE(shell.account_ready);

    generation = sign_in();
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{"Alex", std::nullopt, generation + 1});
    EXPECT_EQ(shell.game.play_error, hint) << "another sign-in's end";
    lv::apply_message(shell, settings, hooks, sm::SignInEnded{"Alex", std::nullopt, generation});
    EXPECT_FALSE(shell.game.play_error);
    EXPECT_TRUE(shell.account_ready);
}

// A sign-in first starts the job that looks up the private-window browser
// (once a run), so its code shows with the answer; the program is only asked
// what it knows, and the pump, on its clock while the job runs, takes the
// answer once there is one. A program that knows it already starts no job.
TEST_F(AccountButtons, ASignInWarmsThePrivateWindowBrowserAndThePumpTakesItsAnswer) {
    std::optional<bool> known;
    int asked = 0;
    hooks.call = [&](std::string_view name, const json::Value&) -> base::Result<json::Value> {
        if (name != "private-browser") return json::Value(json::Object{});
        ++asked;
        if (!known) return json::Value(json::Object{});
        return json::Value(json::Object{{"known", true}, {"private", *known}});
    };
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, std::nullopt, saved));
    EXPECT_EQ(started.jobs, (std::vector<std::string>{"warm-private-browser", "sign-in"}));
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::chrono::nanoseconds::zero()) << "asked on the pump's clock";
    EXPECT_FALSE(lv::pump(shell, settings, hooks));
    EXPECT_FALSE(shell.private_browser);

    known = true;
    EXPECT_TRUE(lv::pump(shell, settings, hooks)) << "the answer redraws";
    EXPECT_EQ(shell.private_browser, std::optional<bool>(true));
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::nullopt);
    const int asked_then = asked;
    EXPECT_FALSE(lv::pump(shell, settings, hooks));
    lv::cancel_sign_in(shell, hooks);
    ASSERT_TRUE(lv::start_sign_in(shell, hooks, "sam", saved));
    EXPECT_EQ(started.count("warm-private-browser"), 1u);
    EXPECT_EQ(asked, asked_then) << "a known answer is not asked again";

    lv::Shell other;
    started = {};
    known = false;
    lv::warm_private_browser(other, hooks);
    EXPECT_TRUE(started.jobs.empty());
    EXPECT_EQ(other.private_browser, std::optional<bool>(false));
}

}  // namespace
