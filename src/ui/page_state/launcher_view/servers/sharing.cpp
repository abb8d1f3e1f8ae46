/*
 * Starts the background jobs that read or change this computer's Tailscale sharing, and folds
 * their answers into `shell.sharing`. The pump's refresh starts a status check, and its answer
 * decides whether the devices and access rules are asked for again, which takes both a saved token
 * and a device identity. Inviting, withdrawing and changing the rules share one `busy` flag: it is
 * set once the job has started and cleared when `InvitationDone` or `InvitationMade` arrives.
 */
#include "launcher_view/servers/sharing.hpp"

#include <chrono>
#include <type_traits>
#include <utility>
#include <vector>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {
namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;

// Counted from the start of a check: one answered after 4 s is followed by the next about 6 s
// later.
constexpr auto status_period = 10s;
// Longer than the status period, so with answers about 10 s apart roughly every third one reads
// the access rules again.
constexpr auto access_quiet_period = 30s;

}  // namespace

// A status without a device, or with an empty device id, counts as not connected.
std::optional<std::string> tailscale_identity(const SharingState& sharing) {
    if (!sharing.status || !sharing.status->device || sharing.status->device->id.empty()) return std::nullopt;
    return sharing.status->device->id;
}

void check_tailscale(Shell& shell, const ShellHooks& hooks) {
    auto& t = shell.sharing;
    // Stamped before the start, so a job that fails to start is tried again after a full period
    // and not on the pump's next turn.
    t.checked_at = hooks.now();
    // The flag is true until a check has started; a failed start leaves `token_asked` false, so
    // the next check asks for the token again.
    if (!start_job(hooks, sm::TailscaleCheck{!t.token_asked})) return;
    t.checking = true;
    t.token_asked = true;
}

void refresh_tailscale_access(Shell& shell, const ShellHooks& hooks) {
    auto& t = shell.sharing;
    const auto identity = tailscale_identity(t);
    // Without a token or a device there is nothing to ask Tailscale's API.
    if (!t.token_saved || !identity) return;
    sm::TailscaleRefresh request{*identity};
    if (t.shared_server) {
        request.address = t.shared_server->first;
        request.port = t.shared_server->second;
    }
    // Opens the quiet period that the status branch of `apply_sharing_message` measures.
    t.access_refreshed_at = hooks.now();
    (void)start_job(hooks, request);
}

base::Result<void> invite_friend(Shell& shell, const ShellHooks& hooks, const std::string& email) {
    auto& t = shell.sharing;
    const auto identity = tailscale_identity(t);
    if (t.busy) return busy_failure();
    if (!identity) return base::fail("Tailscale is not connected on this computer.");
    TORVANE_TRY(start_job(hooks, sm::TailscaleInvite{*identity, email}));
    // Set only after the start went through; a failed start would otherwise leave the panel busy
    // with no answer coming to clear it.
    t.busy = true;
    return {};
}

base::Result<void> withdraw_invitation(Shell& shell, const ShellHooks& hooks, const std::string& invite) {
    auto& t = shell.sharing;
    if (t.busy) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::TailscaleWithdraw{invite}));
    t.busy = true;
    // Kept until `InvitationDone` takes it, which is how that answer knows the row to remove.
    t.withdrawing = invite;
    return {};
}

base::Result<void> change_tailscale_access(Shell& shell, const ShellHooks& hooks, bool limit) {
    auto& t = shell.sharing;
    if (t.busy) return busy_failure();
    if (!t.shared_server) return base::fail("no server is shared");
    // The change is made from the rules the panel shows; its controls only
    // show once those were read.
    if (!t.access || !t.access->policy) return {};
    TORVANE_TRY(start_job(hooks, sm::TailscaleAccessChange{t.shared_server->first, t.shared_server->second, limit,
                                                           t.access->policy, t.access->etag}));
    t.busy = true;
    return {};
}

// Returns false on every path: the news comes with the job's answer, for which
// `apply_sharing_message` returns true.
bool refresh_sharing_status(Shell& shell, const ShellHooks& hooks, bool glass) {
    auto& t = shell.sharing;
    if (t.checking || shell.page != Page::Servers || !shell.servers.open) return false;
    if (!glass && shell.server_page.tab != ServerTab::Overview) return false;
    if (t.checked_at && hooks.now() - *t.checked_at < status_period) return false;
    check_tailscale(shell, hooks);
    return false;
}

bool apply_sharing_message(Shell& shell, const ShellHooks& hooks, sm::SharingMessage message) {
    auto& t = shell.sharing;
    std::visit(
        [&]<class M>(M& m) {
            if constexpr (std::is_same_v<M, sm::TailscaleStatus>) {
                t.checking = false;
                // Taken before the new status overwrites the old one, since the comparison below
                // needs both.
                const auto previous = tailscale_identity(t);
                t.status = std::move(m);
                const auto identity = tailscale_identity(t);
                if (!identity) return;
                const bool quiet =
                    t.busy || (t.access_refreshed_at && hooks.now() - *t.access_refreshed_at < access_quiet_period);
                // A first or changed identity is read at once, even while busy or within the quiet
                // period; an unchanged one waits for both to end.
                if (!previous || *previous != *identity || !quiet) refresh_tailscale_access(shell, hooks);
            } else if constexpr (std::is_same_v<M, sm::TailscaleApiKey>) {
                // Set before the refresh, which returns early without a token.
                t.token_saved = m.saved;
                if (m.notice) t.invitation_result = SharingState::Outcome{m.failed, std::move(*m.notice)};
                refresh_tailscale_access(shell, hooks);
            } else if constexpr (std::is_same_v<M, sm::TailscaleDevices>) {
                t.devices = std::move(m);
            } else if constexpr (std::is_same_v<M, sm::TailscaleAccess>) {
                t.access = std::move(m);
            } else if constexpr (std::is_same_v<M, sm::InvitationDone>) {
                t.busy = false;
                // The id is taken even when the job failed, so a later answer can't remove that
                // row. With nothing being withdrawn, no row goes.
                if (const auto gone = std::exchange(t.withdrawing, std::nullopt); gone && !m.failed && t.devices)
                    std::erase_if(t.devices->invitations, [&](const sm::Invitation& i) { return i.id == *gone; });
                t.invitation_result = SharingState::Outcome{m.failed, std::move(m.text)};
                refresh_tailscale_access(shell, hooks);
            } else if constexpr (std::is_same_v<M, sm::InvitationMade>) {
                t.busy = false;
                if (m.invitation) {
                    t.invitation_result.reset();
                    t.email_typed.clear();
                    t.invitation = std::move(m.invitation);
                } else {
                    // No invitation means failure; a missing error text becomes an empty one.
                    t.invitation_result = SharingState::Outcome{true, m.error.value_or(std::string())};
                }
                refresh_tailscale_access(shell, hooks);
            }
        },
        message);
    return true;
}

}  // namespace launcher_view
