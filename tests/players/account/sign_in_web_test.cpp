// The sign-in requests against a fake service, and Microsoft's token replies.
#include <gtest/gtest.h>

#include "account/account.hpp"
#include "build_info/build_info.hpp"
#include "json/reader.hpp"
#include "sign_in_kit.hpp"
#include "support/fake_proxy.hpp"
#include "support/overrides.hpp"

using account::FormBody;
using account::NoBody;
using account_test::SignInKit;
using support::SignInRoute;

namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

}  // namespace

TEST(OAuthReplies, ErrorTextsAndTokenReplies) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case errors[] = {
        {R"({})", "Microsoft sign-in failed."},
        {R"({"error":7})", "Microsoft sign-in failed."},
        {R"({"error":"expired_token"})", "The sign-in code expired. Start again."},
        {R"({"error":"invalid_grant"})", "Your Microsoft sign-in expired. Sign in again."},
        {R"({"error":"invalid_client"})", "Microsoft refused this launcher's app registration (client ID)."},
        {R"({"error":"unauthorized_client"})", "Microsoft refused this launcher's app registration (client ID)."},
        {R"({"error":"bad_verification_code"})", "The sign-in code was not recognised. Start again."},
        {R"({"error":"authorization_declined"})", "Sign-in was declined in the browser."},
        {R"({"error":"Invalid_Grant"})", "Microsoft sign-in failed (Invalid_Grant)."},
        {R"({"error":"x"})", "Microsoft sign-in failed (x)."},
    };
    for (const auto& c : errors) EXPECT_EQ(account::oauth_error_text(parse(c.body)), c.text) << c.body;
    EXPECT_EQ(account::oauth_error_text(json::Value()), "Microsoft sign-in failed.");

    auto tokens = account::read_token_reply(200, parse(R"({"access_token":"a","refresh_token":"r"})"));
    ASSERT_TRUE(tokens);
    EXPECT_EQ(tokens->access_token, "a");
    EXPECT_EQ(tokens->refresh_token, "r");
    struct Refused {
        std::uint16_t status;
        const char* body;
        const char* text;
    };
    const Refused refused[] = {
        {200, R"({"access_token":"a"})", "Microsoft sign-in failed."},
        {200, R"({"access_token":"a","refresh_token":5})", "Microsoft sign-in failed."},
        {201, R"({"access_token":"a","refresh_token":"r"})", "Microsoft sign-in failed."},
        {400, R"({"error":"invalid_grant"})", "Your Microsoft sign-in expired. Sign in again."},
        {200, R"({"access_token":"a","error":"x"})", "Microsoft sign-in failed (x)."},
    };
    for (const auto& c : refused) {
        auto read = account::read_token_reply(c.status, parse(c.body));
        ASSERT_FALSE(read) << c.body;
        EXPECT_EQ(read.error().message(), c.text);
    }
}

TEST(SignInRequests, BodiesHeadersAndEveryStatusAsAReply) {
    SignInKit kit;
    auto& http = kit.fake.http();
    http.route("POST", "/form", support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"});
    http.route("POST", "/json", support::Reply{.status = 500, .body = "<html>down</html>"});
    http.route("GET", "/moved", support::Reply{.redirect = http.url("/form")});
    // Under the Microsoft prefix, so the rewrite is the one a sign-in makes.
    const std::string microsoft = "https://login.microsoftonline.com/";

    auto form = account::send_sign_in_request(
        account::sign_in_request(kit.web, "POST", http.url("/form")),
        FormBody{{{"client_id", "a b&c=d"}, {"scope", "XboxLive.signin offline_access"}}}, "Microsoft");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 400);
    EXPECT_EQ(*form->body.find("error")->as_string(), "authorization_pending");

    auto json_reply = account::send_sign_in_request(account::sign_in_request(kit.web, "POST", http.url("/json")),
                                                    json::Value(json::Object{{"a", "b"}, {"n", 1}}), "Xbox Live");
    ASSERT_TRUE(json_reply);
    EXPECT_EQ(json_reply->status, 500);
    EXPECT_TRUE(json_reply->body.is_null());

    auto moved = account::send_sign_in_request(account::sign_in_request(kit.web, "GET", http.url("/moved")), NoBody{},
                                               "Microsoft");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);

    auto bearer = account::send_sign_in_request(
        account::with_bearer_token(account::sign_in_request(kit.web, "GET", microsoft + "x"), "tok"), NoBody{},
        "Microsoft");
    ASSERT_TRUE(bearer);

    const auto logged = http.requests();
    ASSERT_EQ(logged.size(), 4u);  // the redirect was not followed
    EXPECT_EQ(logged[0].body, "client_id=a+b%26c%3Dd&scope=XboxLive.signin+offline_access");
    EXPECT_EQ(support::decode_form(logged[0].body)[0].second, "a b&c=d");
    EXPECT_EQ(logged[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(logged[0].header("User-Agent"), "torvane-launcher/" + std::string(build_info::version));
    EXPECT_EQ(logged[1].body, R"({"a":"b","n":1})");
    EXPECT_EQ(logged[1].header("Content-Type"), "application/json");
    EXPECT_EQ(logged[1].header("Accept"), "application/json");
    EXPECT_EQ(logged[3].path, "/microsoft/x");
    EXPECT_EQ(logged[3].header("Authorization"), "Bearer tok");
}

TEST(SignInRequests, NoAnswerAndRewritesAwayFromThisMachine) {
    SignInKit kit;
    // A port that was free a moment ago: nothing listens there.
    int closed_port = 0;
    {
        support::FakeHttp gone;
        closed_port = gone.port();
    }
    auto closed = account::send_sign_in_request(
        account::sign_in_request(kit.web, "POST", fmt::format("http://127.0.0.1:{}/x", closed_port)), NoBody{},
        "Xbox Live");
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().message(), "Could not reach Xbox Live. Check your internet connection.");

    // A proxy that carries anything to the fake: a token that followed the
    // rewrite would show up there.
    support::FakeProxy proxy(support::FakeProxy::Kind::Http, kit.fake.http().port());
    kit.env.set("http_proxy", proxy.url());
    kit.env.set("https_proxy", proxy.url());
    kit.env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(kit.dir.path(), {{"https://xsts.auth.xboxlive.com/",
                                                                    "http://relay.example/xsts/"}})
                    .string());
    http_agent::Session web;
    auto away = account::send_sign_in_request(
        account::with_bearer_token(account::sign_in_request(web, "POST", "https://xsts.auth.xboxlive.com/xsts/authorize"),
                                   "tok"),
        json::Value(json::Object{{"token", "secret"}}), "Xbox Live");
    ASSERT_FALSE(away);
    EXPECT_EQ(away.error().message(), "Could not reach Xbox Live. Check your internet connection.");
    EXPECT_TRUE(proxy.carried().empty());
    EXPECT_EQ(kit.fake.http().requests().size(), 0u);

    // Not rewritten: the request goes through the proxy chosen for it.
    auto direct = account::send_sign_in_request(
        account::sign_in_request(web, "POST", "https://user.auth.xboxlive.com/user/authenticate"), NoBody{},
        "Xbox Live");
    EXPECT_FALSE(direct);  // the fake speaks no TLS
    ASSERT_FALSE(proxy.carried().empty());
    EXPECT_EQ(proxy.carried()[0].target, "user.auth.xboxlive.com:443");
}
