/*
 * Carries out the account commands: listing the players, switching who plays and signing out.
 * Listing leaves the record alone. select_who and play_offline change only the Accounts object
 * they are handed, which lasts only if the caller saves it, while sign_out loads and writes
 * accounts.json itself through change_accounts.
 */
#include "account/commands.hpp"

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "platform/environment.hpp"

namespace account {

std::optional<std::string> msa_client_id() {
    auto value = platform::env::text("TORVANE_MSA_CLIENT_ID");
    if (!value) return std::nullopt;
    auto trimmed = base::unicode::trim(*value);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

AccountList list_accounts(const Accounts& accounts, const std::function<SecretStore&()>& store) {
    AccountList list;
    for (const auto& account : accounts.accounts)
        list.accounts.push_back({account.name, account.uuid, accounts.selected == account.uuid,
                                 read_saved_sign_in(store(), account.uuid)});
    // Account rows follow the stored `selected`, but offline rows follow active_player: `offline`
    // is null unless an offline name plays, and then no offline row is marked.
    const auto playing = active_player(accounts);
    const auto* offline = std::get_if<Offline>(&playing);
    for (const auto& name : accounts.offline) list.offline.push_back({name, offline && offline->name == name});
    list.nobody_plays = std::holds_alternative<Nobody>(playing);
    return list;
}

std::string no_account_text(std::string_view who) {
    return fmt::format("No signed-in account {}. See `torvane-launcher account`.", who);
}

base::Result<std::string> select_who(Accounts& accounts, std::string_view who) {
    const auto offline = stored_offline_name(accounts, who);
    if (const auto* account = find_account(accounts, who)) {
        // Copied first, since `account` points into the record that select_player changes.
        const std::string name = account->name;
        TORVANE_TRY(select_player(accounts, Online{account->uuid}));
        return name;
    }
    if (!offline) return base::fail(no_account_text(who));
    TORVANE_TRY(select_player(accounts, Offline{*offline}));
    return fmt::format("{} (offline)", *accounts.offline_selected);
}

base::Result<std::optional<std::string>> play_offline(Accounts& accounts, const std::optional<std::string>& name) {
    if (name) TORVANE_TRY(select_player(accounts, Offline{*name}));
    else TORVANE_TRY(select_player(accounts, Nobody{}));
    return offline_player_name(accounts);
}

base::Result<std::string> sign_out(const run_context::Folders& folders, SecretStore& store, std::string_view who) {
    // The session lock first: accounts.json's own lock is always the inner one.
    TORVANE_TRY_ASSIGN(auto held, session_lock(store, std::nullopt));
    std::string name;
    // A failure inside the change, such as an unknown WHO, returns before change_accounts writes,
    // so accounts.json is not replaced.
    TORVANE_TRY(change_accounts(folders, [&](Accounts& accounts) -> base::Result<void> {
        const auto* account = find_account(accounts, who);
        if (!account) return base::fail(no_account_text(who));
        // Name and uuid are copied out before the removal, because erasing the entry would leave
        // `account` dangling.
        name = account->name;
        const std::string uuid = account->uuid;
        return remove_account_held(accounts, store, uuid);
    }));
    return name;
}

}  // namespace account
