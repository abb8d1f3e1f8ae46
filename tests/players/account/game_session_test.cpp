// Renewal before a game start, splitscreen sessions and the Java Edition
// values, against the sign-in fakes with a credential store in memory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "account/account.hpp"
#include "fake_credentials.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "sign_in_kit.hpp"

using account::Account;
using account::Secrets;
using account_test::SignInKit;
using support::Reply;
using support::SignInRoute;

namespace {

constexpr const char* alex = "0123456789abcdef0123456789abcdef";

Account named(std::string uuid, std::string name) { return {std::move(uuid), std::move(name), {}, {}}; }

struct Game {
    SignInKit kit;
    support::FakeCredentials credentials;
    account::StoreMutex mutex;
    account::SystemSecretStore store{credentials, kit.dir / "launcher/account-session.lock", mutex};
    run_context::Folders folders{nullptr, {kit.dir / "launcher", kit.dir / "game"}};
    account::AccountContext context{folders, store, kit.services, "test"};
    std::filesystem::path game = kit.dir / "game";

    void save(const std::vector<Account>& list, std::optional<std::string> selected) {
        account::Accounts accounts;
        accounts.accounts = list;
        accounts.selected = std::move(selected);
        ASSERT_TRUE(account::save_accounts(folders, accounts));
    }
    void keep(const Account& account, Secrets secrets) {
        ASSERT_TRUE(store.set(account.uuid, account::secrets_to_json(secrets)));
    }
    Secrets fresh(std::string token) const { return {"r-" + token, false, token, kit.time.unix + 7200, {}}; }
    void splitscreen(std::string_view text) {
        std::filesystem::create_directories(game);
        ASSERT_TRUE(platform::write_atomically(game / "torvane-extras.txt", text));
    }
};

}  // namespace

TEST(GameSession, SplitscreenGivesEveryOtherAccountAnEntryInListOrder) {
    Game g;
    const auto sam = named("11111111111111111111111111111111", "Sam");
    const auto kim = named("22222222222222222222222222222222", "Kim");
    const auto lee = named("33333333333333333333333333333333", "Lee");
    g.save({named(alex, "Alex"), sam, kim, lee}, alex);
    g.keep(named(alex, "Alex"), g.fresh("mc-alex"));
    g.keep(sam, g.fresh("mc-sam"));
    auto required = g.fresh("mc-kim");
    required.sign_in_required = true;
    g.keep(kim, required);
    g.splitscreen("other:1\n  splitscreen:true\r\n");

    testing::internal::CaptureStderr();
    const auto session = account::prepare_account_for_game(g.context, g.game);
    const auto err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Kim's session for splitscreen: Your Microsoft sign-in expired. Sign in again.\n");
    EXPECT_FALSE(session.problem);
    ASSERT_TRUE(session.session_file);
    EXPECT_NE(platform::read_bytes(*session.session_file).value_or("").find("mc-alex"), std::string::npos);
    ASSERT_EQ(session.env.size(), 1u);
    EXPECT_EQ(session.env[0].first, "TORVANE_ACCOUNT_SESSIONS");
    const auto& value = session.env[0].second;
    const auto array = json::parse(value).value();
    ASSERT_EQ(array.as_array()->size(), 3u);
    const std::string sam_file = *array.as_array()->at(0).find("file")->as_string();
    EXPECT_EQ(value, fmt::format(R"([{{"name":"Sam","uuid":"{}","file":"{}"}},)"
                                 R"({{"name":"Kim","uuid":"{}","skipped":"Sign in again in the launcher."}},)"
                                 R"({{"name":"Lee","uuid":"{}","skipped":"Sign in again in the launcher."}}])",
                                 sam.uuid, sam_file, kim.uuid, lee.uuid));
    EXPECT_NE(platform::read_bytes(sam_file).value_or("").find("mc-sam"), std::string::npos);
    // Alex's profile was read; the other accounts cost no request.
    EXPECT_EQ(g.kit.fake.sequence(), (std::vector<std::string>{"profile"}));
    account::remove_session_files();

    // The switch needs its exact line.
    g.splitscreen("Splitscreen:true\n");
    EXPECT_TRUE(account::prepare_account_for_game(g.context, g.game).env.empty());
    account::remove_session_files();
}

TEST(GameSession, AfterTheBudgetOnlyTokensThatStillLastAMinuteJoin) {
    Game g;
    const auto sam = named("11111111111111111111111111111111", "Sam");
    const auto kim = named("22222222222222222222222222222222", "Kim");
    const auto lee = named("33333333333333333333333333333333", "Lee");
    g.save({sam, kim, lee}, std::nullopt);
    // Sam's renewal takes longer than the whole budget.
    auto sam_secrets = g.fresh("mc-sam");
    sam_secrets.minecraft_expires_at = g.kit.time.unix + 100;
    g.keep(sam, sam_secrets);
    g.kit.fake.set_profile(sam.uuid, "Sam");
    g.kit.fake.on_request([&](SignInRoute route) {
        if (route == SignInRoute::RefreshToken) g.kit.time.steady += std::chrono::seconds(11);
    });
    auto kim_secrets = g.fresh("mc-kim");
    kim_secrets.minecraft_expires_at = g.kit.time.unix + 11 + 120;  // still two minutes after the delay
    g.keep(kim, kim_secrets);
    auto lee_secrets = g.fresh("mc-lee");
    lee_secrets.minecraft_expires_at = g.kit.time.unix + 11 + 30;
    g.keep(lee, lee_secrets);
    g.splitscreen("splitscreen:true");

    account::Accounts accounts = account::load_accounts(g.folders);
    std::optional<std::string> notice;
    const auto env = account::prepare_extra_sessions(g.context, g.game, accounts, std::nullopt, notice);
    ASSERT_EQ(env.size(), 1u);
    const auto array = json::parse(env[0].second).value();
    const auto& list = *array.as_array();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].find("file"));  // renewed
    EXPECT_TRUE(list[1].find("file")) << env[0].second;  // its saved token, no request
    EXPECT_TRUE(list[2].find("skipped")) << env[0].second;
    EXPECT_EQ(g.kit.fake.count(SignInRoute::RefreshToken), 1u);
    // Sam's renewed secrets were stored.
    EXPECT_EQ(account::saved_secrets(g.store, sam.uuid)->refresh_token, g.kit.fake.refresh_token(2));
    account::remove_session_files();
}

TEST(GameSession, RenewalPicksWhoPlaysAndReportsWhatWentWrong) {
    {
        Game g;
        g.save({}, std::nullopt);
        std::optional<std::string> notice;
        EXPECT_FALSE(account::renew_sign_in(g.context, *std::make_unique<account::Accounts>(), notice));
        EXPECT_FALSE(notice);
        const auto session = account::prepare_account_for_game(g.context, g.game);
        EXPECT_FALSE(session.session_file);
        EXPECT_FALSE(session.notice);
    }
    {
        // The selected account lost its sign-in: the next one with a sign-in is renewed.
        Game g;
        g.save({named("44444444444444444444444444444444", "Bo"), named(alex, "Alex")}, "44444444444444444444444444444444");
        g.keep(named(alex, "Alex"), g.fresh("mc-alex"));
        auto accounts = account::load_accounts(g.folders);
        std::optional<std::string> notice;
        auto renewal = account::renew_sign_in(g.context, accounts, notice);
        ASSERT_TRUE(renewal);
        EXPECT_EQ(renewal->problem, "Bo is no longer signed in on this computer. Sign in again.");
        EXPECT_FALSE(renewal->selected);
        ASSERT_TRUE(renewal->renewed);
        EXPECT_EQ(renewal->renewed->account.uuid, alex);
    }
    {
        // A refused write of renewed secrets leaves a notice; the renewed tokens are used.
        Game g;
        g.save({named(alex, "Alex")}, alex);
        auto old = g.fresh("mc-old");
        old.minecraft_expires_at = g.kit.time.unix;
        g.keep(named(alex, "Alex"), old);
        g.credentials.failing_writes[alex] = 5;
        const auto session = account::prepare_account_for_game(g.context, g.game);
        ASSERT_TRUE(session.session_file);
        EXPECT_NE(platform::read_bytes(*session.session_file).value_or("").find(g.kit.fake.minecraft_token(1)),
                  std::string::npos);
        const auto& notice = session.notice;
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->starts_with("Alex's renewed sign-in couldn't be saved in the keychain (")) << *notice;
        EXPECT_TRUE(notice->ends_with("): you may have to sign in again next time.")) << *notice;
        // The notice is that start's alone: the next start, with the keychain
        // taking writes again, renews and tells nothing.
        g.credentials.failing_writes.clear();
        const auto next = account::prepare_account_for_game(g.context, g.game);
        ASSERT_TRUE(next.session_file);
        EXPECT_FALSE(next.notice) << *next.notice;
        // A Java Edition start hands its own refusal back the same way.
        g.keep(named(alex, "Alex"), old);
        g.credentials.failing_writes[alex] = 5;
        std::optional<std::string> java_notice;
        ASSERT_TRUE(account::prepare_java_auth(g.context, java_notice));
        ASSERT_TRUE(java_notice);
        EXPECT_TRUE(java_notice->starts_with("Alex's renewed sign-in couldn't be saved in the keychain (")) << *java_notice;
        account::remove_session_files();
    }
}

TEST(GameSession, SavingKeepsAccountsAddedWhileRenewing) {
    Game g;
    g.save({named(alex, "Alex")}, alex);
    g.keep(named(alex, "Alex"), g.fresh("mc-alex"));
    g.kit.fake.set_profile(alex, "Alexandra");
    // Another launcher signs Sam in while this one reads Alex's profile.
    g.kit.fake.on_request([&](SignInRoute) {
        account::Accounts now = account::load_accounts(g.folders);
        now.accounts.push_back(named("11111111111111111111111111111111", "Sam"));
        (void)account::save_accounts(g.folders, now);
    });
    (void)account::prepare_account_for_game(g.context, g.game);
    const auto saved = account::load_accounts(g.folders);
    ASSERT_EQ(saved.accounts.size(), 2u);
    EXPECT_EQ(saved.accounts[0].name, "Alexandra");
    EXPECT_EQ(saved.accounts[1].name, "Sam");
    account::remove_session_files();
}

TEST(GameSession, JavaValuesAndOfflineNames) {
    EXPECT_EQ(account::offline_java_uuid("Steve"), "27ec4fc7-aeb3-b218-6b0f-aad531d70dc8");
    account::Accounts names;
    EXPECT_EQ(account::offline_java_auth(names).error().message(), "Enter a username under Account to play.");
    names.offline = {"Steve", "Kai"};
    EXPECT_EQ(account::offline_java_auth(names)->name, "Steve");
    names.offline_selected = "Kai";
    EXPECT_EQ(*account::offline_java_auth(names),
              (account::JavaAuth{"Kai", account::offline_java_uuid("Kai"), "0", ""}));

    Game g;
    account::Accounts accounts;
    accounts.accounts = {named(alex, "Alex")};
    accounts.offline = {"Steve"};
    accounts.offline_selected = "Steve";
    ASSERT_TRUE(account::save_accounts(g.folders, accounts));
    auto secrets = g.fresh("mc-alex");
    secrets.xuid = "2535";
    g.keep(named(alex, "Alex"), secrets);
    // Offline names are Torvane's: with one chosen, Java Edition still plays
    // as the first account with a saved sign-in, renewed.
    std::optional<std::string> notice;
    EXPECT_EQ(*account::prepare_java_auth(g.context, notice), (account::JavaAuth{"Alex", alex, "mc-alex", "2535"}));
    EXPECT_EQ(g.kit.fake.sequence(), (std::vector<std::string>{"profile"}));
    // With no sign-in saved at all, the offline name plays.
    ASSERT_TRUE(g.store.remove(alex));
    EXPECT_EQ(*account::prepare_java_auth(g.context, notice),
              (account::JavaAuth{"Steve", account::offline_java_uuid("Steve"), "0", ""}));
    g.keep(named(alex, "Alex"), secrets);

    accounts.offline_selected.reset();
    accounts.selected = alex;
    ASSERT_TRUE(account::save_accounts(g.folders, accounts));
    EXPECT_EQ(*account::prepare_java_auth(g.context, notice), (account::JavaAuth{"Alex", alex, "mc-alex", "2535"}));
    // A failed renewal still plays with the stored token.
    g.kit.fake.script(SignInRoute::Profile, {Reply{.status = 500}});
    EXPECT_EQ(account::prepare_java_auth(g.context, notice)->access_token, "mc-alex");
    EXPECT_FALSE(notice);
}

// Each start asks for the players; one that renews nothing rewrites no file
// (a new file would be a new inode), so a start never waits on the disk for it.
TEST(GameSession, AStartThatRenewsNothingLeavesTheFileAlone) {
    Game g;
    account::Accounts accounts;
    accounts.offline = {"Steve"};
    accounts.offline_selected = "Steve";
    ASSERT_TRUE(account::save_accounts(g.folders, accounts));
    const auto file = g.kit.dir / "launcher" / account::accounts_file_name;
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_NE(before, 0u);
    (void)account::prepare_account_for_game(g.context, g.game);
    std::optional<std::string> notice;
    EXPECT_EQ(account::prepare_java_auth(g.context, notice)->name, "Steve");
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(account::load_accounts(g.folders), accounts);
    account::remove_session_files();
}

TEST(GameSession, AChoiceForOneStartIsNotKept) {
    Game g;
    g.save({named(alex, "Alex")}, alex);
    g.keep(named(alex, "Alex"), g.fresh("mc-alex"));
    const auto before = account::load_accounts(g.folders);
    auto offline = account::prepare_player_for_game(g.context, g.game, account::Offline{"Kai_9"});
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->session_file);
    EXPECT_EQ(account::load_accounts(g.folders), before);
    auto refused = account::prepare_player_for_game(g.context, g.game, account::Offline{"x"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "x: an offline name is 3 to 16 letters, digits or _");
    auto unknown = account::prepare_player_for_game(g.context, g.game, account::Online{"ffff"});
    EXPECT_EQ(unknown.error().message(), "That account isn't signed in.");
    account::remove_session_files();
}

TEST(GameSession, AChosenAccountWithoutASessionSaysWhyAndOfWhatKind) {
    Game g;
    const auto sam = named("11111111111111111111111111111111", "Sam");
    g.save({named(alex, "Alex"), sam}, std::nullopt);
    g.keep(named(alex, "Alex"), g.fresh("mc-alex"));
    // A service that fails: no session, the renewal's text, not mended by signing in.
    g.kit.fake.script(SignInRoute::Profile, {Reply{.status = 500}});
    auto failed = account::prepare_player_for_game(g.context, g.game, account::Online{alex});
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->session_file);
    ASSERT_TRUE(failed->problem);
    EXPECT_FALSE(failed->problem->empty());
    EXPECT_FALSE(failed->sign_in_needed);
    // No saved sign-in: the problem is kept, whether or not another account renewed.
    auto gone = account::prepare_player_for_game(g.context, g.game, account::Online{sam.uuid});
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->session_file);
    EXPECT_EQ(gone->problem, "Sam is no longer signed in on this computer. Sign in again.");
    EXPECT_TRUE(gone->sign_in_needed);
    account::remove_session_files();
}
