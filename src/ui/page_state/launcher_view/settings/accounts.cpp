#include "launcher_view/settings/accounts.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/account_calls.hpp"
#include "shell_messages/account_requests.hpp"

namespace launcher_view {
namespace {

// The account's job under its check's generation; the check is let go when
// the job could not start. `make` fills the job's request from the generation.
template <class Make>
base::Result<void> account_job(Shell& shell, const ShellHooks& hooks, const std::string& key, const Make& make) {
    const auto generation = begin_account_check(shell, key);
    if (!generation) return {};
    if (auto started = start_job(hooks, make(*generation)); !started) {
        shell.account_checks.erase(key);
        return started;
    }
    return {};
}

// What the program knows now; false when it has no answer yet.
bool take_private_browser(Shell& shell, const ShellHooks& hooks) {
    if (!hooks.call) return false;
    const auto answer = shell_messages::call(hooks.call, shell_messages::PrivateBrowser{});
    if (!answer || !answer->known) return false;
    shell.private_browser = answer->in_private;
    shell.private_browser_warming = false;
    return true;
}

}  // namespace

std::optional<std::uint64_t> begin_account_check(Shell& shell, const std::string& key) {
    if (shell.account_checks.contains(key)) return std::nullopt;
    const auto generation = ++shell.account_check_generation;
    shell.account_checks[key] = generation;
    shell.account_steps.erase(key);
    return generation;
}

base::Result<void> refresh_account(Shell& shell, const ShellHooks& hooks, const std::string& key, bool needs_sign_in,
                                   std::span<const std::string> saved) {
    if (needs_sign_in) return start_sign_in(shell, hooks, key, saved);
    return account_job(shell, hooks, key, [&](std::uint64_t generation) {
        return shell_messages::AccountRefresh{key, generation};
    });
}

void check_saved_accounts(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved, bool renew) {
    shell.account_check_stamp = hooks.now();
    // A check that cannot start leaves the account's state unknown, as before.
    for (const auto& key : saved)
        (void)account_job(shell, hooks, key, [&](std::uint64_t generation) {
            return shell_messages::AccountCheck{key, generation, renew};
        });
}

void check_accounts_if_stale(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved) {
    const auto at = hooks.now();
    const bool old = !shell.account_check_stamp ||
                     std::chrono::duration_cast<std::chrono::seconds>(at - *shell.account_check_stamp).count() > 59;
    const bool unknown = std::ranges::any_of(saved, [&](const std::string& key) {
        return !shell.account_states.contains(key);
    });
    const bool signed_in = std::exchange(shell.account_checks_due, false);
    if (signed_in || old || unknown) check_saved_accounts(shell, hooks, saved, false);
}

base::Result<void> sign_out_account(Shell& shell, const ShellHooks& hooks, const std::string& key) {
    return account_job(shell, hooks, key, [&](std::uint64_t generation) {
        return shell_messages::SignOut{key, generation};
    });
}

base::Result<void> start_sign_in(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& key,
                                 std::span<const std::string> saved, std::optional<std::string> name) {
    if (key && std::ranges::find(saved, *key) == saved.end()) return {};
    // A new sign-in replaces the one under way: that one stops at its next
    // poll and its answers are dropped by their number.
    if (shell.signing_in) cancel_sign_in(shell, hooks);
    // Its code shows with the answer, ready by then.
    warm_private_browser(shell, hooks);
    TORVANE_TRY(start_job(hooks, shell_messages::SignIn{key, shell.sign_in_generation + 1}));
    ++shell.sign_in_generation;
    shell.signing_in = true;
    shell.sign_in_code.reset();
    shell.sign_in_step.reset();
    shell.sign_in_error.reset();
    shell.sign_in_failure.reset();
    shell.signed_in_as.reset();
    shell.sign_in_target = key ? std::optional(SignInTarget{*key, std::move(name)}) : std::nullopt;
    return {};
}

void cancel_sign_in(Shell& shell, const ShellHooks& hooks) {
    if (shell.signing_in && hooks.call) {
        // The card goes idle whatever the program says: the sign-in's answers are dropped from here on.
        (void)shell_messages::call(hooks.call, shell_messages::CancelSignIn{shell.sign_in_generation});
    }
    shell.signing_in = false;
    shell.sign_in_code.reset();
    shell.sign_in_step.reset();
    shell.sign_in_error.reset();
    shell.sign_in_failure.reset();
    shell.signed_in_as.reset();
    shell.sign_in_target.reset();
}

void account_action_failed(Shell& shell, std::string message) {
    shell.sign_in_failure = std::move(message);
    shell.signed_in_as.reset();
}

void names_action_started(Shell& shell, bool sign_in_configured) {
    if (!sign_in_configured) shell.sign_in_failure.reset();
}

void warm_private_browser(Shell& shell, const ShellHooks& hooks) {
    if (shell.private_browser || shell.private_browser_warming || take_private_browser(shell, hooks)) return;
    // A job that cannot start leaves the answer unknown: no private window is offered.
    shell.private_browser_warming = start_job(hooks, shell_messages::WarmPrivateBrowser{}).has_value();
}

bool read_private_browser(Shell& shell, const ShellHooks& hooks) {
    return shell.private_browser_warming && take_private_browser(shell, hooks);
}

}  // namespace launcher_view
