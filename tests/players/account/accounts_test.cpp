#include <gtest/gtest.h>

#include "account/account.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace shared_enums;
using namespace account;

TEST(Accounts, SavingWritesTheFixedLayoutAndALineFeed) {
    auto accounts = decoded<Accounts>(R"({"accounts":[]})");
    EXPECT_EQ(accounts, Accounts{});
    EXPECT_EQ(accounts_to_json(accounts), "{\n  \"accounts\": [],\n  \"selected\": null\n}\n");

    Accounts full;
    full.accounts.push_back(Account{"u1", "Steve", std::pair<std::string, std::string>{"http://s", "slim"}, {}});
    full.selected = "u1";
    full.offline = {"Alex"};
    full.offline_selected = "Alex";
    full.looks["alex"] = Look{Model::Slim, false, true};
    EXPECT_EQ(accounts_to_json(full),
              "{\n  \"accounts\": [\n    {\n      \"uuid\": \"u1\",\n      \"name\": \"Steve\",\n"
              "      \"skin\": [\n        \"http://s\",\n        \"slim\"\n      ],\n      \"cape\": null\n    }\n  ],\n"
              "  \"selected\": \"u1\",\n  \"offline\": [\n    \"Alex\"\n  ],\n  \"offline_selected\": \"Alex\",\n"
              "  \"looks\": {\n    \"alex\": {\n      \"model\": \"slim\",\n      \"cape\": true\n    }\n  }\n}\n");
}

TEST(Accounts, Reading) {
    auto read = decoded<Accounts>(
        R"({"accounts": [["u", "n"]], "selected": null, "offline_selected": null, "junk": {"a": [1, {"b": []}]},
            "looks": {"Alex": {}, "alex": ["slim"], "alex": {"model": {"slim": null}, "skin": true}}})");
    ASSERT_EQ(read.accounts.size(), 1u);
    EXPECT_EQ(read.accounts[0], (Account{"u", "n", std::nullopt, std::nullopt}));
    ASSERT_EQ(read.looks.size(), 2u);
    EXPECT_EQ(read.looks.begin()->first, "Alex");
    EXPECT_EQ(read.looks.at("Alex"), Look{});
    EXPECT_EQ(read.looks.at("alex"), (Look{Model::Slim, true, false}));
    EXPECT_EQ(decoded<Accounts>(R"([[], null])"), Accounts{});
    EXPECT_EQ(decoded<Look>(R"(["slim"])"), (Look{Model::Slim, false, false}));
    EXPECT_EQ(decoded<Look>("[]"), Look{});
}

TEST(Accounts, Errors) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{}", "missing field `accounts`"},
        {R"({"accounts": null})", "invalid type: null, expected a sequence"},
        {R"({"accounts": [], "offline": null})", "invalid type: null, expected a sequence"},
        {R"({"accounts": [], "accounts": []})", "duplicate field `accounts`"},
        {R"([[]])", "invalid length 1, expected struct Accounts with 5 elements"},
        {"[]", "invalid length 0, expected struct Accounts with 5 elements"},
        {R"({"accounts": [{"uuid": "u"}]})", "missing field `name`"},
        {R"({"accounts": [["u"]]})", "invalid length 1, expected struct Account with 4 elements"},
        {R"({"accounts": [{"uuid": "u", "name": "n", "skin": ["a"]}]})",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"accounts": [{"uuid": "u", "name": "n", "skin": ["a", "b", "c"]}]})", "trailing characters"},
        {R"({"accounts": [1]})", "invalid type: integer `1`, expected struct Account"},
        {R"({"accounts": [], "looks": {"a": {"model": "round"}}})",
         "unknown variant `round`, expected `classic` or `slim`"},
        {R"({"accounts": [], "looks": {"a": {"model": "Slim"}}})",
         "unknown variant `Slim`, expected `classic` or `slim`"},
        {R"({"accounts": [], "looks": {"a": {"skin": null}}})", "invalid type: null, expected a boolean"},
        {R"({"accounts": [], "looks": {"a": 1}})", "invalid type: integer `1`, expected struct Look"},
        {"1", "invalid type: integer `1`, expected struct Accounts"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_message<Accounts>(c.text), c.message) << c.text;
    EXPECT_EQ(text_error<Accounts>("{}"), "missing field `accounts` at line 1 column 2");
}

TEST(Secrets, ReadingAndWriting) {
    auto s = decoded<Secrets>(R"({"refresh_token": "r", "minecraft_token": "m", "minecraft_expires_at": 18446744073709551615})");
    EXPECT_FALSE(s.sign_in_required);
    EXPECT_FALSE(s.xuid);
    EXPECT_EQ(s.minecraft_expires_at, 18446744073709551615u);
    EXPECT_EQ(secrets_to_json(s),
              R"({"refresh_token":"r","sign_in_required":false,"minecraft_token":"m",)"
              R"("minecraft_expires_at":18446744073709551615,"xuid":null})");
    EXPECT_EQ(decoded<Secrets>(R"(["r", true, "m", 5])"), (Secrets{"r", true, "m", 5, std::nullopt}));

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{}", "missing field `refresh_token`"},
        {R"({"refresh_token": "r", "minecraft_token": "m", "minecraft_expires_at": -1})",
         "invalid value: integer `-1`, expected u64"},
        {R"({"refresh_token": "r", "minecraft_token": "m", "minecraft_expires_at": 1.5})",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"refresh_token": "r", "minecraft_token": "m", "minecraft_expires_at": 1e9})",
         "invalid type: floating point `1000000000.0`, expected u64"},
        {R"({"refresh_token": "r", "minecraft_token": "m"})", "missing field `minecraft_expires_at`"},
        {R"({"refresh_token": "r", "sign_in_required": null})", "invalid type: null, expected a boolean"},
        {R"(["r", false, "m"])", "invalid length 3, expected struct Secrets with 5 elements"},
        {R"(["r"])", "invalid length 2, expected struct Secrets with 5 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_message<Secrets>(c.text), c.message) << c.text;
}

namespace {

Accounts full_accounts() {
    Accounts a;
    a.accounts = {Account{"0123", "Steve", std::pair<std::string, std::string>{"https://s", "classic"}, "https://c"},
                  Account{"4567", "Alex", std::nullopt, std::nullopt}};
    a.selected = "4567";
    a.offline = {"bob", "bob"};
    a.offline_selected = "bob";
    a.looks = {{"bob", Look{Model::Slim, true, true}}, {"Bob", Look{}}};
    return a;
}

}  // namespace

TEST(Accounts, EveryWriterReadsBack) {
    const RoundTrip cases[] = {
        round_trip<Accounts>("empty accounts", Accounts{}, accounts_to_json),
        round_trip<Accounts>("full accounts", full_accounts(), accounts_to_json),
        round_trip<Secrets>("secrets", Secrets{"r\u00e9", true, "m", 18446744073709551615u, "x"}, secrets_to_json),
        round_trip<Secrets>("secrets without xuid", Secrets{"r", false, "m", 0, std::nullopt}, secrets_to_json),
    };
    expect_round_trips(cases);
}
