// `account sign-in`, `refresh` and `session` run as the built launcher against
// the sign-in fakes, with a real Secret Service keeping the tokens.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/fake_microsoft.hpp"
#include "support/keyring.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using support::Ran;
using support::Reply;
using support::SignInRoute;

namespace {

// The profile the fake is expected to give by default. The launcher prints and stores it in this
// form, without dashes.
constexpr const char* alex_uuid = "0123456789abcdef0123456789abcdef";

Reply json_reply(int status, std::string body) { return Reply{.status = status, .body = std::move(body)}; }

// One set of folders, one keyring and one fake service shared by all runs of a test, so that a
// later run finds the account and tokens an earlier one stored. The constructor takes values from
// dir, keyring and fake, which are therefore declared before env.
struct SignInHomes {
    support::TempDir dir;
    support::KeyringSession keyring;
    support::FakeMicrosoft fake;
    std::map<std::string, std::string> env;
    std::string printed;  // everything any run printed

    SignInHomes() {
        // This assignment replaces the whole map, so it has to come first. The entries added after
        // it win where names meet, the fake's last of all.
        env = keyring.environment();
        env["TORVANE_LAUNCHER_HOME"] = (dir / "launcher").string();
        env["TORVANE_HOME"] = (dir / "game").string();
        for (const auto& [k, v] : fake.environment(dir.path())) env[k] = v;
        // One second between polls keeps the runs short.
        fake.script(SignInRoute::DeviceCode,
                    {json_reply(200, fmt::format(R"({{"user_code":"{}","device_code":"dc-{}","interval":1}})",
                                                 support::FakeMicrosoft::user_code, support::FakeMicrosoft::canary))});
    }
    // The extra entries go into a copy and last for this run only. Both output streams are added
    // to printed, so a run started in another way would escape the search for tokens at the end.
    Ran run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra = {}) {
        auto all = env;
        for (const auto& [k, v] : extra) all[k] = v;
        auto ran = support::run_program(support::launcher_path(), args, all);
        printed += ran.out + ran.err;
        return ran;
    }
    std::string accounts() const { return platform::read_bytes(dir / "launcher/accounts.json").value_or(""); }
};

// The latest request to that route, or an empty string if there was none, so a missing request
// shows up as a failed comparison and not as a crash.
std::string body_of(const support::FakeMicrosoft& fake, SignInRoute route) {
    auto requests = fake.requests(route);
    return requests.empty() ? "" : requests.back().body;
}

}  // namespace

TEST(SignInCommand, WithoutAClientIdNothingIsAsked) {
    support::TempDir dir;
    support::FakeMicrosoft fake;
    auto env = fake.environment(dir.path());
    env["TORVANE_LAUNCHER_HOME"] = (dir / "launcher").string();
    env["TORVANE_HOME"] = (dir / "game").string();
    env["HOME"] = (dir / "home").string();
    env["TORVANE_NO_KEYCHAIN"] = "";
    // The null pointer stands for a variable that isn't set at all, next to one that is empty and
    // one of blanks. The list type is written out because string literals and nullptr don't give
    // one common type by themselves.
    for (const char* id : std::initializer_list<const char*>{"", "   ", nullptr}) {
        auto run_env = env;
        if (id) run_env["TORVANE_MSA_CLIENT_ID"] = id;
        else run_env.erase("TORVANE_MSA_CLIENT_ID");
        auto ran = support::run_program(support::launcher_path(), {"account", "sign-in"}, run_env);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_EQ(ran.err, "error: This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).\n");
    }
    // Checked after all three runs: the launcher must refuse before it contacts the service, not
    // after a failed try.
    EXPECT_TRUE(fake.http().requests().empty());
}

// One long story in which each step needs the state left by the ones before it: the stored
// account, the number of tokens handed out and the replies still set on the fake. A step can't be
// moved or dropped without checking the expectations after it.
TEST(SignInCommand, SignInRefreshSessionAndSignInAgain) {
    SignInHomes homes;
    const std::string canary(support::FakeMicrosoft::canary);
    // The first poll is told to wait and the second succeeds, which is why "token" stands twice in
    // the sequence below.
    homes.fake.script(SignInRoute::DeviceToken,
                      {json_reply(400, R"({"error":"authorization_pending"})"),
                       homes.fake.working_reply(SignInRoute::DeviceToken)});
    auto signed_in = homes.run({"account", "sign-in"});
    ASSERT_EQ(signed_in.exit_code, 0) << signed_in.err;
    // In text mode the instructions go to the error stream and only the result to standard output,
    // so a script can read the result by itself.
    EXPECT_EQ(signed_in.err, "To sign in, open https://www.microsoft.com/link in a browser and enter the code ABCD-1234\n");
    EXPECT_EQ(signed_in.out, "Signed in as Alex.\n");
    EXPECT_EQ(homes.fake.sequence(),
              (std::vector<std::string>{"devicecode", "token", "token", "xbox", "xsts", "login", "profile"}));
    // Looks at the second field of the form by position, so the order in which the fields are sent
    // matters here.
    EXPECT_EQ(support::decode_form(body_of(homes.fake, SignInRoute::DeviceCode))[1].second,
              "XboxLive.signin offline_access");
    EXPECT_NE(body_of(homes.fake, SignInRoute::XboxUser).find(R"("RpsTicket":"d=ms-access-)" + canary),
              std::string::npos);
    EXPECT_NE(body_of(homes.fake, SignInRoute::Xsts).find(R"("SandboxId":"RETAIL")"), std::string::npos);
    EXPECT_NE(body_of(homes.fake, SignInRoute::Xsts).find(R"("rp://api.minecraftservices.com/")"), std::string::npos);
    // The login joins two parts of the XSTS reply, the user hash uhs1 and the token, with a
    // semicolon between them. The whole body is compared, so an extra field would fail too.
    EXPECT_EQ(body_of(homes.fake, SignInRoute::Login),
              R"({"xtoken":"XBL3.0 x=uhs1;xsts-)" + canary + R"(","platform":"PC_LAUNCHER"})");
    EXPECT_EQ(homes.fake.requests(SignInRoute::Profile)[0].header("Authorization"),
              "Bearer " + homes.fake.minecraft_token(1));

    auto listed = json::parse(homes.run({"--json", "account"}).out).value();
    // A reference into listed, which has to stay alive as long as row is used.
    const auto& row = listed.find("accounts")->as_array()->at(0);
    EXPECT_EQ(*row.find("uuid")->as_string(), alex_uuid);
    EXPECT_EQ(*row.find("selected")->as_bool(), true);
    EXPECT_EQ(*row.find("authentication")->find("state")->as_string(), "ready");

    auto refreshed = homes.run({"account", "refresh", "Alex"});
    EXPECT_EQ(refreshed.out, "Ready for online play: Ready for online play\n") << refreshed.err;
    // One use of the refresh token so far, by the command just run: the sign-in itself worked with
    // the device code.
    EXPECT_EQ(homes.fake.count(SignInRoute::RefreshToken), 1u);

    // The name is given in lower case here and must still find Alex.
    auto session = homes.run({"account", "session", "alex"});
    ASSERT_EQ(session.exit_code, 0) << session.err;
    // The command prints just the path and a line break, and the last character is cut off to get
    // the path.
    const fs::path file = session.out.substr(0, session.out.size() - 1);
    EXPECT_EQ(file.parent_path(), homes.dir / "game/sessions");
    // The file must hold token number 3, while the sign-in was checked against number 1 with a
    // refresh in between, so a token saved at sign-in and used again would fail here.
    EXPECT_EQ(platform::read_bytes(file).value_or(""),
              fmt::format(R"({{"name":"Alex","uuid":"{}","access_token":"{}","user_type":"msa","xuid":null}})",
                          alex_uuid, homes.fake.minecraft_token(3)));
    auto unknown = homes.run({"account", "session", "Nobody"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_EQ(unknown.err, "error: Sign in again in your browser.\n");
    auto unknown_json = homes.run({"--json", "account", "session", "Nobody"});
    // With --json the need to sign in is an answer and not a failure: the exit code is 0 and the
    // state carries the news, where the text run above ends with 1.
    EXPECT_EQ(unknown_json.exit_code, 0);
    EXPECT_NE(unknown_json.out.find(R"("state": "sign_in_required")"), std::string::npos) << unknown_json.out;

    auto again = homes.run({"--json", "account", "sign-in", "--for", "Alex"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    // In JSON mode both steps go to standard output as two objects, one after the other. The
    // output as a whole is therefore not one JSON value, and a reader has to take them one at a
    // time.
    EXPECT_EQ(again.out, fmt::format("{{\n  \"link\": \"https://www.microsoft.com/link\",\n  \"code\": \"ABCD-1234\"\n}}\n"
                                     "{{\n  \"signed_in\": \"{}\"\n}}\n",
                                     alex_uuid));

    // Another Microsoft account's profile: nothing stored, who plays unchanged.
    ASSERT_EQ(homes.run({"account", "offline", "Steve_1"}).exit_code, 0);
    // Taken after the offline account is added, so the comparison covers both accounts and the
    // choice of who plays.
    const auto before = homes.accounts();
    // From here the fake answers with another person's profile, though the sign-in itself still
    // succeeds. The launcher can notice the mismatch only at the end, after it has shown the code.
    homes.fake.set_profile("fedcba9876543210fedcba9876543210", "Sam");
    auto other = homes.run({"account", "sign-in", "--for", alex_uuid});
    EXPECT_EQ(other.exit_code, 1);
    EXPECT_EQ(other.err, "To sign Alex in again, open https://www.microsoft.com/link in a browser and enter the code "
                         "ABCD-1234\nerror: Signed in as Sam instead of Alex. Use the Microsoft account for Alex and try "
                         "again.\n");
    EXPECT_EQ(homes.accounts(), before);
    // Put back so that the steps below fail because of the refused refresh token and not because
    // of the wrong profile.
    homes.fake.set_profile(alex_uuid, "Alex");

    // The service now rejects the refresh token. The text run reports this as an error with exit
    // code 1, the JSON run as a state with exit code 0, the same split as for the session command.
    homes.fake.script(SignInRoute::RefreshToken, {json_reply(400, R"({"error":"invalid_grant"})")});
    auto refused = homes.run({"account", "refresh", "Alex"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: Sign in again: Your Microsoft sign-in expired. Sign in again.\n");
    auto refused_json = homes.run({"--json", "account", "refresh", "Alex"});
    EXPECT_EQ(refused_json.exit_code, 0);
    EXPECT_NE(refused_json.out.find(R"("state": "sign_in_required")"), std::string::npos) << refused_json.out;
    EXPECT_EQ(homes.run({"account", "refresh", "Nobody"}).err, "error: That account isn't signed in.\n");

    // No token in any output or file, but the Minecraft token in session files.
    EXPECT_EQ(homes.printed.find(canary), std::string::npos) << homes.printed;
    // Walks the launcher's and game's folders as well as the keyring's home, so a token written in
    // plain form in any of them is found.
    for (const auto& root : {homes.dir.path(), homes.keyring.home()})
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // Session files are recognised by the folder they lie in. They are meant to hold the
            // Minecraft token, because the game reads it from there.
            const bool session_file = entry.path().parent_path().filename() == "sessions";
            if (!entry.is_regular_file() || session_file) continue;
            if (entry.path().filename() == "endpoint-overrides.json") continue;
            EXPECT_EQ(platform::read_bytes(entry.path()).value_or("").find(canary), std::string::npos)
                << entry.path();
        }
}
