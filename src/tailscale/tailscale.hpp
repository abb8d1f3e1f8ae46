// Sharing a hosted server through Tailscale: the program on this computer,
// Tailscale's web API, device invitations and the access rules for friends.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.hpp"
#include "platform/error.hpp"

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
    platform::Result<ApiAnswer> request(std::string_view method, std::string_view path,
                                        const std::optional<json::Value>& body,
                                        const std::optional<std::string>& if_match = std::nullopt) const;

private:
    std::string base_;
    std::string token_;
    http_agent::Session* session_;
};

platform::Result<ApiAnswer> read_access_controls(const Api& api);
platform::Result<void> validate_access_controls(const Api& api, const json::Value& policy);
platform::Result<void> write_access_controls(const Api& api, const json::Value& policy,
                                             const std::optional<std::string>& etag);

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

platform::Result<DeviceInvite> create_device_invite(const Api& api, std::string_view device,
                                                    const std::optional<std::string>& email);
platform::Result<std::vector<DeviceInvite>> list_device_invites(const Api& api, std::string_view device);
platform::Result<void> revoke_device_invite(const Api& api, std::string_view invite);

// ---- access rules ----

enum class AclState : std::uint8_t { Default, Limited, Own };

AclState acl_state(const json::Value& policy, std::string_view address, std::uint16_t port);
std::optional<json::Value> limit_to_minecraft(const json::Value& policy, std::string_view address, std::uint16_t port);
std::optional<json::Value> remove_limit(const json::Value& policy, std::string_view address, std::uint16_t port);
// `form`: "acls" or "grants".
json::Value share_rule(std::string_view address, std::uint16_t port, std::string_view form);
std::string manual_share_rule(std::string_view address, std::uint16_t port);

}  // namespace tailscale
