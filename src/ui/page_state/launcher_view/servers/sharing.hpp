// Sharing this computer through Tailscale as the sharing jobs' answers leave
// it, the starts of those jobs and the pump's status refresh. The sharing
// panel of a server's page draws from this record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "launcher_view/shared/animations.hpp"
#include "shell_messages/sharing_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct SharingState {
    bool checking = false;
    std::optional<Instant> checked_at;
    // The saved token is asked for once a run; whether there is one.
    bool token_asked = false;
    bool token_saved = false;
    std::optional<shell_messages::TailscaleStatus> status;
    std::optional<Instant> access_refreshed_at;
    // An invitation made or withdrawn, or the rules changed, is under way.
    bool busy = false;
    // The invitation being withdrawn: its row goes once Tailscale confirms,
    // before the list is read again, so it offers no second withdrawal.
    std::optional<std::string> withdrawing;
    struct Outcome {
        bool failed = false;
        std::string text;
    };
    std::optional<Outcome> invitation_result;
    std::optional<shell_messages::TailscaleDevices> devices;
    std::optional<shell_messages::TailscaleAccess> access;
    std::optional<shell_messages::Invitation> invitation;
    // The panel's token and e-mail fields; a made invitation empties the
    // e-mail field, so the next invitation never sends its link as an address.
    std::string token_typed;
    std::string email_typed;
    bool token_entry_open = false;
    bool limit_armed = false;
    // The shared server's address and port, for the rules' state.
    std::optional<std::pair<std::string, std::uint16_t>> shared_server;
};

// This computer's identity in the status: its device id while connected.
std::optional<std::string> tailscale_identity(const SharingState& sharing);

void check_tailscale(Shell& shell, const ShellHooks& hooks);
void refresh_tailscale_access(Shell& shell, const ShellHooks& hooks);
base::Result<void> invite_friend(Shell& shell, const ShellHooks& hooks, const std::string& email);
base::Result<void> withdraw_invitation(Shell& shell, const ShellHooks& hooks, const std::string& invite);
// Friends kept to the shared server (`limit`), or Tailscale's defaults back.
base::Result<void> change_tailscale_access(Shell& shell, const ShellHooks& hooks, bool limit);

// The pump's refresh: on the Servers page with a server open, every 10 s; in
// the flat look only while its Overview, which shows the sharing, is up.
bool refresh_sharing_status(Shell& shell, const ShellHooks& hooks, bool glass);

bool apply_sharing_message(Shell& shell, const ShellHooks& hooks, shell_messages::SharingMessage message);

}  // namespace launcher_view
