// The saved players of accounts.json and one account's tokens.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

// A member added here takes part in `operator==` by itself, but it also needs an entry in
// `Describe<Account>` to be read and written.
struct Account {
    std::string uuid;
    std::string name;
    std::optional<std::pair<std::string, std::string>> skin;  // URL, variant
    std::optional<std::string> cape;
    bool operator==(const Account&) const = default;
};

// The look chosen for one offline name.
struct Look {
    shared_enums::Model model = shared_enums::Model::Classic;
    bool skin = false;
    bool cape = false;
    bool operator==(const Look&) const = default;
};

// The vectors keep their order and may hold repeats. `looks` holds one look per key and iterates
// in key order, not in the order of insertion.
struct Accounts {
    std::vector<Account> accounts;
    std::optional<std::string> selected;
    std::vector<std::string> offline;
    std::optional<std::string> offline_selected;
    std::map<std::string, Look> looks;
    bool operator==(const Accounts&) const = default;
};

// Kept in the credential store, never in accounts.json.
struct Secrets {
    std::string refresh_token;
    bool sign_in_required = false;
    std::string minecraft_token;
    std::uint64_t minecraft_expires_at = 0;
    // No value and an empty string are different here, so two `Secrets` that differ only in that
    // way compare unequal.
    std::optional<std::string> xuid;
    bool operator==(const Secrets&) const = default;
};

// accounts.json: pretty, ending with one line feed.
std::string accounts_to_json(const Accounts& accounts);
// One compact object with every member, `xuid` as null when none.
std::string secrets_to_json(const Secrets& secrets);

// The quoted strings are the keys in stored JSON. A C++ member can be renamed freely, but changing
// its key stops existing files from matching.
template <>
struct json::Describe<Account> {
    static constexpr std::string_view name = "Account";
    // `Write::Always` keeps the key present even without a value: an account with no cape still
    // gets a `cape` member, set to null.
    static constexpr FieldOptions always_may_end{Presence::Optional, true, Write::Always};
    static constexpr std::array fields = {
        field<&Account::uuid>("uuid"),
        field<&Account::name>("name"),
        field<&Account::skin>("skin", always_may_end),
        field<&Account::cape>("cape", always_may_end),
    };
};

template <>
struct json::Describe<Look> {
    static constexpr std::string_view name = "Look";
    // Both flags start as false, so a false one is left out: a look with a skin but no cape stores
    // `skin` and no `cape` key.
    static constexpr FieldOptions when_true{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&Look::model>("model", defaulted),
        field<&Look::skin>("skin", when_true),
        field<&Look::cape>("cape", when_true),
    };
};

// Relies on the descriptions of `Account` and `Look` above, which must be declared before anything
// instantiates them.
template <>
struct json::Describe<Accounts> {
    static constexpr std::string_view name = "Accounts";
    // Leaves out an empty `offline` list or `looks` map, whereas `selected` is written even when
    // nothing is selected.
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&Accounts::accounts>("accounts"),
        field<&Accounts::selected>("selected", FieldOptions{Presence::Optional, false, Write::Always}),
        field<&Accounts::offline>("offline", when_not_default),
        field<&Accounts::offline_selected>("offline_selected", FieldOptions{Presence::Optional, true}),
        field<&Accounts::looks>("looks", when_not_default),
    };
};

// `xuid` is written even when it has no value, unlike `offline_selected` above, which does not ask
// for `Write::Always`.
template <>
struct json::Describe<Secrets> {
    static constexpr std::string_view name = "Secrets";
    static constexpr std::array fields = {
        field<&Secrets::refresh_token>("refresh_token"),
        field<&Secrets::sign_in_required>("sign_in_required", defaulted),
        field<&Secrets::minecraft_token>("minecraft_token"),
        field<&Secrets::minecraft_expires_at>("minecraft_expires_at"),
        field<&Secrets::xuid>("xuid", FieldOptions{Presence::Optional, true, Write::Always}),
    };
};
