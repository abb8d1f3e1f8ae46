/*
 * Readies the sign-in for one game start: it loads the accounts, walks them to renew tokens, adds
 * splitscreen sessions, saves changed records and writes the session file. The entry points share
 * `walk_renewals`, which changes the `accounts` in memory and puts renewed secrets in the secret
 * store as it goes. Each entry point keeps a copy of the accounts as loaded, and
 * `save_renewed_accounts` compares against it to find what to write to disk. Java starts use the
 * same walk, but end in a name, uuid and token instead of a file. Tokens are renewed only while
 * the session lock is held, one account at a time.
 */
#include "account/game_session.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <fmt/format.h>

#include "account/file.hpp"
#include "account/session_files.hpp"
#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "json/codec.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"

namespace account {
namespace fs = std::filesystem;
namespace {

std::string keychain_notice(std::string_view name, std::string_view error) {
    return fmt::format(
        "{}'s renewed sign-in couldn't be saved in the keychain ({}): you may have to sign in again next time.", name,
        error);
}

// Stores the secrets when their text changed; a refused write leaves the
// notice for the start that renewed them (the latest one wins).
void store_changed(SecretStore& store, const Account& account, const std::optional<std::string>& old_text,
                   const Secrets& secrets, std::optional<std::string>& notice) {
    // The comparison is made on the stored JSON form. A token that was still fresh comes back
    // unchanged, gives the same text and costs no keychain write; a replaced refresh token gives
    // another text and is written.
    const auto text = secrets_to_json(secrets);
    if (old_text && *old_text == text) return;
    if (auto set = store.set(account.uuid, text); !set) notice = keychain_notice(account.name, set.error().message());
}

void print_not_saved(std::string_view error) {
    std::fputs(fmt::format("Torvane: the accounts are not saved: {}\n", error).c_str(), stderr);
}

// The renewals changed some account records in `after`; those records go into
// accounts.json as it is now, changed under its lock, so that accounts added
// or removed by others meanwhile stay as they are.
void save_renewed_accounts(const AccountContext& context, const Accounts& before, const Accounts& after) {
    // Collects the records that differ from the loaded copy, or that the copy does not have.
    // `before` must therefore be taken before any renewal touches the accounts.
    std::vector<Account> renewed;
    for (const auto& account : after.accounts) {
        const auto old = std::find_if(before.accounts.begin(), before.accounts.end(),
                                      [&](const Account& a) { return a.uuid == account.uuid; });
        if (old == before.accounts.end() || !(*old == account)) renewed.push_back(account);
    }
    // Nothing renewed: the file stays as it is (a rewrite waits on the disk before each start).
    if (renewed.empty()) return;
    // The session lock is taken here, ahead of the file's own lock inside `change_accounts`, which
    // keeps the order that file.hpp demands. A failure is only printed: the game can still start
    // with the sessions already renewed in memory.
    auto held = session_lock(context.store, std::nullopt);
    if (!held) return print_not_saved(held.error().message());
    auto saved = change_accounts(context.folders, [&](Accounts& current) -> base::Result<void> {
        for (const auto& account : renewed) update_account(current, account);
        return {};
    });
    if (!saved) print_not_saved(saved.error().message());
}

// An account without a known xuid gets the empty string, which `JavaAuth` reads as none.
JavaAuth java_auth_of(const Account& account, const Secrets& secrets) {
    return {account.name, account.uuid, secrets.minecraft_token, secrets.xuid.value_or("")};
}

// Empty when the selected account gave no session, even if another account was renewed in the
// walk.
std::optional<std::string> player_uuid(const std::optional<SignInRenewal>& renewal) {
    if (!renewal || !renewal->selected) return std::nullopt;
    return renewal->selected->account.uuid;
}

// Tells a walk that ended at some account from one that ran through them all. The renewal's
// `problem` can be set in either case.
struct Walk {
    SignInRenewal renewal;
    bool stopped = false;  // an account's renewal ended the walk
};

// Tries the accounts in turn until one either reads a profile or fails to renew. Accounts without
// saved secrets or without a Minecraft profile are passed over. Only the selected account fills
// `selected`, `problem` and `sign_in_needed`; another account's success shows in `renewed` alone,
// so the selected one's problem stays beside it.
Walk walk_renewals(const AccountContext& context, Accounts& accounts, std::optional<std::string>& notice) {
    const auto selected = accounts.selected;
    // A sorted copy, so the order in `accounts` is left alone and `update_account` can change that
    // list during the loop. The stable sort moves only the selected account: A, B, C with C
    // selected is walked as C, A, B. With none selected the file order stands.
    auto order = accounts.accounts;
    std::stable_sort(order.begin(), order.end(), [&](const Account& a, const Account& b) {
        const bool a_other = !selected || a.uuid != *selected, b_other = !selected || b.uuid != *selected;
        return !a_other && b_other;
    });
    SignInRenewal result;
    bool stop = false;
    for (const auto& account : order) {
        if (stop) break;
        const bool is_selected = selected && *selected == account.uuid;
        // Held until the end of this pass, so the secrets are read, renewed and stored under one
        // lock. Reading them before taking it could spend a refresh token that another launcher
        // has just replaced.
        auto held = session_lock(context.store, std::nullopt);
        auto secrets = saved_secrets(context.store, account.uuid);
        if (!secrets) {
            if (is_selected) {
                result.problem =
                    fmt::format("{} is no longer signed in on this computer. Sign in again.", account.name);
                result.sign_in_needed = true;
            }
            continue;
        }
        const auto old_text = secrets_to_json(*secrets);
        // Without the lock no renewal is tried: the secrets are passed through unchanged and the
        // lock's message becomes the failure, which ends the walk.
        Renewal renewal = held ? renew_tokens(context.services, context.client_id, account.uuid, *secrets, false, {})
                               : Renewal{*secrets, std::nullopt, held.error().message()};
        if (renewal.failed()) {
            if (is_selected) {
                result.problem = *renewal.failure;
                result.sign_in_needed = renewal.secrets.sign_in_required;
            }
            // A flag instead of a `break`, because the secrets must still be stored at the end of
            // this pass. A failed renewal may already hold a new refresh token.
            stop = true;
        } else if (renewal.account) {
            update_account(accounts, *renewal.account);
            SignedIn signed_in{*renewal.account, renewal.secrets};
            if (is_selected) {
                result.selected = signed_in;
                result.problem.reset();
                result.sign_in_needed = false;
            }
            result.renewed = std::move(signed_in);
            // Neither a failure nor an account means the profile does not exist. That does not end
            // the walk, so the next account gets its turn.
            stop = true;
        } else if (is_selected) {
            result.problem = fmt::format(
                "{} has no Minecraft profile yet. Create one at {}, then sign in again.", account.name,
                minecraft_website);
            result.sign_in_needed = false;
        }
        store_changed(context.store, account, old_text, renewal.secrets, notice);
    }
    return {std::move(result), stop};
}

}  // namespace

// None means the walk passed over every account. A walk ended by a failure still returns a
// renewal, with neither `selected` nor `renewed` set; `prepare_java_auth` relies on that
// difference.
std::optional<SignInRenewal> renew_sign_in(const AccountContext& context, Accounts& accounts,
                                           std::optional<std::string>& notice) {
    auto walk = walk_renewals(context, accounts, notice);
    if (!walk.stopped) return std::nullopt;
    return std::move(walk.renewal);
}

// Writes a file only for a renewed selected account. With no renewal at all the result holds just
// `env`, without a problem.
GameSession write_game_session(const fs::path& folder, const std::optional<SignInRenewal>& renewal, EnvEntries env) {
    GameSession session{std::move(env), std::nullopt, renewal ? renewal->problem : std::nullopt,
                        renewal && renewal->sign_in_needed, std::nullopt};
    if (renewal && renewal->selected) {
        auto file = write_session_file(folder / sessions_folder_name, renewal->selected->account,
                                       renewal->selected->secrets);
        if (file) {
            session.session_file = std::move(*file);
        } else {
            // The sign-in itself worked, so signing in again would not mend this problem.
            session.problem = file.error().message();
            session.sign_in_needed = false;
        }
    }
    return session;
}

// The save comes after the splitscreen step so that one write covers the records renewed by both.
// The session file is written last.
GameSession prepare_account_for_game(const AccountContext& context, const fs::path& folder) {
    auto accounts = load_accounts(context.folders);
    const auto loaded = accounts;
    std::optional<std::string> notice;
    auto renewal = renew_sign_in(context, accounts, notice);
    auto env = prepare_extra_sessions(context, folder, accounts, player_uuid(renewal), notice);
    save_renewed_accounts(context, loaded, accounts);
    auto session = write_game_session(folder, renewal, std::move(env));
    session.notice = std::move(notice);
    return session;
}

// The choice is applied to the loaded accounts in memory, the walk then treats it as the selected
// account, and the loaded selection is put back afterwards. A refused choice skips the walk and
// fails before splitscreen sessions are prepared.
base::Result<GameSession> prepare_player_for_game(const AccountContext& context, const fs::path& folder,
                                                      const PlayerChoice& choice) {
    auto accounts = load_accounts(context.folders);
    const auto loaded = accounts;
    auto chosen = select_player(accounts, choice);
    std::optional<SignInRenewal> renewal;
    std::optional<std::string> notice;
    if (chosen) {
        auto walk = walk_renewals(context, accounts, notice);
        // A chosen account's problem is kept even when no account renewed:
        // the caller must not start the game offline in its place unawares.
        if (walk.stopped || std::holds_alternative<Online>(choice)) renewal = std::move(walk.renewal);
    }
    // The choice holds for this start only.
    accounts.selected = loaded.selected;
    accounts.offline_selected = loaded.offline_selected;
    accounts.offline = loaded.offline;
    save_renewed_accounts(context, loaded, accounts);
    if (!chosen) return base::fail(std::move(chosen).error());
    auto env = prepare_extra_sessions(context, folder, accounts, player_uuid(renewal), notice);
    // Saved a second time because the splitscreen step may have renewed further accounts since the
    // first save.
    save_renewed_accounts(context, loaded, accounts);
    auto session = write_game_session(folder, renewal, std::move(env));
    session.notice = std::move(notice);
    return session;
}

// The same name gives the same uuid on each start, and names that differ only in case give
// different ones. The 16 bytes make 32 hex digits, cut at 8, 12, 16 and 20, which leaves 12 for
// the last group.
std::string offline_java_uuid(std::string_view name) {
    const auto digest = platform::digest::of(platform::digest::Algorithm::sha256, fmt::format("OfflinePlayer:{}", name));
    const auto hex = platform::digest::to_hex(std::span(digest).first(16));
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

// The chosen offline name wins, then the first saved one. With neither, the start fails with a
// text asking for a username.
base::Result<JavaAuth> offline_java_auth(const Accounts& accounts) {
    std::optional<std::string> name = accounts.offline_selected;
    if (!name && !accounts.offline.empty()) name = accounts.offline.front();
    if (!name) return base::fail(std::string(no_offline_name_text));
    return JavaAuth{*name, offline_java_uuid(*name), "0", ""};
}

// Picks in this order: the renewed selected account, another renewed account, a saved but
// unrenewed sign-in, an offline name. The offline name comes first only when the walk passed over
// every account.
base::Result<JavaAuth> prepare_java_auth(const AccountContext& context, std::optional<std::string>& notice) {
    auto accounts = load_accounts(context.folders);
    // Offline names are Torvane's: Java Edition plays as a saved Microsoft
    // account whenever one has a sign-in, even with an offline name chosen.
    const auto loaded = accounts;
    auto renewal = renew_sign_in(context, accounts, notice);
    base::Result<JavaAuth> auth = base::fail(std::string(no_offline_name_text));
    if (!renewal) {
        auth = offline_java_auth(accounts);
    } else if (renewal->selected) {
        auth = java_auth_of(renewal->selected->account, renewal->selected->secrets);
    } else if (renewal->renewed) {
        auth = java_auth_of(renewal->renewed->account, renewal->renewed->secrets);
    } else {
        // The walk was ended by a failure, so the secrets are used as stored, whatever time their
        // token has left. The selected account is asked first, then the others in file order.
        const Account* chosen = nullptr;
        std::optional<Secrets> secrets;
        if (const auto* account = selected_account(accounts)) {
            secrets = saved_secrets(context.store, account->uuid);
            if (secrets) chosen = account;
        }
        for (const auto& account : accounts.accounts) {
            // Tested before `secrets` is assigned again, so the secrets always belong to the
            // account `chosen` points to.
            if (chosen) break;
            secrets = saved_secrets(context.store, account.uuid);
            if (secrets) chosen = &account;
        }
        auth = chosen ? base::Result<JavaAuth>(java_auth_of(*chosen, *secrets)) : offline_java_auth(accounts);
    }
    save_renewed_accounts(context, loaded, accounts);
    return auth;
}

// ---- Splitscreen ----

bool splitscreen_on(const fs::path& folder) {
    // A file that cannot be read counts as off. The trimmed line must match exactly: "splitscreen:
    // true" with a space inside does not turn it on.
    auto text = platform::read_bytes(folder / extras_file_name);
    if (!text) return false;
    return std::ranges::any_of(base::split_lines(*text),
                               [](std::string_view line) { return base::unicode::trim(line) == "splitscreen:true"; });
}

json::Value skipped_session_entry(std::string_view uuid, std::string_view name) {
    return json::Object{{"name", name}, {"uuid", uuid}, {"skipped", skipped_reason}};
}

// Gives each other account either a session file or an entry with a reason for being skipped, so
// one account's trouble never stops the rest. Renewed records go into `accounts`, renewed secrets
// into the store.
EnvEntries prepare_extra_sessions(const AccountContext& context, const fs::path& folder, Accounts& accounts,
                                  const std::optional<std::string>& player, std::optional<std::string>& notice) {
    if (!splitscreen_on(folder)) return {};
    const auto& clock = context.services.clock;
    // One deadline for all accounts together: if the first takes 7 seconds, the next may wait at
    // most 3 for the lock. Once it has passed the wait is zero, and tokens are used only as they
    // are. A renewal already begun is not cut short here.
    const auto deadline = clock.steady_now() + splitscreen_budget;
    const LockClock lock_clock{clock.steady_now, clock.sleep};
    const auto sessions = folder / sessions_folder_name;
    json::Array elements;
    for (const auto& account : other_saved_accounts(accounts.accounts, player)) {
        const auto now = clock.steady_now();
        const auto left = deadline > now ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        auto held = session_lock(context.store, left, lock_clock);
        auto secrets = saved_secrets(context.store, account.uuid);
        if (!secrets) {
            elements.push_back(skipped_session_entry(account.uuid, account.name));
            continue;
        }
        const auto old_text = secrets_to_json(*secrets);
        const auto unix = clock.unix_now();
        // A lock that was not obtained counts as late too, so nothing is renewed without it.
        const bool late = !held || clock.steady_now() >= deadline;
        const auto minute_left = [&](const Secrets& s) { return s.minecraft_expires_at > unix + 60; };
        Account playing = account;
        Secrets current = *secrets;
        std::optional<std::string> skipped;
        bool renew = false;
        // With the time at 1,000,000, a token expiring at 1,005,000 is used as it is, since more
        // than an hour is left. One expiring at 1,002,000 is renewed, or used as it is when late.
        // One expiring at 1,000,030 is skipped when late, having under a minute left.
        if (!secrets->sign_in_required) {
            if (secrets->minecraft_expires_at > unix + 3600) {
            } else if (late) {
                if (!minute_left(current)) skipped = std::string(skipped_reason);
            } else {
                renew = true;
            }
        } else if (late) {
            skipped = std::string(skipped_reason);
        } else {
            renew = true;
        }
        if (renew) {
            auto renewal = renew_tokens(context.services, context.client_id, account.uuid, current, false, {});
            // Taken even when the renewal failed, since the refresh token may have been replaced
            // before the failure.
            current = renewal.secrets;
            if (renewal.failed()) {
                std::fputs(fmt::format("{}'s session for splitscreen: {}\n", account.name, *renewal.failure).c_str(),
                           stderr);
                // A failed renewal does not rule the account out: with 20 minutes left on the old
                // token it still plays, unless a new sign-in is required.
                if (current.sign_in_required || !minute_left(current)) skipped = std::string(skipped_reason);
            } else if (renewal.account) {
                update_account(accounts, *renewal.account);
                playing = *renewal.account;
            } else {
                skipped = std::string(no_profile_reason);
            }
        }
        // A refused write gives the same notice as the player's own renewal:
        // a spent refresh token must not vanish unnoticed.
        store_changed(context.store, playing, old_text, current, notice);
        { auto release = std::move(held); }
        // The secrets are stored and the lock is given up by now, so writing session files does
        // not keep other launchers waiting.
        if (skipped) {
            elements.push_back(json::Object{{"name", account.name}, {"uuid", account.uuid}, {"skipped", *skipped}});
            continue;
        }
        auto file = write_session_file(sessions, playing, current);
        if (!file) {
            elements.push_back(skipped_session_entry(account.uuid, account.name));
            continue;
        }
        // `playing` holds the name as the profile just gave it, which may differ from the saved
        // one after a rename.
        elements.push_back(json::Object{{"name", playing.name}, {"uuid", playing.uuid}, {"file", file->string()}});
    }
    if (elements.empty()) return {};
    return {{std::string(sessions_variable), json::to_string(json::Value(std::move(elements)))}};
}

}  // namespace account
