#include "account/players.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "i18n/i18n.hpp"

namespace account {
namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string name_rule_text(std::string_view name) {
    return fmt::format("{}: an offline name is 3 to 16 letters, digits or _", name);
}

bool is_valid_player_name(std::string_view name) {
    // Every allowed character is one byte, so any other byte fails the rule
    // whatever the count of characters.
    return name.size() >= 3 && name.size() <= 16 && std::all_of(name.begin(), name.end(), name_character);
}

std::string no_player_hint() {
    // Two texts translated apart; the first carries no full stop of its own.
    return fmt::format("{}. {}", i18n::translate("Enter a username under Account to play on Lumeric"),
                       i18n::translate("Open Settings and sign in under Account."));
}

const Account* find_account(const Accounts& accounts, std::string_view query) {
    std::string as_uuid;
    for (char c : query)
        if (c != '-') as_uuid += c;
    as_uuid = ascii_lower(as_uuid);
    for (const auto& account : accounts.accounts)
        if (base::ascii_iequal(account.name, query) || account.uuid == as_uuid) return &account;
    return nullptr;
}

const Account* selected_account(const Accounts& accounts) {
    if (!accounts.selected) return nullptr;
    for (const auto& account : accounts.accounts)
        if (account.uuid == *accounts.selected) return &account;
    return nullptr;
}

PlayerChoice active_player(const Accounts& accounts) {
    if (const auto* account = selected_account(accounts)) return Online{account->uuid};
    if (accounts.offline_selected) return Offline{*accounts.offline_selected};
    return Nobody{};
}

std::optional<std::string> offline_player_name(const Accounts& accounts) {
    if (selected_account(accounts)) return std::nullopt;
    return accounts.offline_selected;
}

Look look_of(const Accounts& accounts, std::string_view name) {
    auto found = accounts.looks.find(ascii_lower(name));
    return found == accounts.looks.end() ? Look{} : found->second;
}

std::optional<std::string> stored_offline_name(const Accounts& accounts, std::string_view name) {
    for (const auto& stored : accounts.offline)
        if (base::ascii_iequal(stored, name)) return stored;
    return std::nullopt;
}

base::Result<void> select_player(Accounts& accounts, const PlayerChoice& choice) {
    if (const auto* online = std::get_if<Online>(&choice)) {
        const bool saved = std::any_of(accounts.accounts.begin(), accounts.accounts.end(),
                                       [&](const Account& a) { return a.uuid == online->uuid; });
        if (!saved) return base::fail(std::string(not_signed_in_text));
        accounts.selected = online->uuid;
        return {};
    }
    if (const auto* offline = std::get_if<Offline>(&choice)) {
        const std::string name(base::unicode::trim(offline->name));
        if (!is_valid_player_name(name)) return base::fail(name_rule_text(name));
        auto spelling = stored_offline_name(accounts, name);
        if (!spelling) {
            accounts.offline.push_back(name);
            spelling = name;
        }
        accounts.selected.reset();
        accounts.offline_selected = *spelling;
        return {};
    }
    accounts.selected.reset();
    accounts.offline_selected.reset();
    return {};
}

void update_account(Accounts& accounts, const Account& account) {
    for (auto& saved : accounts.accounts)
        if (saved.uuid == account.uuid) {
            saved = account;
            return;
        }
}

void put_account(Accounts& accounts, const Account& account) {
    accounts.selected = account.uuid;
    for (auto& saved : accounts.accounts)
        if (saved.uuid == account.uuid) {
            saved = account;
            return;
        }
    accounts.accounts.push_back(account);
}

void drop_offline_name(std::vector<std::string>& names, std::string_view name) {
    std::erase_if(names, [&](const std::string& n) { return base::ascii_iequal(n, name); });
}

void drop_account(std::vector<Account>& accounts, std::string_view uuid) {
    std::erase_if(accounts, [&](const Account& a) { return a.uuid == uuid; });
}

std::vector<Account> other_saved_accounts(const std::vector<Account>& accounts,
                                          const std::optional<std::string>& uuid) {
    std::vector<Account> out;
    for (const auto& a : accounts)
        if (!uuid || a.uuid != *uuid) out.push_back(a);
    return out;
}

AccountStatus account_status(const std::optional<Secrets>& secrets, std::uint64_t now) {
    if (!secrets) return {std::nullopt, std::string(sign_in_again_text), StatusKind::SignInAgain};
    if (secrets->sign_in_required)
        return {secrets->minecraft_expires_at, std::string(sign_in_again_text), StatusKind::SignInAgain};
    if (secrets->minecraft_expires_at > now + 3600)
        return {secrets->minecraft_expires_at, "Ready for online play", StatusKind::Ready};
    return {secrets->minecraft_expires_at, "Needs refresh", StatusKind::NeedsRefresh};
}

std::uint64_t unix_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace account
