// Renewing a saved sign-in with force, the session file for a running game
// and the session-server join, against the sign-in fakes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "account/account.hpp"
#include "fake_credentials.hpp"
#include "platform/files.hpp"
#include "sign_in_kit.hpp"

using account::Account;
using account::SignInPhase;
using account::StatusKind;
using account_test::SignInKit;
using support::Reply;
using support::SignInRoute;

namespace {

// The account's id, which is also the name its secrets are saved under, so a test can break or
// read them directly with this key.
constexpr const char* alex = "0123456789abcdef0123456789abcdef";

// One signed-in account on disk and in the fake keychain. Member order matters: the store is built
// from the credentials and the mutex, and the context from the folders, the store and the kit's
// services, so each must be declared before what uses it.
struct Saved {
    SignInKit kit;
    support::FakeCredentials credentials;
    account::StoreMutex mutex;
    account::SystemSecretStore store{credentials, kit.dir / "launcher/account-session.lock", mutex};
    run_context::Folders folders{nullptr, {kit.dir / "launcher", kit.dir / "game"}};
    account::AccountContext context{folders, store, kit.services, "test"};
    // The old token still has three days left, to 1'800'259'200 on the virtual clock. A renewal
    // seen in these tests therefore comes from force and not from a token about to run out.
    account::Secrets secrets{"ms-refresh-1", false, "mc-old", kit.time.unix + 86400 * 3, std::nullopt};

    // Writes both halves of a sign-in: the profile in accounts.json and the secrets in the store.
    // The checks are EXPECT because ASSERT returns from the function, which a constructor does not
    // allow.
    Saved() {
        account::Accounts accounts;
        accounts.accounts = {Account{alex, "Alex", {}, {}}};
        accounts.selected = alex;
        EXPECT_TRUE(account::save_accounts(folders, accounts));
        EXPECT_TRUE(store.set(alex, account::secrets_to_json(secrets)));
    }
    // A file that cannot be read gives an empty string, so a comparison fails instead of throwing.
    std::string accounts_file() const { return platform::read_bytes(kit.dir / "launcher/accounts.json").value_or(""); }
};

}  // namespace

// Three renewals run on one fixture, each starting from the secrets that the one before it saved.
TEST(Refresh, RenewsWithForceAndKeepsTheProfileInStep) {
    Saved s;
    const auto file_before = s.accounts_file();
    std::vector<SignInPhase> phases;
    // The name is matched without regard to case: ALEX finds Alex.
    auto status = account::refresh_account(s.context, "ALEX", [&](SignInPhase p) { phases.push_back(p); });
    ASSERT_TRUE(status);
    // The new expiry is one day away, 1'800'086'400, and so earlier than the saved three days.
    // That shows the status was made from the renewed token.
    EXPECT_EQ(*status, (account::AccountStatus{s.kit.time.unix + 86400, "Ready for online play", StatusKind::Ready}));
    EXPECT_EQ(phases, (std::vector{SignInPhase::Queued, SignInPhase::Keychain, SignInPhase::Microsoft,
                                   SignInPhase::Xbox, SignInPhase::Minecraft, SignInPhase::Profile,
                                   SignInPhase::Saving}));
    EXPECT_EQ(account::saved_secrets(s.store, alex)->minecraft_token, s.kit.fake.minecraft_token(1));
    EXPECT_EQ(s.accounts_file(), file_before);  // the profile did not change

    // The id stays the same and only the name changes, so the renewal must update the existing
    // entry in accounts.json.
    s.kit.fake.set_profile(alex, "Alexandra");
    ASSERT_TRUE(account::refresh_account_quietly(s.context, alex));
    EXPECT_EQ(account::load_accounts(s.folders).accounts[0].name, "Alexandra");

    // A renewal that gives back the very same secrets stores nothing.
    const auto now = *account::saved_secrets(s.store, alex);
    // Hands back the refresh token that is already saved. The doubled braces are fmt's escape for
    // single ones in the JSON.
    s.kit.fake.script(SignInRoute::RefreshToken,
                      {Reply{.status = 200, .body = fmt::format(R"({{"access_token":"a","refresh_token":"{}"}})",
                                                                now.refresh_token)}});
    // The reply carries a lifetime while the store keeps a point in time. Subtracting the clock
    // makes the sum come out at the saved expiry again, which works because virtual time moves
    // only on a sleep.
    s.kit.fake.script(SignInRoute::Login, {Reply{.status = 200, .body = fmt::format(
                                                                    R"({{"access_token":"{}","expires_in":{}}})",
                                                                    now.minecraft_token,
                                                                    now.minecraft_expires_at - s.kit.time.unix)}});
    // The first renewal left a Saving step in the list, which would spoil the count below.
    phases.clear();
    s.credentials.failing_writes[alex] = 5;  // would show as a status if anything were written
    auto same = account::refresh_account(s.context, alex, [&](SignInPhase p) { phases.push_back(p); });
    ASSERT_TRUE(same);
    EXPECT_EQ(same->kind, StatusKind::Ready) << same->text;
    EXPECT_EQ(std::count(phases.begin(), phases.end(), SignInPhase::Saving), 0);
}

// Trouble during a renewal comes back as a value holding a status that can be shown. Only an
// account that is not in the list gives an error, as checked after the loop.
TEST(Refresh, FailuresBecomeStatuses) {
    struct Case {
        const char* what;
        std::function<void(Saved&)> setup;
        account::AccountStatus status;  // expiry as an offset from now, 0: none
    };
    const auto required_text = "Your Microsoft sign-in expired. Sign in again.";
    // The expected expiry tells which secrets a status was made from: 86400 * 3 is the old
    // token's, 86400 the renewed one's, and 0 means that none could be read. A renewal that cannot
    // be stored still reports the new expiry.
    const Case cases[] = {
        {"refused refresh token",
         [](Saved& s) { s.kit.fake.script(SignInRoute::RefreshToken, {Reply{.status = 400, .body = R"({"error":"invalid_grant"})"}}); },
         {86400 * 3, required_text, StatusKind::SignInAgain}},
        {"services down", [](Saved& s) { s.kit.fake.script(SignInRoute::XboxUser, {Reply{.status = 503}}); },
         {86400 * 3, "Xbox Live refused the sign-in.", StatusKind::CouldNotCheck}},
        {"nothing saved", [](Saved& s) { s.credentials.entries.clear(); },
         {0, "Sign in again in your browser.", StatusKind::SignInAgain}},
        {"unreadable", [](Saved& s) { s.credentials.entries[alex] = "{"; },
         {0, "Could not read the saved sign-in. Sign in again.", StatusKind::SignInAgain}},
        {"keychain locked", [](Saved& s) { s.credentials.reads_fail = true; },
         {0, "Could not read the keychain. Unlock it and retry.", StatusKind::CouldNotCheck}},
        {"renewed but not stored", [](Saved& s) { s.credentials.failing_writes[alex] = 5; },
         {86400, "The renewed sign-in could not be saved in the keychain. Unlock it and retry.",
          StatusKind::CouldNotCheck}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps scripted replies and broken keychains from reaching
        // the next one.
        Saved s;
        c.setup(s);
        auto status = account::refresh_account_quietly(s.context, "Alex");
        ASSERT_TRUE(status) << c.what;
        auto expected = c.status;
        // Turns the offset into a point on the fixture's clock: 86400 becomes 1'800'086'400, and 0
        // becomes no expiry at all.
        expected.expiry = c.status.expiry == 0 ? std::nullopt : std::optional(s.kit.time.unix + *c.status.expiry);
        EXPECT_EQ(*status, expected) << c.what;
    }
    Saved s;
    EXPECT_EQ(account::refresh_account_quietly(s.context, "Nobody").error().message(), "That account isn't signed in.");
    // The spent refresh token is replaced even when a later step fails.
    s.kit.fake.script(SignInRoute::XboxUser, {Reply{.status = 503}});
    (void)account::refresh_account_quietly(s.context, "Alex");
    // The Xbox step runs after Microsoft has handed out a new refresh token, so that token must be
    // saved before the remaining steps are tried. Saving only at the end would leave the used one
    // in the store.
    EXPECT_EQ(account::saved_secrets(s.store, alex)->refresh_token, s.kit.fake.refresh_token(2));
}

// Making the file renews the sign-in first: it holds the fake's newly issued token, although
// mc-old had three days left.
TEST(Refresh, SessionFileForARunningGame) {
    Saved s;
    const auto folder = s.kit.dir / "game/sessions";
    auto made = account::create_account_session_file(s.context, folder, "alex");
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(made));
    // The name comes from the saved profile, so the file says Alex though the caller asked for
    // alex.
    EXPECT_EQ(platform::read_bytes(std::get<std::filesystem::path>(made)).value_or(""),
              fmt::format(R"({{"name":"Alex","uuid":"{}","access_token":"{}","user_type":"msa","xuid":null}})", alex,
                          s.kit.fake.minecraft_token(1)));
    // An unknown name gives a status here, whereas refresh_account_quietly answers it with an
    // error.
    auto unknown = account::create_account_session_file(s.context, folder, "Nobody");
    EXPECT_EQ(std::get<account::AccountStatus>(unknown),
              (account::AccountStatus{std::nullopt, "Sign in again in your browser.", StatusKind::SignInAgain}));
    // The token renewed above is still valid for a day, yet a refused renewal yields a status and
    // no file.
    s.kit.fake.script(SignInRoute::RefreshToken, {Reply{.status = 400, .body = R"({"error":"invalid_grant"})"}});
    auto refused = account::create_account_session_file(s.context, folder, "Alex");
    EXPECT_EQ(std::get<account::AccountStatus>(refused).text, "Your Microsoft sign-in expired. Sign in again.");
}

TEST(Refresh, TheSessionServerJoin) {
    struct Case {
        int status;
        // Null means that the join must succeed.
        const char* failure;
    };
    // Only 403 blames the account. 401 gets the same text as 500, so the player is told to wait
    // and not to sign in again.
    const Case cases[] = {
        {204, nullptr},
        {200, nullptr},
        {403, "Mojang could not confirm your account. Sign in again and retry."},
        {401, "Mojang's session server is not answering. Try again later."},
        {500, "Mojang's session server is not answering. Try again later."},
    };
    for (const auto& c : cases) {
        Saved s;
        s.kit.fake.script(SignInRoute::Join, {Reply{.status = c.status}});
        auto joined = account::join_session_server(s.context, "Alex", "srv-1");
        if (c.failure) {
            ASSERT_FALSE(joined) << c.status;
            EXPECT_EQ(joined.error().message(), c.failure);
        } else {
            // The streamed text is evaluated only when the check fails, so error() is not called
            // on a successful join.
            EXPECT_TRUE(joined) << c.status << ": " << joined.error().message();
        }
        // Checked for failed joins too: the request carries the renewed token, not mc-old.
        EXPECT_EQ(s.kit.fake.requests(SignInRoute::Join)[0].body,
                  fmt::format(R"({{"accessToken":"{}","selectedProfile":"{}","serverId":"srv-1"}})",
                              s.kit.fake.minecraft_token(1), alex));
    }
    Saved s;
    s.credentials.entries.clear();
    EXPECT_EQ(account::join_session_server(s.context, "Alex", "x").error().message(),
              "Sign in again in your browser.");
    EXPECT_EQ(account::join_session_server(s.context, "Nobody", "x").error().message(),
              "Sign in with a Minecraft account first.");
    // Both calls above must stop before they reach the session server.
    EXPECT_EQ(s.kit.fake.count(SignInRoute::Join), 0u);
}

// Blanks around the address are trimmed, Unicode ones included, then all trailing slashes go and
// /stats is added. An address without a host, or not starting with lower-case https, gives
// nothing.
TEST(Refresh, StatsPageUrl) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  https://play.example.net//  ", "https://play.example.net/stats"},
        {"https://a", "https://a/stats"},
        {"https://", std::nullopt},
        {"http://play.example.net", std::nullopt},
        {"HTTPS://play.example.net", std::nullopt},
        {"\u00a0https://x.net\u2003", "https://x.net/stats"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(account::stats_page_url(in), out) << in;
}
