// Device invitations: this computer shared with one friend at a time.
#include <fmt/format.h>

#include "base/unicode.hpp"
#include "json/writer.hpp"
#include "tailscale/tailscale.hpp"

namespace tailscale {
namespace {

// Ids come from Tailscale's answers and the local status; as one path
// segment each, so an id holding "/", "?" or ".." cannot aim the call at
// another of the API's paths. Real ids are letters and digits and pass unchanged.
std::string segment(std::string_view id) {
    std::string out;
    // The unsigned type keeps bytes of 0x80 and up positive, so 0xC3 prints as "%C3" and not as a
    // negative number.
    for (const unsigned char c : id) {
        // Ranges are spelled out so that the locale has no say in them. The dot is left out on
        // purpose: "a/.." becomes "a%2F%2E%2E", still one path segment.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

DeviceInvite DeviceInvite::from_json(const json::Value& value) {
    // A missing key and a value that is not a string both come back as nullopt, so callers need no
    // type check of their own.
    const auto text = [&](std::string_view key) -> std::optional<std::string> {
        const auto* found = value.find(key);
        return found && found->as_string() ? std::optional(*found->as_string()) : std::nullopt;
    };
    DeviceInvite invite;
    if (auto id = text("id")) {
        invite.id = *id;
    } else {
        // An id that is not a string is kept as its JSON text: the number 123 becomes "123", which
        // revoke_device_invite can still put in its path.
        json::Writer w;
        const auto* found = value.find("id");
        w.value(found ? *found : json::Value());
        invite.id = w.take();
    }
    invite.invite_url = text("inviteUrl").value_or("");
    // An empty address is stored as no address, so a reader has one case to test.
    if (auto email = text("email"); email && !email->empty()) invite.email = email;
    invite.created = text("created").value_or("");
    const auto* accepted = value.find("accepted");
    // The second test asks whether the value is a boolean, the third reads it; anything but a
    // plain true counts as not accepted.
    invite.accepted = accepted && accepted->as_bool() && *accepted->as_bool();
    if (const auto* by = value.find("acceptedBy"))
        if (const auto* login = by->find("loginName"); login && login->as_string()) invite.accepted_by = *login->as_string();
    return invite;
}

base::Result<DeviceInvite> create_device_invite(const Api& api, std::string_view device,
                                                    const std::optional<std::string>& email) {
    json::Value request;
    request.set("multiUse", false);
    request.set("allowExitNode", false);
    // An address of nothing but spaces leaves the field out, which sends the same request as
    // giving none.
    if (email)
        if (auto trimmed = base::unicode::trim(*email); !trimmed.empty()) request.set("email", json::Value(trimmed));
    TORVANE_TRY_ASSIGN(auto answer,
                       api.request("POST", fmt::format("/device/{}/device-invites", segment(device)), json::Value(json::Array{request})));
    // The request is an array of one invitation and the answer is a list as well, so the first
    // element is the one just made.
    const auto* list = answer.body.as_array();
    if (!list || list->empty()) return base::fail("Tailscale made no invitation.");
    return DeviceInvite::from_json(list->front());
}

base::Result<std::vector<DeviceInvite>> list_device_invites(const Api& api, std::string_view device) {
    TORVANE_TRY_ASSIGN(auto answer, api.request("GET", fmt::format("/device/{}/device-invites", segment(device)), std::nullopt));
    std::vector<DeviceInvite> invites;
    // A body that is not a list gives an empty vector here, while create_device_invite treats it
    // as a failure.
    if (const auto* list = answer.body.as_array())
        for (const auto& element : *list) invites.push_back(DeviceInvite::from_json(element));
    return invites;
}

base::Result<void> revoke_device_invite(const Api& api, std::string_view invite) {
    TORVANE_TRY(api.request("DELETE", fmt::format("/device-invites/{}", segment(invite)), std::nullopt));
    return {};
}

}  // namespace tailscale
