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

namespace account {

// One signed-in player as saved on disk. `uuid` is the identity: `Accounts::selected` holds it,
// the saved sign-in is looked up by it, and record_sign_in compares it to refuse another profile.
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

// The whole record, loaded, changed and written as one value. It stores the online and the offline
// selection side by side; active_player works out from the record who plays, so ask that instead
// of reading one field.
struct Accounts {
    std::vector<Account> accounts;
    // The `uuid` of an entry in `accounts`, not its position, so adding or removing other entries
    // does not shift it.
    std::optional<std::string> selected;
    std::vector<std::string> offline;
    std::optional<std::string> offline_selected;
    // Keyed by offline name; the map keeps its names sorted, so the order in which looks were
    // chosen does not matter.
    std::map<std::string, Look> looks;
    bool operator==(const Accounts&) const = default;
};

// Kept in the credential store, never in accounts.json.
struct Secrets {
    std::string refresh_token;
    bool sign_in_required = false;
    std::string minecraft_token;
    std::uint64_t minecraft_expires_at = 0;
    std::optional<std::string> xuid;
    bool operator==(const Secrets&) const = default;
};

// accounts.json: pretty, ending with one line feed.
std::string accounts_to_json(const Accounts& accounts);
// One compact object with every member, `xuid` as null when none.
std::string secrets_to_json(const Secrets& secrets);

}  // namespace account

template <>
struct json::Describe<account::Account> {
    static constexpr std::string_view name = "Account";
    // An account without a skin or cape still gets both members written, and a file that lacks
    // them loads with none.
    static constexpr FieldOptions always_may_end{Presence::Optional, true, Write::Always};
    static constexpr std::array fields = {
        field<&account::Account::uuid>("uuid"),
        field<&account::Account::name>("name"),
        field<&account::Account::skin>("skin", always_may_end),
        field<&account::Account::cape>("cape", always_may_end),
    };
};

template <>
struct json::Describe<account::Look> {
    static constexpr std::string_view name = "Look";
    // A flag is written only when true and reads as false when absent: a Look with `skin` set and
    // `cape` clear gives `model` and `skin` but no `cape`.
    static constexpr FieldOptions when_true{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&account::Look::model>("model", defaulted),
        field<&account::Look::skin>("skin", when_true),
        field<&account::Look::cape>("cape", when_true),
    };
};

template <>
struct json::Describe<account::Accounts> {
    static constexpr std::string_view name = "Accounts";
    // Empty `offline` and `looks` are left out of the text and load as empty again.
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&account::Accounts::accounts>("accounts"),
        field<&account::Accounts::selected>("selected", FieldOptions{Presence::Optional, false, Write::Always}),
        field<&account::Accounts::offline>("offline", when_not_default),
        field<&account::Accounts::offline_selected>("offline_selected", FieldOptions{Presence::Optional, true}),
        field<&account::Accounts::looks>("looks", when_not_default),
    };
};

// Secrets stored without `sign_in_required` still load, with the flag at false.
template <>
struct json::Describe<account::Secrets> {
    static constexpr std::string_view name = "Secrets";
    static constexpr std::array fields = {
        field<&account::Secrets::refresh_token>("refresh_token"),
        field<&account::Secrets::sign_in_required>("sign_in_required", defaulted),
        field<&account::Secrets::minecraft_token>("minecraft_token"),
        field<&account::Secrets::minecraft_expires_at>("minecraft_expires_at"),
        field<&account::Secrets::xuid>("xuid", FieldOptions{Presence::Optional, true, Write::Always}),
    };
};
