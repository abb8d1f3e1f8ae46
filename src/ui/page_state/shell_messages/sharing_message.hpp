// The sharing channel: what the Tailscale jobs answer (this computer's
// Tailscale state, whether an access token is saved, the invitations and the
// access rules, an invitation made or a change done). Same envelope as the
// main channel's messages, on the "sharing" channel. The access token itself
// never crosses to the window: the jobs read it from the credential store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "shell_messages/codes.hpp"

namespace shell_messages {

inline constexpr std::string_view sharing_channel = "sharing";

// Where Tailscale stands on this computer.
enum class TailscaleState : std::uint8_t { NotInstalled = 0, NotRunning = 1, SignInNeeded = 2, Connected = 3 };
template <>
inline constexpr bool sent_as_number<TailscaleState> = true;
// The rules as they stand for the shared server: Tailscale's defaults,
// friends kept to the server, or rules of the player's own.
enum class AccessRules : std::uint8_t { Defaults = 0, FriendsKept = 1, Own = 2 };
template <>
inline constexpr bool sent_as_number<AccessRules> = true;

struct TailscaleDevice {
    std::string id;
    std::string host_name;
    std::string dns_name;
    std::vector<std::string> ips;
    std::string tailnet;
    bool magic_dns = false;
};
// Not running comes with its reason, sign-in needed with its link, connected
// with this device, whose id is the status's identity.
struct TailscaleStatus {
    TailscaleState state = TailscaleState::NotInstalled;
    std::optional<std::string> reason;
    std::optional<std::string> auth_url;
    std::optional<TailscaleDevice> device;
};
// Whether a token is kept for this run; a save or forget also says how it
// went (a failed store write still keeps the token for the run).
struct TailscaleApiKey {
    bool saved = false;
    std::optional<std::string> notice = std::nullopt;
    bool failed = false;
};
struct Invitation {
    std::string id;
    std::string invite_url;
    std::optional<std::string> email;
    std::string created;
    bool accepted = false;
    std::optional<std::string> accepted_by;
};
struct TailscaleDevices {
    std::vector<Invitation> invitations;
    std::optional<std::string> error;
};
// The rules as they stand for the shared server.
// With rules of the player's own, the rule to add by hand. The policy as read,
// with the ETag Tailscale sent: a change is made from this copy and written
// only while Tailscale still holds it.
struct TailscaleAccess {
    std::optional<AccessRules> state;
    std::optional<std::string> error;
    std::optional<std::string> snippet = std::nullopt;
    std::optional<json::Value> policy = std::nullopt;
    std::optional<std::string> etag = std::nullopt;
};
struct InvitationDone {
    bool failed = false;
    std::string text;
};
struct InvitationMade {
    std::optional<Invitation> invitation;
    std::optional<std::string> error;
};

using SharingMessage = std::variant<TailscaleStatus, TailscaleApiKey, TailscaleDevices, TailscaleAccess,
                                    InvitationDone, InvitationMade>;

std::string_view kind_name(const SharingMessage& message);
std::string encode(const SharingMessage& message);
base::Result<SharingMessage> decode_sharing(std::string_view json);

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::TailscaleDevice> {
    static constexpr std::string_view name = "TailscaleDevice";
    static constexpr std::array fields = {
        json::field<&shell_messages::TailscaleDevice::id>("id"),
        json::field<&shell_messages::TailscaleDevice::host_name>("host_name", json::defaulted),
        json::field<&shell_messages::TailscaleDevice::dns_name>("dns_name", json::defaulted),
        json::field<&shell_messages::TailscaleDevice::ips>("ips", json::defaulted),
        json::field<&shell_messages::TailscaleDevice::tailnet>("tailnet", json::defaulted),
        json::field<&shell_messages::TailscaleDevice::magic_dns>("magic_dns", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::TailscaleStatus> {
    static constexpr std::string_view name = "TailscaleStatus";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleStatus::state>("state"),
                                          json::field<&shell_messages::TailscaleStatus::reason>("reason"),
                                          json::field<&shell_messages::TailscaleStatus::auth_url>("auth_url"),
                                          json::field<&shell_messages::TailscaleStatus::device>("device")};
};
template <>
struct json::Describe<shell_messages::TailscaleApiKey> {
    static constexpr std::string_view name = "TailscaleApiKey";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleApiKey::saved>("saved"),
                                          json::field<&shell_messages::TailscaleApiKey::notice>("notice"),
                                          json::field<&shell_messages::TailscaleApiKey::failed>("failed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Invitation> {
    static constexpr std::string_view name = "Invitation";
    static constexpr std::array fields = {
        json::field<&shell_messages::Invitation::id>("id"),
        json::field<&shell_messages::Invitation::invite_url>("invite_url", json::defaulted),
        json::field<&shell_messages::Invitation::email>("email"),
        json::field<&shell_messages::Invitation::created>("created", json::defaulted),
        json::field<&shell_messages::Invitation::accepted>("accepted", json::defaulted),
        json::field<&shell_messages::Invitation::accepted_by>("accepted_by")};
};
template <>
struct json::Describe<shell_messages::TailscaleDevices> {
    static constexpr std::string_view name = "TailscaleDevices";
    static constexpr std::array fields = {
        json::field<&shell_messages::TailscaleDevices::invitations>("invitations", json::defaulted),
        json::field<&shell_messages::TailscaleDevices::error>("error")};
};
template <>
struct json::Describe<shell_messages::TailscaleAccess> {
    static constexpr std::string_view name = "TailscaleAccess";
    static constexpr std::array fields = {json::field<&shell_messages::TailscaleAccess::state>("state"),
                                          json::field<&shell_messages::TailscaleAccess::error>("error"),
                                          json::field<&shell_messages::TailscaleAccess::snippet>("snippet"),
                                          json::field<&shell_messages::TailscaleAccess::policy>("policy"),
                                          json::field<&shell_messages::TailscaleAccess::etag>("etag")};
};
template <>
struct json::Describe<shell_messages::InvitationDone> {
    static constexpr std::string_view name = "InvitationDone";
    static constexpr std::array fields = {json::field<&shell_messages::InvitationDone::failed>("failed"),
                                          json::field<&shell_messages::InvitationDone::text>("text")};
};
template <>
struct json::Describe<shell_messages::InvitationMade> {
    static constexpr std::string_view name = "InvitationMade";
    static constexpr std::array fields = {json::field<&shell_messages::InvitationMade::invitation>("invitation"),
                                          json::field<&shell_messages::InvitationMade::error>("error")};
};
