// Sharing a hosted server through Tailscale: the program on this computer,
// Tailscale's web API, device invitations and the access rules for friends.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"

namespace account {
class SecretStore;
}
namespace http_agent {
class Session;
}

namespace tailscale {

// ---- this computer ----

struct Device {
    std::string id;
    std::string host_name;
    std::string dns_name;  // without trailing dots
    std::vector<std::string> ips;
    std::string tailnet;
    bool magic_dns = false;
    bool operator==(const Device&) const = default;
};

struct NotInstalled {
    bool operator==(const NotInstalled&) const = default;
};
struct NotRunning {
    std::string reason;
    bool operator==(const NotRunning&) const = default;
};
struct SignInNeeded {
    std::optional<std::string> auth_url;
    bool operator==(const SignInNeeded&) const = default;
};
struct Connected {
    Device device;
    bool operator==(const Connected&) const = default;
};
using Status = std::variant<NotInstalled, NotRunning, SignInNeeded, Connected>;

// `tailscale` in each folder of a PATH value, in order; empty folders give
// none, so the current folder is never searched for the program.
std::vector<std::filesystem::path> tailscale_candidates(std::string_view path_value);
// TORVANE_LAUNCHER_TAILSCALE alone when set; else `tailscale` on PATH, then /usr/bin/tailscale.
std::optional<std::filesystem::path> find_tailscale_exe();
inline constexpr std::chrono::seconds status_time_limit{15};
// `tailscale status --json`, waited for at most `limit`.
Status run_tailscale_status(const std::optional<std::filesystem::path>& program,
                            std::chrono::milliseconds limit = status_time_limit);
Status tailscale_status();
Status parse_tailscale_status(const json::Value& status);
std::optional<std::string> tailscale_ipv4_address(const Device& device);
std::string tailscale_join_address(const Device& device, std::uint16_t port);
// There is no Tailscale app to open here: the fixed refusal.
std::optional<std::string> open_tailscale_app();

// ---- the web API ----

inline constexpr std::string_view public_api = "https://api.tailscale.com";
inline constexpr std::string_view token_key = "tailscale-api-token";
inline constexpr std::chrono::seconds api_time_limit{20};

struct ApiAnswer {
    json::Value body;  // null for an empty body
    std::optional<std::string> etag;
};

class Api {
public:
    // TORVANE_TAILSCALE_API (else the public endpoint) without trailing "/";
    // the token trimmed. `session` gives the proxy; none: no proxy.
    explicit Api(std::string_view token, http_agent::Session* session = nullptr);
    const std::string& base() const { return base_; }
    const std::string& token() const { return token_; }
    base::Result<ApiAnswer> request(std::string_view method, std::string_view path,
                                        const std::optional<json::Value>& body,
                                        const std::optional<std::string>& if_match = std::nullopt) const;

private:
    std::string base_;
    std::string token_;
    http_agent::Session* session_;
};

base::Result<ApiAnswer> read_access_controls(const Api& api);
base::Result<void> validate_access_controls(const Api& api, const json::Value& policy);
base::Result<void> write_access_controls(const Api& api, const json::Value& policy,
                                             const std::optional<std::string>& etag);
// The sharing page's change: validated first, written only then, with the
// ETag of the read it was made from. Gives `success` or the first refusal.
base::Result<std::string> change_access_controls(const Api& api, const json::Value& policy,
                                                     const std::optional<std::string>& etag,
                                                     std::string_view success);

// ---- the access token, kept only in the credential store ----

inline constexpr std::string_view token_kept_for_run_text =
    "No keychain here: the token is kept until the launcher closes.";
inline constexpr std::string_view token_forgotten_text =
    "The access token is forgotten. Delete it in Tailscale's admin console too (Settings, Keys) if you won't use "
    "it again.";

// Saves the trimmed token under `token_key` (the sharing panel has checked the
// beginning Tailscale's keys share). Success gives the notice to show:
// `token_kept_for_run_text` when the store forgets at the end of the run.
base::Result<std::optional<std::string>> save_api_token(account::SecretStore& store, std::string_view pasted);
// A failed read counts as no token.
std::optional<std::string> read_api_token(account::SecretStore& store);
// Deletes the entry (its failure is not shown); gives `token_forgotten_text`.
std::string forget_api_token(account::SecretStore& store);

// The sharing page's token for this run: its status check reads the store
// only until a token was read, saved or forgotten once, so a token forgotten
// on the page stays forgotten even if the store's delete failed. The jobs of
// the page may call it from their threads.
class ApiTokenSlot {
public:
    // Called right after each Tailscale status check: the token, read from
    // the store the first time only.
    std::optional<std::string> after_status_check(account::SecretStore& store);
    // A token that fails only the store's write is kept for the run all the same.
    base::Result<std::optional<std::string>> save(account::SecretStore& store, std::string_view pasted);
    std::string forget(account::SecretStore& store);
    std::optional<std::string> token() const;

private:
    mutable std::mutex mutex_;
    bool settled_ = false;
    std::optional<std::string> token_;
};

// ---- device invitations ----

struct DeviceInvite {
    std::string id;
    std::string invite_url;
    std::optional<std::string> email;
    std::string created;
    bool accepted = false;
    std::optional<std::string> accepted_by;
    static DeviceInvite from_json(const json::Value& value);
    bool operator==(const DeviceInvite&) const = default;
};

base::Result<DeviceInvite> create_device_invite(const Api& api, std::string_view device,
                                                    const std::optional<std::string>& email);
base::Result<std::vector<DeviceInvite>> list_device_invites(const Api& api, std::string_view device);
base::Result<void> revoke_device_invite(const Api& api, std::string_view invite);

// ---- access rules ----

enum class AclState : std::uint8_t { Default, Limited, Own };

AclState acl_state(const json::Value& policy, std::string_view address, std::uint16_t port);
std::optional<json::Value> limit_to_minecraft(const json::Value& policy, std::string_view address, std::uint16_t port);
std::optional<json::Value> remove_limit(const json::Value& policy, std::string_view address, std::uint16_t port);
// `form`: "acls" or "grants".
json::Value share_rule(std::string_view address, std::uint16_t port, std::string_view form);
std::string manual_share_rule(std::string_view address, std::uint16_t port);

}  // namespace tailscale
