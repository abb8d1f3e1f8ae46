// The device-code sign-in on a virtual clock against the sign-in fakes: the
// polling rules, cancelling, the states of a started sign-in and keeping the
// account.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "account/account.hpp"
#include "fake_credentials.hpp"
#include "sign_in_kit.hpp"

using account::SignInPhase;
using account_test::SignInKit;
using support::Reply;
using support::SignInRoute;

namespace {

constexpr const char* alex = "0123456789abcdef0123456789abcdef";

Reply json_reply(int status, std::string body) { return Reply{.status = status, .body = std::move(body)}; }
Reply pending() { return json_reply(400, R"({"error":"authorization_pending"})"); }
Reply slow_down() { return json_reply(400, R"({"error":"slow_down"})"); }

std::string code_reply(std::string_view extra) {
    return fmt::format(R"({{"user_code":"ABCD","device_code":"dc"{}}})", extra);
}

// Seconds since the code came, at each token request.
struct PollTimes {
    SignInKit& kit;
    std::vector<std::int64_t> seconds;
    explicit PollTimes(SignInKit& k) : kit(k) {
        kit.fake.on_request([this](SignInRoute route) {
            if (route == SignInRoute::DeviceToken)
                seconds.push_back(std::chrono::duration_cast<std::chrono::seconds>(kit.time.steady.time_since_epoch()).count());
        });
    }
};

}  // namespace

TEST(DeviceCode, IntervalsSlowDownsAndExpiry) {
    struct Case {
        const char* what;
        std::string code;
        std::vector<Reply> tokens;
        std::vector<std::int64_t> polls;
        const char* failure;  // null: signs in
    };
    const auto ok = SignInKit{}.fake.working_reply(SignInRoute::DeviceToken);
    const Case cases[] = {
        {"interval 0 polls each second", code_reply(R"(,"interval":0)"), {pending(), pending(), ok}, {1, 2, 3}, nullptr},
        {"no interval", code_reply(""), {pending(), ok}, {5, 10}, nullptr},
        {"interval as text", code_reply(R"(,"interval":"2")"), {ok}, {5}, nullptr},
        {"fractional interval", code_reply(R"(,"interval":1.5)"), {ok}, {5}, nullptr},
        {"negative interval", code_reply(R"(,"interval":-1)"), {ok}, {5}, nullptr},
        {"two slow_downs add 10 s for good", code_reply(R"(,"interval":2)"),
         {slow_down(), slow_down(), pending(), ok}, {2, 9, 21, 33}, nullptr},
        {"expired_token", code_reply(R"(,"interval":1)"), {pending(), json_reply(400, R"({"error":"expired_token"})")},
         {1, 2}, "The sign-in code expired. Start again."},
        {"the code's life ends", code_reply(R"(,"interval":5,"expires_in":7)"), {pending()}, {5},
         "The sign-in code expired. Start again."},
        {"declined", code_reply(R"(,"interval":1)"), {json_reply(400, R"({"error":"authorization_declined"})")}, {1},
         "Sign-in was declined in the browser."},
        {"200 without tokens", code_reply(R"(,"interval":1)"), {json_reply(200, "{}")}, {1},
         "Microsoft sign-in failed."},
    };
    for (const auto& c : cases) {
        SignInKit kit;
        PollTimes times(kit);
        kit.fake.script(SignInRoute::DeviceCode, {json_reply(200, c.code)});
        kit.fake.script(SignInRoute::DeviceToken, c.tokens);
        auto code = account::request_device_code(kit.services, "test");
        ASSERT_TRUE(code) << c.what;
        auto tokens = account::poll_device_code(kit.services, "test", *code, [] { return false; });
        EXPECT_EQ(times.seconds, c.polls) << c.what;
        if (c.failure) {
            ASSERT_FALSE(tokens) << c.what;
            EXPECT_EQ(tokens.error().message(), c.failure) << c.what;
        } else {
            EXPECT_TRUE(tokens) << c.what << ": " << tokens.error().message();
        }
    }
}

TEST(DeviceCode, TheCodeReplyAndItsRefusals) {
    SignInKit kit;
    kit.fake.script(SignInRoute::DeviceCode, {json_reply(200, code_reply(""))});
    auto code = account::request_device_code(kit.services, "test");
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, (account::DeviceCode{"ABCD", "https://www.microsoft.com/link", "dc", 5, kit.time.unix + 900}));
    EXPECT_EQ(account::device_login_page.size(), 30u);
    EXPECT_EQ(support::decode_form(kit.fake.requests(SignInRoute::DeviceCode)[0].body),
              (std::vector<std::pair<std::string, std::string>>{{"client_id", "test"},
                                                                 {"scope", "XboxLive.signin offline_access"}}));
    const std::pair<Reply, const char*> refused[] = {
        {json_reply(200, R"({"user_code":"ABCD"})"), "Microsoft sign-in failed."},
        {json_reply(400, R"({"error":"invalid_client"})"),
         "Microsoft refused this launcher's app registration (client ID)."},
        {json_reply(500, "<html>"), "Microsoft sign-in failed."},
    };
    for (const auto& [reply, text] : refused) {
        kit.fake.script(SignInRoute::DeviceCode, {reply});
        auto failed = account::request_device_code(kit.services, "test");
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), text);
    }
}

TEST(DeviceCode, ACancelWhileWaitingEndsWithinAStep) {
    SignInKit kit;
    std::atomic<bool> cancel = false;
    int steps_after_cancel = -1;
    kit.time.on_sleep = [&] {
        if (steps_after_cancel >= 0) ++steps_after_cancel;
        // 1.2 s in, between the first poll (1 s) and the second.
        if (kit.time.steady.time_since_epoch() == std::chrono::milliseconds(1200)) {
            cancel = true;
            steps_after_cancel = 0;
        }
    };
    kit.fake.script(SignInRoute::DeviceToken, {pending()});
    const account::DeviceCode code{"ABCD", "link", "dc", 1, kit.time.unix + 900};
    auto tokens = account::poll_device_code(kit.services, "test", code, [&] { return cancel.load(); });
    ASSERT_FALSE(tokens);
    EXPECT_EQ(tokens.error().message(), "Sign-in cancelled.");
    EXPECT_EQ(steps_after_cancel, 0);
    EXPECT_EQ(kit.fake.count(SignInRoute::DeviceToken), 1u);
    for (auto step : kit.time.sleeps) EXPECT_EQ(step, std::chrono::milliseconds(100));
}

namespace {

struct Started {
    SignInKit kit;
    support::FakeCredentials credentials;
    account::StoreMutex mutex;
    account::SystemSecretStore store{credentials, kit.dir / "launcher/account-session.lock", mutex};
    run_context::Folders folders{nullptr, {kit.dir / "launcher", kit.dir / "game"}};
    account::SharedSignInState shared;
    std::atomic<bool> cancel = false;
    std::vector<account::SignInState> states;

    Started() {
        kit.fake.script(SignInRoute::DeviceCode, {json_reply(200, code_reply(R"(,"interval":1)"))});
        shared.watch = [this](const account::SignInState& s) { states.push_back(s); };
    }
    void run(const std::optional<account::Account>& existing, std::optional<std::string> client = "test") {
        const account::SignInContext context{folders, std::shared_ptr<http_agent::Session>(&kit.web, [](auto*) {}),
                                             &store, std::move(client), account::SignInEndpoints::standard(),
                                             kit.time.clock()};
        account::run_sign_in(context, shared, cancel, existing);
    }
    account::SignInState last() {
        std::lock_guard lock(shared.mutex);
        return shared.state;
    }
};

}  // namespace

TEST(StartedSignIn, StatesRunThroughEachStepToDone) {
    Started s;
    s.kit.fake.script(SignInRoute::DeviceToken, {pending(), s.kit.fake.working_reply(SignInRoute::DeviceToken)});
    s.run(std::nullopt);
    const account::Account alex_account{alex, "Alex", std::nullopt, std::nullopt};
    using W = account::Working;
    const std::vector<account::SignInState> expected = {
        account::Waiting{{"ABCD", "https://www.microsoft.com/link", "dc", 1, 1'800'000'000 + 900}},
        W{SignInPhase::Xbox}, W{SignInPhase::Minecraft}, W{SignInPhase::Profile}, W{SignInPhase::Queued},
        W{SignInPhase::Saving}, W{SignInPhase::Saving}, account::Done{alex_account}};
    EXPECT_EQ(s.states, expected);
    const auto saved = account::load_accounts(s.folders);
    EXPECT_EQ(saved.accounts, std::vector{alex_account});
    EXPECT_EQ(saved.selected, alex);
    auto secrets = account::saved_secrets(s.store, alex);
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->refresh_token, s.kit.fake.refresh_token(1));

    Started none;
    none.run(std::nullopt, std::nullopt);
    EXPECT_EQ(none.states, (std::vector<account::SignInState>{
                               account::Failed{"This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID)."}}));
    EXPECT_TRUE(none.kit.fake.http().requests().empty());
}

TEST(StartedSignIn, ACancelAfterApprovalStoresNothing) {
    Started s;
    s.kit.fake.on_request([&](SignInRoute route) {
        if (route == SignInRoute::XboxUser) s.cancel = true;
    });
    s.run(std::nullopt);
    EXPECT_EQ(s.last(), account::SignInState(account::Failed{"Sign-in cancelled."}));
    EXPECT_EQ(s.kit.fake.count(SignInRoute::Profile), 1u);  // the running steps finish
    EXPECT_FALSE(std::filesystem::exists(s.kit.dir / "launcher/accounts.json"));
    EXPECT_FALSE(account::saved_secrets(s.store, alex));
}

account::Accounts with(std::vector<account::Account> list, std::optional<std::string> selected) {
    account::Accounts accounts;
    accounts.accounts = std::move(list);
    accounts.selected = std::move(selected);
    return accounts;
}

TEST(StartedSignIn, SigningInAgainKeepsWhoPlaysAndRefusesAnotherProfile) {
    const account::Account alex_account{alex, "Alex", std::nullopt, std::nullopt};
    const account::Account sam{"fedcba9876543210fedcba9876543210", "Sam", std::nullopt, std::nullopt};
    struct Case {
        const char* what;
        account::Accounts before;
        std::string profile_uuid, profile_name;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {"again keeps nobody selected", with({alex_account, sam}, std::nullopt), alex, "Alex", std::nullopt},
        {"again keeps Sam selected", with({alex_account, sam}, sam.uuid), alex, "Alexandra", std::nullopt},
        {"another profile", with({alex_account}, alex), sam.uuid, "Sam",
         "Signed in as Sam instead of Alex. Use the Microsoft account for Alex and try again."},
        {"signed out meanwhile", with({sam}, sam.uuid), alex, "Alex",
         "That account was signed out while sign-in was in progress. Add it again to continue."},
    };
    for (const auto& c : cases) {
        Started s;
        s.kit.fake.set_profile(c.profile_uuid, c.profile_name);
        ASSERT_TRUE(account::save_accounts(s.folders, c.before));
        s.run(alex_account);
        const auto after = account::load_accounts(s.folders);
        if (c.failure) {
            EXPECT_EQ(s.last(), account::SignInState(account::Failed{*c.failure})) << c.what;
            EXPECT_EQ(after, c.before) << c.what;
            EXPECT_TRUE(s.credentials.entries.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(after.selected, c.before.selected) << c.what;
        EXPECT_EQ(after.accounts[0].name, c.profile_name) << c.what;
        EXPECT_TRUE(account::saved_secrets(s.store, alex)) << c.what;
    }
}
