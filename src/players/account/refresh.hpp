// Renewing a saved sign-in now, whatever its tokens' age: the account
// refresh, a session file for a game that already runs, and the join that
// proves a player's identity to Mojang's session server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "account/minecraft_login.hpp"
#include "account/players.hpp"
#include "account/secret_store.hpp"
#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace account {

inline constexpr std::string_view join_path = "/session/minecraft/join";
inline constexpr std::string_view session_server_name = "Mojang's session server";
inline constexpr std::string_view no_minecraft_account_text = "Sign in with a Minecraft account first.";
inline constexpr std::string_view renewed_not_saved_text =
    "The renewed sign-in could not be saved in the keychain. Unlock it and retry.";

// What the account operations that reach the network work with.
struct AccountContext {
    const run_context::Folders& folders;
    SecretStore& store;
    SignInServices services;
    std::optional<std::string> client_id;
};

// Under the session lock: renews the account's tokens with force, keeps
// accounts.json in step with the profile and stores the renewed secrets.
// Every failure is a status.
AccountStatus refresh_saved_sign_in(const AccountContext& context, std::string_view uuid,
                                    const PhaseReport& progress);
// Fails only when no saved account matches the query.
base::Result<AccountStatus> refresh_account(const AccountContext& context, std::string_view query,
                                                const PhaseReport& progress);
base::Result<AccountStatus> refresh_account_quietly(const AccountContext& context, std::string_view query);

// The path of a new session file in `folder`, or the status that says why
// there is none. The file is not listed: a later sweep deletes it.
std::variant<std::filesystem::path, AccountStatus> create_account_session_file(const AccountContext& context,
                                                                               const std::filesystem::path& folder,
                                                                               std::string_view query);
base::Result<void> join_session_server(const AccountContext& context, std::string_view query,
                                           std::string_view server_id);
// "{address}/stats" of an https address, trimmed and without trailing "/".
std::optional<std::string> stats_page_url(std::string_view address);

}  // namespace account
