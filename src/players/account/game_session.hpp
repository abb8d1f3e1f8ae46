// Before a game starts: the sign-in of who plays renewed and handed to the
// game as a short-lived session file, the sessions of the other saved
// accounts for splitscreen, and the values a Java Edition start needs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/accounts.hpp"
#include "account/players.hpp"
#include "account/refresh.hpp"
#include "base/error.hpp"
#include "json/value.hpp"

namespace account {

inline constexpr std::string_view sessions_variable = "TORVANE_ACCOUNT_SESSIONS";
inline constexpr std::string_view extras_file_name = "torvane-extras.txt";
inline constexpr std::string_view skipped_reason = "Sign in again in the launcher.";
inline constexpr std::string_view no_profile_reason = "This account has no Minecraft profile yet.";
inline constexpr std::string_view no_offline_name_text = "Enter a username under Account to play.";
inline constexpr std::chrono::seconds splitscreen_budget{10};

struct SignedIn {
    Account account;
    Secrets secrets;
    bool operator==(const SignedIn&) const = default;
};

struct SignInRenewal {
    std::optional<SignedIn> selected;  // who plays, renewed; only when its profile was read
    std::optional<std::string> problem;  // why who plays cannot play online
    // The kind of `problem`: signing in again mends it (no saved sign-in, or
    // one Microsoft refused), as against a service or lock that failed.
    bool sign_in_needed = false;
    std::optional<SignedIn> renewed;  // the last account of the walk whose profile was read
};

using EnvEntries = std::vector<std::pair<std::string, std::string>>;

struct GameSession {
    EnvEntries env;
    std::optional<std::filesystem::path> session_file;
    std::optional<std::string> problem;
    bool sign_in_needed = false;  // the kind of `problem`, as in `SignInRenewal`
    // Renewed secrets the keychain refused, for this start to tell.
    std::optional<std::string> notice;
};

struct JavaAuth {
    std::string name;
    std::string uuid;
    std::string access_token;
    std::string xuid;  // empty: none
    bool operator==(const JavaAuth&) const = default;
};

// Renews who plays (the selected account first, else the first in file order
// with a saved sign-in). Changes `accounts` in memory and the store. None when
// no account's renewal read a profile. Renewed secrets the keychain refused
// set `notice` (the latest refusal), which goes back to whoever renews: a
// long-lived process serves several callers, none of whom may get another's.
std::optional<SignInRenewal> renew_sign_in(const AccountContext& context, Accounts& accounts,
                                           std::optional<std::string>& notice);

// Each reloads accounts.json under the session lock before saving, so that
// only the renewed accounts' records change and nothing added meanwhile is lost.
GameSession prepare_account_for_game(const AccountContext& context, const std::filesystem::path& folder);
// For this start only: the choice is not kept. Fails with the choice's text.
// A chosen account that gives no session keeps its renewal's problem (also
// when no other account renewed), for the caller to refuse the start with.
base::Result<GameSession> prepare_player_for_game(const AccountContext& context,
                                                      const std::filesystem::path& folder,
                                                      const PlayerChoice& choice);
// `notice` as in `renew_sign_in`, set also when the start fails.
base::Result<JavaAuth> prepare_java_auth(const AccountContext& context, std::optional<std::string>& notice);
base::Result<JavaAuth> offline_java_auth(const Accounts& accounts);
// "OfflinePlayer:{name}" through SHA-256, the first 16 bytes as 8-4-4-4-12 digits.
std::string offline_java_uuid(std::string_view name);
GameSession write_game_session(const std::filesystem::path& folder, const std::optional<SignInRenewal>& renewal,
                               EnvEntries env);

// ---- Splitscreen ----

// A line "splitscreen:true" (white space around it ignored) in the folder's torvane-extras.txt.
bool splitscreen_on(const std::filesystem::path& folder);
json::Value skipped_session_entry(std::string_view uuid, std::string_view name);
// Sessions of every other saved account within a 10 s budget, as the one
// TORVANE_ACCOUNT_SESSIONS entry (none when splitscreen is off or nobody else
// is saved). The caller saves accounts.json. `notice` as in `renew_sign_in`.
EnvEntries prepare_extra_sessions(const AccountContext& context, const std::filesystem::path& folder,
                                  Accounts& accounts, const std::optional<std::string>& player_uuid,
                                  std::optional<std::string>& notice);

}  // namespace account
