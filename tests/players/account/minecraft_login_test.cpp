// From Microsoft tokens to a Minecraft session and profile, and renewals,
// against the sign-in fakes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "account/account.hpp"
#include "json/reader.hpp"
#include "sign_in_kit.hpp"
#include "support/overrides.hpp"

using account::SignInPhase;
using account_test::SignInKit;
using support::Reply;
using support::SignInRoute;

namespace {

constexpr const char* alex = "0123456789abcdef0123456789abcdef";

Reply json_reply(int status, std::string body) { return Reply{.status = status, .body = std::move(body)}; }

account::MicrosoftTokens device_tokens() {
    return {fmt::format("ms-access-{}", support::FakeMicrosoft::canary), "ms-refresh-1"};
}

}  // namespace

TEST(MinecraftLogin, FirstSignInSendsEachServiceItsBody) {
    SignInKit kit;
    std::vector<SignInPhase> phases;
    auto done = account::complete_sign_in(kit.services, device_tokens(), [&](SignInPhase p) { phases.push_back(p); });
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(phases, (std::vector{SignInPhase::Xbox, SignInPhase::Minecraft, SignInPhase::Profile}));
    EXPECT_EQ(done->account, (account::Account{alex, "Alex", std::nullopt, std::nullopt}));
    EXPECT_EQ(done->secrets, (account::Secrets{"ms-refresh-1", false, kit.fake.minecraft_token(1),
                                               kit.time.unix + 86400, std::nullopt}));
    EXPECT_EQ(kit.fake.sequence(), (std::vector<std::string>{"xbox", "xsts", "login", "profile"}));

    const auto canary = std::string(support::FakeMicrosoft::canary);
    EXPECT_EQ(kit.fake.requests(SignInRoute::XboxUser)[0].body,
              R"({"Properties":{"AuthMethod":"RPS","SiteName":"user.auth.xboxlive.com","RpsTicket":"d=ms-access-)" +
                  canary + R"("},"RelyingParty":"http://auth.xboxlive.com","TokenType":"JWT"})");
    EXPECT_EQ(kit.fake.requests(SignInRoute::Xsts)[0].body,
              R"({"Properties":{"SandboxId":"RETAIL","UserTokens":["xbl-)" + canary +
                  R"("]},"RelyingParty":"rp://api.minecraftservices.com/","TokenType":"JWT"})");
    EXPECT_EQ(kit.fake.requests(SignInRoute::Login)[0].body,
              R"({"xtoken":"XBL3.0 x=uhs1;xsts-)" + canary + R"(","platform":"PC_LAUNCHER"})");
    const auto profile = kit.fake.requests(SignInRoute::Profile)[0];
    EXPECT_EQ(profile.header("Authorization"), "Bearer " + kit.fake.minecraft_token(1));
    EXPECT_EQ(profile.method, "GET");
}

TEST(MinecraftLogin, EachServiceRefusalHasItsSentence) {
    struct Case {
        const char* what;
        std::vector<std::pair<SignInRoute, std::vector<Reply>>> script;
        const char* text;  // null: signs in
    };
    const std::string xsts_ok = R"({"Token":"t","DisplayClaims":{"xui":[{"uhs":"u","xid":"2535"}]}})";
    const Case cases[] = {
        {"xbox 401", {{SignInRoute::XboxUser, {json_reply(401, "")}}}, "Xbox Live refused the sign-in."},
        {"xbox without Token", {{SignInRoute::XboxUser, {json_reply(200, "{}")}}}, "Xbox Live refused the sign-in."},
        {"child", {{SignInRoute::Xsts, {json_reply(401, R"({"XErr":2148916238})")}}},
         "This is a child account: an adult has to add it to a Microsoft family first."},
        {"no xbox profile", {{SignInRoute::Xsts, {json_reply(401, R"({"XErr":2148916233})")}}},
         "This Microsoft account has no Xbox profile yet. Sign in once at xbox.com to create one, then try again."},
        {"XErr even with 200", {{SignInRoute::Xsts, {json_reply(200, R"({"XErr":2148916234,"Token":"t"})")}}},
         "Xbox Live refused the sign-in (error 2148916234)."},
        {"XErr as text is no code",
         {{SignInRoute::Xsts, {json_reply(200, R"({"XErr":"2148916238","Token":"t","DisplayClaims":{"xui":[{"uhs":"u"}]}})")}}},
         nullptr},
        {"xsts without uhs", {{SignInRoute::Xsts, {json_reply(200, R"({"Token":"t","DisplayClaims":{"xui":[{}]}})")}}},
         "Xbox Live refused the sign-in."},
        {"login 500, fallback 429",
         {{SignInRoute::Login, {json_reply(500, "")}}, {SignInRoute::LoginFallback, {json_reply(429, "")}}},
         "Too many sign-ins in a short time. Wait a minute and try again."},
        {"login 500, fallback 403",
         {{SignInRoute::Login, {json_reply(500, "")}}, {SignInRoute::LoginFallback, {json_reply(403, "")}}},
         "The Minecraft services refused this launcher: its app is not approved by Mojang yet."},
        {"login without token, fallback 200 without token",
         {{SignInRoute::Login, {json_reply(200, "{}")}}, {SignInRoute::LoginFallback, {json_reply(200, "{}")}}},
         "The Minecraft services refused the sign-in."},
        {"login 500, fallback signs in", {{SignInRoute::Login, {json_reply(500, "")}}}, nullptr},
        {"no profile", {{SignInRoute::Profile, {json_reply(404, "")}}},
         "This account has no Minecraft profile yet. Create one at minecraft.net, then sign in again."},
        {"profile without name", {{SignInRoute::Profile, {json_reply(200, R"({"id":"x"})")}}},
         "Could not read the Minecraft profile."},
    };
    for (const auto& c : cases) {
        SignInKit kit;
        for (const auto& [route, replies] : c.script) kit.fake.script(route, replies);
        auto done = account::complete_sign_in(kit.services, device_tokens(), {});
        if (!c.text) {
            EXPECT_TRUE(done) << c.what << ": " << done.error().message();
            continue;
        }
        ASSERT_FALSE(done) << c.what;
        EXPECT_EQ(done.error().message(), c.text) << c.what;
    }

    SignInKit closed;
    int port = 0;
    {
        support::FakeHttp gone;
        port = gone.port();
    }
    closed.env.set("TORVANE_ENDPOINT_OVERRIDES",
                   support::write_endpoint_overrides(closed.dir.path(), {{"https://user.auth.xboxlive.com/",
                                                                          fmt::format("http://127.0.0.1:{}/", port)}})
                       .string());
    auto unreachable = account::complete_sign_in(closed.services, device_tokens(), {});
    ASSERT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error().message(), "Could not reach Xbox Live. Check your internet connection.");
}

TEST(MinecraftLogin, ProfilesAndTheXuidOfXsts) {
    struct Case {
        const char* reply;
        std::optional<account::Account> account;
    };
    const Case cases[] = {
        {R"({"id":"01234567-89AB-CDEF-0123-456789ABCDEF","name":"Alex"})", account::Account{alex, "Alex", {}, {}}},
        {R"({"id":"0123456789abcdef0123456789abcdef","name":"Alex","skins":[{"state":"INACTIVE","url":"a"},)"
         R"({"state":"ACTIVE","url":"b","variant":"SLIM"}],"capes":[{"state":"active","url":"c"},{"state":"ACTIVE","url":"d"}]})",
         account::Account{alex, "Alex", std::pair<std::string, std::string>{"b", "slim"}, "d"}},
        {R"({"id":"0123456789abcdef0123456789abcdef","name":"Alex","skins":[{"state":"ACTIVE","url":"b"}],"capes":{}})",
         account::Account{alex, "Alex", std::pair<std::string, std::string>{"b", "classic"}, std::nullopt}},
        {R"({"id":"0123456789abcdef0123456789abcdef","name":"Alex","skins":[{"state":"ACTIVE"}]})",
         account::Account{alex, "Alex", std::nullopt, std::nullopt}},
        {R"({"name":"Alex"})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(account::account_from_profile(json::parse(c.reply).value()), c.account) << c.reply;

    SignInKit kit;
    kit.fake.script(SignInRoute::Xsts, {json_reply(200, R"({"Token":"t","DisplayClaims":{"xui":[{"uhs":"u","xid":"2535"}]}})")});
    kit.fake.script(SignInRoute::Login, {json_reply(200, R"({"access_token":"m","expires_in":600})")});
    auto login = account::exchange_for_minecraft_token(kit.services, "ms", {});
    ASSERT_TRUE(login);
    EXPECT_EQ(login->xuid, "2535");
    EXPECT_EQ(login->expires_at, kit.time.unix + 600);
}

TEST(Renewal, FreshTokensAskOnlyTheProfileAndOldOnesRefresh) {
    SignInKit kit;
    const account::Secrets saved{"ms-refresh-1", false, "mc-old", kit.time.unix + 3601, "x1"};
    auto fresh = account::renew_tokens(kit.services, "test", alex, saved, false, {});
    EXPECT_FALSE(fresh.failed());
    EXPECT_EQ(fresh.secrets, saved);
    EXPECT_EQ(fresh.account->name, "Alex");
    EXPECT_EQ(kit.fake.sequence(), (std::vector<std::string>{"profile"}));
    EXPECT_EQ(kit.fake.requests(SignInRoute::Profile)[0].header("Authorization"), "Bearer mc-old");

    kit.fake.http().clear_log();
    auto hour = saved;
    hour.minecraft_expires_at = kit.time.unix + 3600;
    std::vector<SignInPhase> phases;
    auto renewed = account::renew_tokens(kit.services, "test", alex, hour, false,
                                         [&](SignInPhase p) { phases.push_back(p); });
    ASSERT_FALSE(renewed.failed()) << *renewed.failure;
    EXPECT_EQ(phases, (std::vector{SignInPhase::Microsoft, SignInPhase::Xbox, SignInPhase::Minecraft,
                                   SignInPhase::Profile}));
    EXPECT_EQ(renewed.secrets, (account::Secrets{kit.fake.refresh_token(2), false, kit.fake.minecraft_token(1),
                                                 kit.time.unix + 86400, std::nullopt}));
    const auto grant = support::decode_form(kit.fake.requests(SignInRoute::RefreshToken)[0].body);
    EXPECT_EQ(grant, (std::vector<std::pair<std::string, std::string>>{{"grant_type", "refresh_token"},
                                                                        {"client_id", "test"},
                                                                        {"refresh_token", "ms-refresh-1"},
                                                                        {"scope", "XboxLive.signin offline_access"}}));

    // Forced: even days of validity are renewed.
    auto forced = account::renew_tokens(kit.services, "test", alex, saved, true, {});
    EXPECT_FALSE(forced.failed());
    EXPECT_NE(forced.secrets.refresh_token, saved.refresh_token);
}

TEST(Renewal, RefusalsMarkWhetherToSignInAgain) {
    const std::string expired = "Your Microsoft sign-in expired. Sign in again.";
    SignInKit kit;
    const account::Secrets old{"ms-refresh-1", false, "mc-old", kit.time.unix, std::nullopt};

    kit.fake.script(SignInRoute::RefreshToken, {json_reply(400, R"({"error":"invalid_grant"})")});
    auto refused = account::renew_tokens(kit.services, "test", alex, old, false, {});
    EXPECT_EQ(refused.failure, expired);
    EXPECT_TRUE(refused.secrets.sign_in_required);
    kit.fake.http().clear_log();
    auto again = account::renew_tokens(kit.services, "test", alex, refused.secrets, true, {});
    EXPECT_EQ(again.failure, expired);
    EXPECT_TRUE(kit.fake.http().requests().empty());

    auto no_client = account::renew_tokens(kit.services, std::nullopt, alex, old, false, {});
    EXPECT_EQ(no_client.failure, "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    EXPECT_FALSE(no_client.secrets.sign_in_required);

    // The new refresh token is kept though Xbox Live then refuses.
    kit.fake.script(SignInRoute::RefreshToken, {});
    kit.fake.script(SignInRoute::XboxUser, {json_reply(503, "")});
    auto half = account::renew_tokens(kit.services, "test", alex, old, false, {});
    EXPECT_EQ(half.failure, "Xbox Live refused the sign-in.");
    EXPECT_EQ(half.secrets.refresh_token, kit.fake.refresh_token(2));
    EXPECT_EQ(half.secrets.minecraft_token, "mc-old");
    EXPECT_FALSE(half.secrets.sign_in_required);
    kit.fake.script(SignInRoute::XboxUser, {});

    kit.fake.set_profile("fedcba9876543210fedcba9876543210", "Sam");
    auto other = account::renew_tokens(kit.services, "test", alex, old, false, {});
    EXPECT_EQ(other.failure, "The Microsoft account now has another Minecraft profile. Sign in again.");
    EXPECT_TRUE(other.secrets.sign_in_required);

    kit.fake.script(SignInRoute::Profile, {json_reply(404, "")});
    auto none = account::renew_tokens(kit.services, "test", alex, old, false, {});
    EXPECT_FALSE(none.failed());
    EXPECT_FALSE(none.account);

    // No answer from Microsoft: a later attempt may work.
    auto marked = old;
    kit.env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(kit.dir.path(), {{"https://login.microsoftonline.com/",
                                                                    "http://127.0.0.1:1/"}})
                    .string());
    auto offline = account::renew_tokens(kit.services, "test", alex, marked, false, {});
    EXPECT_EQ(offline.failure, "Could not reach Microsoft. Check your internet connection.");
    EXPECT_FALSE(offline.secrets.sign_in_required);
}
