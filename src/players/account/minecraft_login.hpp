// From a Microsoft access token to what the game needs: Xbox Live and XSTS
// tokens, the Minecraft services token and the player's profile; and the
// renewal of a saved sign-in.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "account/accounts.hpp"
#include "account/secret_store.hpp"
#include "account/sign_in_web.hpp"
#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "json/value.hpp"

namespace account {

// The addresses every sign-in step goes to. Fixed: an override of the
// endpoints goes through TORVANE_ENDPOINT_OVERRIDES, never through here.
struct SignInEndpoints {
    std::string oauth;      // the device-code and token requests append "/devicecode", "/token"
    std::string xbox_user;
    std::string xsts;
    std::string services;  // no trailing "/"
    static SignInEndpoints standard();
};

// The Xbox Live user token's "SiteName" and relying party, the relying party
// of the Minecraft services, and the websites the texts name. They name the
// real services even when a request is sent elsewhere.
inline constexpr std::string_view xbox_site_name = "user.auth.xboxlive.com";
inline constexpr std::string_view xbox_relying_party = "http://auth.xboxlive.com";
inline constexpr std::string_view minecraft_relying_party = "rp://api.minecraftservices.com/";
inline constexpr std::string_view xbox_website = "xbox.com";
inline constexpr std::string_view minecraft_website = "minecraft.net";
inline constexpr std::string_view sign_in_scope = "XboxLive.signin offline_access";

inline constexpr std::string_view sign_in_expired_text = "Your Microsoft sign-in expired. Sign in again.";
inline constexpr std::string_view other_profile_text =
    "The Microsoft account now has another Minecraft profile. Sign in again.";
inline constexpr std::string_view xbox_refused_text = "Xbox Live refused the sign-in.";

// Time for everything that waits or stamps an expiry; tests run it virtually.
struct SignInClock {
    std::function<std::uint64_t()> unix_now = [] { return account::unix_now(); };
    std::function<std::chrono::steady_clock::time_point()> steady_now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds d) {
        std::this_thread::sleep_for(d);
    };
};

// What every sign-in step is sent through.
struct SignInServices {
    http_agent::Session& web;
    SignInEndpoints endpoints = SignInEndpoints::standard();
    SignInClock clock = {};
};

using PhaseReport = std::function<void(SignInPhase)>;

struct MinecraftLogin {
    std::string minecraft_token;
    std::optional<std::string> xuid;
    std::uint64_t expires_at = 0;
};

struct NoProfile {};
using ProfileLookup = std::variant<Account, NoProfile>;

struct CompletedSignIn {
    Account account;
    Secrets secrets;
};

// Both arms carry the secrets as they stand after the attempt, a spent
// refresh token already replaced, for the caller to store.
struct Renewal {
    Secrets secrets;
    std::optional<Account> account;      // Renewed: none when there is no profile
    std::optional<std::string> failure;  // Failed: the sentence
    bool failed() const { return failure.has_value(); }
};

std::string xsts_error_text(std::uint64_t code);

// Reports `xbox`, then `minecraft`.
base::Result<MinecraftLogin> exchange_for_minecraft_token(const SignInServices& services,
                                                              std::string_view microsoft_token,
                                                              const PhaseReport& progress);
base::Result<ProfileLookup> fetch_minecraft_profile(const SignInServices& services,
                                                        std::string_view minecraft_token);
// The first element of the list `name` whose "state" is "ACTIVE".
std::optional<json::Value> active_profile_entry(const json::Value& profile, std::string_view name);
// The account of a profile reply; none when it lacks "id" or "name".
std::optional<Account> account_from_profile(const json::Value& profile);

// Reports `xbox`, `minecraft`, `profile`.
base::Result<CompletedSignIn> complete_sign_in(const SignInServices& services, const MicrosoftTokens& tokens,
                                                   const PhaseReport& progress);
Renewal renew_tokens(const SignInServices& services, const std::optional<std::string>& client_id,
                     std::string_view uuid, Secrets secrets, bool force, const PhaseReport& progress);

}  // namespace account
