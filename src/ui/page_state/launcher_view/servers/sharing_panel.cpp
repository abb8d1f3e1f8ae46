/*
 * Turns the sharing record into the plain data the panel draws, and carries out what its controls
 * do. `flat_sharing_panel` only reads. The controls check the token, the busy flag and the typed
 * text first, then start a job directly or through the functions of sharing.hpp, and a start that
 * fails usually leaves its message in `invitation_result`. What a started job brings back is
 * stored later by `apply_sharing_message`, so the panel has to be built again to show it.
 */
#include "launcher_view/servers/sharing_panel.hpp"

#include <chrono>

#include <fmt/format.h>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {
namespace {

using namespace std::chrono_literals;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// Matched by text, so only a button whose text was the last one copied changes. At 1.9 s after the
// copy it reads "Copied", from 2 s on "Copy" again.
std::string copy_label(const Shell& shell, std::string_view text, Instant now) {
    const auto& page = shell.server_page;
    return tr(page.copied_text == text && page.copied_at && now - *page.copied_at < 2s ? "Copied" : "Copy");
}

// The calendar date of an ISO time: its first 10 bytes, when they end on a
// character's boundary.
std::string made_on(std::string_view created) {
    if (created.size() < 10) return {};
    // Index 10 is the first byte left out. A 'T' there (0x54) masks to 0x40 and the date is kept;
    // a UTF-8 continuation byte such as 0xA9 masks to 0x80, and the cut would split a character,
    // so the date is left empty.
    if (created.size() > 10 && (static_cast<unsigned char>(created[10]) & 0xC0) == 0x80) return {};
    return std::string(created.substr(0, 10));
}

void set_notice(SharingState& t, bool failed, std::string text) {
    t.invitation_result = SharingState::Outcome{failed, std::move(text)};
}

}  // namespace

// `now` only decides the copy labels, so "Copied" falls back to "Copy" when the panel is built
// again after the 2 s.
FlatSharingPanel flat_sharing_panel(const Shell& shell, Instant now) {
    const auto& t = shell.sharing;
    FlatSharingPanel p;
    p.token = t.token_saved;
    p.busy = t.busy;
    p.entry_open = t.token_entry_open;
    p.token_typed = t.token_typed;
    p.token_placeholder = std::string(tailscale_key_prefix) + "\u2026";
    p.email_typed = t.email_typed;
    if (t.invitation) {
        p.fresh_link = t.invitation->invite_url;
        p.fresh_copy_label = copy_label(shell, *p.fresh_link, now);
    }
    if (t.devices) {
        p.invitations_error = t.devices->error;
        for (const auto& invite : t.devices->invitations) {
            FlatSharingPanel::Invitation row;
            row.id = "ts-revoke-" + invite.id;
            row.invite = invite.id;
            if (invite.accepted_by && !invite.accepted_by->empty())
                row.title = i18n::translate_with("Shared with {name}", {{"name", *invite.accepted_by}});
            else if (invite.email && !invite.email->empty())
                row.title = i18n::translate_with("Sent to {email}, not accepted yet", {{"email", *invite.email}});
            else
                row.title = tr("Link not used yet");
            row.description = i18n::translate_with("Made {date}", {{"date", made_on(invite.created)}});
            row.label = tr(invite.accepted ? "Stop sharing" : "Withdraw");
            p.invitations.push_back(std::move(row));
        }
    }
    const auto address = t.shared_server ? t.shared_server->first : std::string();
    // With no shared server yet, the texts below show 25565 and an empty address.
    const auto port = t.shared_server ? t.shared_server->second : std::uint16_t{25565};
    // Until the rules have been read, `access` stays 0 and the texts stay empty.
    if (t.access) {
        // An error is looked at before the state, so a failed read never shows as one of the rule
        // sets.
        if (t.access->error) {
            p.access = 1;
            p.access_text = i18n::translate_with("Couldn't read your access controls: {error}", {{"error", *t.access->error}});
        } else if (t.access->state == shell_messages::AccessRules::Defaults) {
            p.access = 2;
            p.access_text = tr("Friends you share this computer with can reach all of it, not only Minecraft "
                               "(Tailscale's default).");
            // Passed on only with the default rules, the one case that offers the limit; elsewhere
            // the panel's flag stays false.
            p.limit_armed = t.limit_armed;
            p.limit_text = i18n::translate_with(
                "This changes your tailnet's access controls: the rule that lets everyone reach everything becomes "
                "one for your own devices and members, and friends you share with reach only {address}:{port}.",
                {{"address", address}, {"port", std::to_string(port)}});
        } else if (t.access->state == shell_messages::AccessRules::FriendsKept) {
            p.access = 3;
            p.access_text = i18n::translate_with("Friends you share with reach only the Minecraft server (port {port}).",
                                                 {{"port", std::to_string(port)}});
        } else if (t.access->state == shell_messages::AccessRules::Own) {
            p.access = 4;
            p.access_text = tr("Your access controls are your own, so Torvane leaves them alone. To keep shared "
                               "friends to Minecraft, add this rule in the admin console:");
            p.snippet = t.access->snippet.value_or(std::string());
            p.snippet_copy_label = copy_label(shell, p.snippet, now);
        }
    }
    return p;
}

// Records which address and port the access rules are asked about. Nothing happens without an open
// server or a device in the status.
void share_open_server(Shell& shell, const ShellHooks& hooks, std::uint16_t port) {
    auto& t = shell.sharing;
    if (!shell.servers.open || !t.status || !t.status->device) return;
    std::string address;
    // Takes the first address without a colon, which leaves out IPv6; when there is none the
    // address stays empty.
    for (const auto& ip : t.status->device->ips)
        if (ip.find(':') == std::string::npos) {
            address = ip;
            break;
        }
    std::pair<std::string, std::uint16_t> shared{std::move(address), port};
    // An unchanged pair stops here, so repeated calls start no further jobs. The refresh below
    // doesn't wait for the quiet period.
    if (t.shared_server == shared) return;
    t.shared_server = std::move(shared);
    refresh_tailscale_access(shell, hooks);
}

void open_token_entry(Shell& shell) {
    shell.sharing.token_entry_open = true;
    // An earlier outcome would otherwise stay beside the newly opened entry.
    shell.sharing.invitation_result.reset();
}

void type_tailscale_token(Shell& shell, std::string text) { shell.sharing.token_typed = std::move(text); }

void type_invite_email(Shell& shell, std::string text) { shell.sharing.email_typed = std::move(text); }

void save_tailscale_token(Shell& shell, const ShellHooks& hooks) {
    auto& t = shell.sharing;
    // A pasted token often brings spaces or a line break, which would fail the prefix check or be
    // saved with it.
    const std::string token(base::trim_ascii(t.token_typed));
    if (token.size() < tailscale_key_prefix.size() || !token.starts_with(tailscale_key_prefix)) {
        set_notice(t, true, i18n::translate_with("Paste the access token Tailscale showed (it begins with {prefix}).",
                                                 {{"prefix", std::string(tailscale_key_prefix)}}));
        return;
    }
    if (!hooks.start_job) return;
    // A failed start leaves the typed token and the open entry as they are, so the player can try
    // again.
    if (auto started = start_job(hooks, shell_messages::TailscaleTokenSave{token}); !started) {
        set_notice(t, true, started.error().message());
        return;
    }
    // Cleared once the job has started. `token_saved` is not set here: it turns true only when a
    // `TailscaleApiKey` answer says so.
    t.token_typed.clear();
    t.token_entry_open = false;
    t.invitation_result.reset();
}

void forget_tailscale_token(Shell& shell, const ShellHooks& hooks) {
    auto& t = shell.sharing;
    // Forgotten for this run at once; the job deletes the stored entry.
    (void)start_job(hooks, shell_messages::TailscaleTokenForget{});
    // From here `refresh_tailscale_access` and the controls that need a token return early; what
    // was read with it is dropped as well.
    t.token_saved = false;
    t.devices.reset();
    t.access.reset();
    t.invitation.reset();
    set_notice(t, false,
               tr("The access token is forgotten. Delete it in Tailscale's admin console too (Settings, Keys) if you "
                  "won't use it again."));
}

void make_tailscale_invite(Shell& shell, const ShellHooks& hooks) {
    auto& t = shell.sharing;
    // Returns without a notice when there is no token, no connected device, or another change
    // under way.
    if (!t.token_saved || !tailscale_identity(t) || t.busy) return;
    const std::string email(base::trim_ascii(t.email_typed));
    // An empty field is allowed and makes an invitation without an address; anything else only
    // needs an '@'.
    if (!email.empty() && email.find('@') == std::string::npos) {
        set_notice(t, true, tr("That isn't an email address."));
        return;
    }
    // The earlier link goes before the start, so it can't be taken for the new one while the job
    // runs or if it fails to start.
    t.invitation.reset();
    if (auto made = invite_friend(shell, hooks, email); !made) set_notice(t, true, made.error().message());
}

void withdraw_tailscale_invite(Shell& shell, const ShellHooks& hooks, const std::string& invite) {
    auto& t = shell.sharing;
    // Dropped before the checks, because the link shown may belong to the invitation being
    // withdrawn.
    t.invitation.reset();
    if (!t.token_saved || t.busy) return;
    t.invitation_result.reset();
    // A notice is set here only when the start fails; how the withdrawal went arrives with
    // `InvitationDone`.
    if (auto withdrawn = withdraw_invitation(shell, hooks, invite); !withdrawn) set_notice(t, true, withdrawn.error().message());
}

void arm_tailscale_limit(Shell& shell, bool armed) { shell.sharing.limit_armed = armed; }

void apply_tailscale_access(Shell& shell, const ShellHooks& hooks, bool limit) {
    auto& t = shell.sharing;
    // Disarmed on every path, so each change of the rules has to be armed anew, even after one
    // that was turned away.
    t.limit_armed = false;
    if (!t.token_saved || t.busy) return;
    t.invitation_result.reset();
    // `change_tailscale_access` also succeeds without starting a job when the rules haven't been
    // read, and then no notice appears.
    if (auto changed = change_tailscale_access(shell, hooks, limit); !changed) set_notice(t, true, changed.error().message());
}

}  // namespace launcher_view
