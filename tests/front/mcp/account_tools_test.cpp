// account_sign_in and account_list through the built launcher's `mcp`, against
// the sign-in fakes, with a real Secret Service and its account lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/locks.hpp"
#include "support/fake_microsoft.hpp"
#include "support/keyring.hpp"
#include "support/mcp_client.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;
using support::Reply;
using support::SignInRoute;

// Designated initialisers leave the other members of Reply at their defaults, so a scripted answer
// differs only in status and body.
Reply json_reply(int status, std::string body) { return Reply{.status = status, .body = std::move(body)}; }

// The "sign_in" member of account_list, and the whole list.
json::Value listed(support::McpClient& client, int id) {
    auto [text, error] = support::McpClient::tool_text(client.call(id, "account_list", json::Object{}));
    EXPECT_FALSE(error) << text;
    return json::parse(text).value_or(json::Value());
}

// Reads account_list until its sign-in is `wanted`, at most about 20 seconds.
json::Value sign_in_reaching(support::McpClient& client, int& id, const json::Value& wanted) {
    json::Value list;
    for (int i = 0; i < 200; ++i) {
        // The id is taken by reference and raised before each call, so the caller's next request
        // continues past the ids used here.
        list = listed(client, ++id);
        // The whole object is compared, so a leftover member such as the link or code keeps the
        // loop going.
        if (const auto* sign_in = list.find("sign_in"); sign_in && *sign_in == wanted) return list;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // ADD_FAILURE does not stop the test, so the caller still receives the last list read.
    ADD_FAILURE() << "the sign-in never reached the state expected";
    return list;
}

TEST(AccountTools, TheCodeComesAlsoWhileAnotherSignInHoldsTheAccountLock) {
    support::TempDir dir;
    support::KeyringSession keyring;
    support::FakeMicrosoft fake;
    auto env = keyring.environment();
    env["TORVANE_LAUNCHER_HOME"] = (dir / "launcher").string();
    env["TORVANE_HOME"] = (dir / "game").string();
    for (const auto& [k, v] : fake.environment(dir.path())) env[k] = v;
    // In the format string {{ and }} become single braces, and the lone {} takes the user code.
    // The interval of 1 asks for a second between token polls, which keeps the test short.
    fake.script(SignInRoute::DeviceCode,
                {json_reply(200, fmt::format(R"({{"user_code":"{}","device_code":"dc","verification_uri":)"
                                             R"("https://www.microsoft.com/link","expires_in":900,"interval":1}})",
                                             support::FakeMicrosoft::user_code))});
    // Two pending answers come before the working one, so the sign-in succeeds on its third poll.
    // That leaves time to see "waiting for the player" below.
    fake.script(SignInRoute::DeviceToken, {json_reply(400, R"({"error":"authorization_pending"})"),
                                           json_reply(400, R"({"error":"authorization_pending"})"),
                                           fake.working_reply(SignInRoute::DeviceToken)});

    // Another sign-in of this player holds the account lock, as one saving its account does.
    fs::create_directories(dir / "launcher");
    // The lock is taken before the launcher starts, so the sign-in cannot get it first, and it
    // stays held until `held` is reassigned.
    auto held = platform::open_locked(dir / "launcher" / "account-session.lock", platform::LockMode::Exclusive);
    ASSERT_TRUE(held) << held.error().message();

    support::McpClient client(support::launcher_path(), {"mcp"}, env);
    int id = 1;
    // Before any sign-in the member is present but null.
    EXPECT_EQ(listed(client, id).find("sign_in")->is_null(), true);
    // The answer must arrive with the lock still held, which shows that fetching the code does not
    // wait for it.
    EXPECT_EQ(support::McpClient::tool_text(client.call(++id, "account_sign_in", json::Object{})),
              std::make_pair(std::string("Ask the player to open https://www.microsoft.com/link and enter the code "
                                         "ABCD-1234. Then check accounts."),
                             false));
    EXPECT_EQ(*listed(client, ++id).find("sign_in"),
              json::Value(json::Object{{"state", "waiting for the player"},
                                       {"link", "https://www.microsoft.com/link"},
                                       {"code", "ABCD-1234"}}));

    // The player has entered the code: the sign-in waits its turn for the lock.
    auto queued = sign_in_reaching(client, id, json::Object{{"state", "working"}, {"phase", "queued"}});
    // No account is listed while the sign-in is queued.
    EXPECT_EQ(queued.find("accounts")->as_array()->size(), 0u);

    // Assigning an empty LockFile drops the held one, which lets the queued sign-in go on.
    held = platform::LockFile{};
    auto done = sign_in_reaching(client, id, json::Object{{"state", "signed in"}, {"name", "Alex"}});
    // This has to be an ASSERT, because front() below needs an element.
    ASSERT_EQ(done.find("accounts")->as_array()->size(), 1u);
    EXPECT_EQ(*done.find("accounts")->as_array()->front().find("name"), json::Value("Alex"));
    EXPECT_EQ(*done.find("keychain"), json::Value(true));

    auto finished = client.finish();
    EXPECT_TRUE(finished.status.success()) << finished.err;
    // The fake's canary must not turn up in what the launcher wrote to its error output.
    EXPECT_EQ(finished.err.find(support::FakeMicrosoft::canary), std::string::npos) << finished.err;
}

}  // namespace
