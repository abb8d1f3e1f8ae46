#include <gtest/gtest.h>

#include "account/account.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

using namespace account;

TEST(AccountsFile, SavingAnEmptyRecordWritesTheFixedBytes) {
    support::TempDir dir;
    EXPECT_EQ(load_accounts_from(dir.path()), Accounts{});
    ASSERT_TRUE(platform::write_atomically(dir / "accounts.json", R"({"accounts":[], "extra": 1})"));
    auto loaded = load_accounts_from(dir.path());
    EXPECT_EQ(loaded, Accounts{});
    ASSERT_TRUE(save_accounts_to(dir.path(), loaded));
    EXPECT_EQ(platform::read_text(dir / "accounts.json").value(), "{\n  \"accounts\": [],\n  \"selected\": null\n}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json.broken"));
}

TEST(AccountsFile, AFileThatDoesNotLoadSurvivesAsBroken) {
    const char* broken[] = {
        R"({"accounts":[],"looks":{"steve":{"model":"Slim"}}})",
        R"({"accounts":[{"uuid":"u","name":"n","skin":["a","b","c"]}]})",
        "not json",
    };
    for (const char* text : broken) {
        support::TempDir dir;
        ASSERT_TRUE(platform::write_atomically(dir / "accounts.json", text));
        EXPECT_EQ(load_accounts_from(dir.path()), Accounts{}) << text;
        Accounts edited;
        ASSERT_TRUE(select_player(edited, Offline{"Alex"}));
        ASSERT_TRUE(save_accounts_to(dir.path(), edited));
        EXPECT_EQ(platform::read_text(dir / "accounts.json.broken").value(), text);
        EXPECT_EQ(load_accounts_from(dir.path()), edited);
    }
}

TEST(Players, OfflineNamesKeepTheirFirstSpellingAndTheNameRule) {
    Accounts accounts;
    ASSERT_TRUE(select_player(accounts, Offline{"  Steve_1 "}));
    ASSERT_TRUE(select_player(accounts, Offline{"steve_1"}));
    EXPECT_EQ(accounts.offline, std::vector<std::string>{"Steve_1"});
    EXPECT_EQ(accounts.offline_selected, "Steve_1");

    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"abc", true}, {"abcdefghij_12345", true}, {"ab", false}, {"abcdefghij_123456", false},
        {"St\xc3\xa9ve", false}, {"a b c", false}, {"a-bc", false},
        // Sixteen non-ASCII letters: refused for the characters, not the length.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", false},
        {"../../x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_player_name(c.name), c.valid) << c.name;
    const Accounts before = accounts;
    auto refused = select_player(accounts, Offline{" ab "});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "ab: an offline name is 3 to 16 letters, digits or _");
    EXPECT_EQ(accounts, before);
}

TEST(Players, WhoPlaysAndFindingAccounts) {
    Accounts accounts;
    accounts.accounts = {{"0123456789abcdef0123456789abcdef", "Steve", {}, {}}, {"ffffffffffffffffffffffffffffffff", "Alex", {}, {}}};
    accounts.offline = {"Player_One"};
    accounts.offline_selected = "Player_One";
    accounts.selected = "00000000000000000000000000000000";
    EXPECT_EQ(selected_account(accounts), nullptr);
    EXPECT_EQ(active_player(accounts), PlayerChoice(Offline{"Player_One"}));
    EXPECT_EQ(find_account(accounts, "01234567-89AB-CDEF-0123-456789ABCDEF")->name, "Steve");
    EXPECT_EQ(find_account(accounts, "aLeX")->name, "Alex");
    EXPECT_EQ(find_account(accounts, "Bob"), nullptr);

    auto unknown = select_player(accounts, Online{"0123456789ABCDEF0123456789ABCDEF"});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "That account isn't signed in.");
    ASSERT_TRUE(select_player(accounts, Online{"ffffffffffffffffffffffffffffffff"}));
    EXPECT_EQ(offline_player_name(accounts), std::nullopt);
    EXPECT_EQ(accounts.offline_selected, "Player_One");
    ASSERT_TRUE(select_player(accounts, Nobody{}));
    EXPECT_EQ(active_player(accounts), PlayerChoice(Nobody{}));

    accounts.looks["player_one"] = Look{shared_enums::Model::Slim, true, false};
    EXPECT_EQ(look_of(accounts, "PLAYER_ONE").model, shared_enums::Model::Slim);
    EXPECT_EQ(look_of(accounts, "nobody"), Look{});
    EXPECT_EQ(no_player_hint(),
              "Enter a username under Account to play on Lumeric. Open Settings and sign in under Account.");
}

TEST(Players, DroppingNamesAndAccounts) {
    std::vector<std::string> names = {"Alex", "ALEX", "\xc3\x81lex", "Steve"};
    drop_offline_name(names, "alex");
    EXPECT_EQ(names, (std::vector<std::string>{"\xc3\x81lex", "Steve"}));
    std::vector<Account> accounts = {{"abc", "a", {}, {}}, {"ABC", "b", {}, {}}, {"abc", "c", {}, {}}};
    EXPECT_EQ(other_saved_accounts(accounts, "abc").size(), 1u);
    EXPECT_EQ(other_saved_accounts(accounts, std::nullopt).size(), 3u);
    drop_account(accounts, "abc");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].name, "b");
}
