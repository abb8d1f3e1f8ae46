// Who plays: queries and edits of the accounts record, the offline name rule
// and the status line of a saved sign-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "account/accounts.hpp"
#include "base/error.hpp"

namespace account {

struct Online { std::string uuid; bool operator==(const Online&) const = default; };
struct Offline { std::string name; bool operator==(const Offline&) const = default; };
struct Nobody { bool operator==(const Nobody&) const = default; };
using PlayerChoice = std::variant<Online, Offline, Nobody>;

enum class StatusKind { Ready, NeedsRefresh, SignInAgain, CouldNotCheck };

struct AccountStatus {
    std::optional<std::uint64_t> expiry;
    std::string text;
    StatusKind kind = StatusKind::SignInAgain;
    bool operator==(const AccountStatus&) const = default;
};

inline constexpr std::string_view not_signed_in_text = "That account isn't signed in.";
inline constexpr std::string_view sign_in_again_text = "Sign in again in your browser.";
std::string name_rule_text(std::string_view name);

// 3 to 16 characters, each an ASCII letter, digit or "_".
bool is_valid_player_name(std::string_view name);

// What to do when nobody can play, in the current language.
std::string no_player_hint();

// By name (ASCII case ignored) or by uuid (the query's dashes removed, lower-cased).
const Account* find_account(const Accounts& accounts, std::string_view query);
const Account* selected_account(const Accounts& accounts);
PlayerChoice active_player(const Accounts& accounts);
std::optional<std::string> offline_player_name(const Accounts& accounts);
Look look_of(const Accounts& accounts, std::string_view name);
// The stored spelling of an offline name, ASCII case ignored.
std::optional<std::string> stored_offline_name(const Accounts& accounts, std::string_view name);

base::Result<void> select_player(Accounts& accounts, const PlayerChoice& choice);
// Replaces the account with the same uuid in place; nothing when there is none.
void update_account(Accounts& accounts, const Account& account);
// Replaces an account with the same uuid or appends it, and selects it.
void put_account(Accounts& accounts, const Account& account);

// Removes every name equal to `name`, ASCII letters compared without case.
void drop_offline_name(std::vector<std::string>& names, std::string_view name);
// Removes every account whose uuid equals `uuid` byte for byte.
void drop_account(std::vector<Account>& accounts, std::string_view uuid);
std::vector<Account> other_saved_accounts(const std::vector<Account>& accounts, const std::optional<std::string>& uuid);

// From the saved secrets, at `now` seconds since 1970: a token that expires
// within the hour already needs a refresh.
AccountStatus account_status(const std::optional<Secrets>& secrets, std::uint64_t now);
std::uint64_t unix_now();

}  // namespace account
