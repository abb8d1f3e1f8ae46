// The work of the account commands that need no sign-in: each takes the
// loaded record, changes it in place and says what to show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/accounts.hpp"
#include "account/file.hpp"
#include "account/players.hpp"
#include "account/secret_store.hpp"
#include "base/error.hpp"

namespace account {

inline constexpr std::string_view no_client_id_text =
    "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).";

// TORVANE_MSA_CLIENT_ID, trimmed; none when unset, not UTF-8 or blank.
std::optional<std::string> msa_client_id();

struct AccountRow {
    std::string name;
    std::string uuid;
    bool selected = false;  // the record's `selected` names this account
    AccountStatus status;
};
struct OfflineRow {
    std::string name;
    bool selected = false;  // this offline name is the one who plays
};
struct AccountList {
    std::vector<AccountRow> accounts;
    std::vector<OfflineRow> offline;
    bool nobody_plays = false;
};

// Every saved account with its sign-in state (the store is asked only when
// there are saved accounts), then the offline names.
AccountList list_accounts(const Accounts& accounts, const std::function<SecretStore&()>& store);

std::string no_account_text(std::string_view who);
// Makes WHO play: a saved account wins over an offline name of the same
// spelling. Gives the player as shown: the account's name or "{name} (offline)".
base::Result<std::string> select_who(Accounts& accounts, std::string_view who);
// Plays offline as NAME (added when new), or as the game's own name without
// one. Gives the offline name that now plays.
base::Result<std::optional<std::string>> play_offline(Accounts& accounts, const std::optional<std::string>& name);
// Signs WHO out of accounts.json as it is now, under the session lock; gives
// the account's stored name.
base::Result<std::string> sign_out(const run_context::Folders& folders, SecretStore& store, std::string_view who);

}  // namespace account
