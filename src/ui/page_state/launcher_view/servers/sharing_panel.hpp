// The sharing panel of a server's Overview tab as plain data, while Tailscale
// runs here: the access token's entry, the invitations, the access rules for
// the shared server, and what each of its controls changes. The record it
// reads is `Shell::sharing`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/shared/animations.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// The beginning every Tailscale key has: the one check of a pasted token,
// and the text of its refusal.
inline constexpr std::string_view tailscale_key_prefix = "tskey-";

struct FlatSharingPanel {
    bool token = false;
    // Without a token: the entry row, its field and placeholder.
    bool entry_open = false;
    std::string token_typed;
    std::string token_placeholder;
    // With one: the e-mail field, the invitation just made, the invitations.
    std::string email_typed;
    std::optional<std::string> fresh_link;
    std::string fresh_copy_label;
    std::optional<std::string> invitations_error;
    struct Invitation {
        std::string id;  // "ts-revoke-{invitation id}"
        std::string invite;
        std::string title;
        std::string description;
        std::string label;
    };
    std::vector<Invitation> invitations;
    // The access rules: 0 not read, 1 failed, 2 Tailscale's defaults, 3
    // limited to the server, 4 rules of the player's own.
    int access = 0;
    std::string access_text;
    bool limit_armed = false;
    std::string limit_text;
    std::string snippet;
    std::string snippet_copy_label;
    bool busy = false;
};
FlatSharingPanel flat_sharing_panel(const Shell& shell, Instant now);

// The server whose port the rules are about: the open one, at this device's
// address; a change asks Tailscale about the rules again.
void share_open_server(Shell& shell, const ShellHooks& hooks, std::uint16_t port);

void open_token_entry(Shell& shell);
void type_tailscale_token(Shell& shell, std::string text);
void type_invite_email(Shell& shell, std::string text);
// "Save" and Enter: the trimmed token checked, kept for this run and saved.
void save_tailscale_token(Shell& shell, const ShellHooks& hooks);
void forget_tailscale_token(Shell& shell, const ShellHooks& hooks);
// "Make an invitation" and Enter: with an e-mail address or none.
void make_tailscale_invite(Shell& shell, const ShellHooks& hooks);
void withdraw_tailscale_invite(Shell& shell, const ShellHooks& hooks, const std::string& invite);
void arm_tailscale_limit(Shell& shell, bool armed);
// "Change the access controls" (limit) and "Remove the limit".
void apply_tailscale_access(Shell& shell, const ShellHooks& hooks, bool limit);

}  // namespace launcher_view
