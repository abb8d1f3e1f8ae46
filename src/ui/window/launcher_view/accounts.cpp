/*
 * Starts the account jobs and keeps the numbers by which their answers are matched. Refresh, check
 * and sign-out go through account_job, which lets one job run per account key and numbers it from
 * a counter shared by all accounts. A sign-in has its own counter, and a new one replaces the one
 * under way.
 */
#include "launcher_view/accounts.hpp"

#include <algorithm>
#include <chrono>

#include "json/value.hpp"
#include "launcher_view/shell.hpp"
#include "shell_messages/account_calls.hpp"

namespace launcher_view {
namespace {

base::Result<void> start(const ShellHooks& hooks, std::string_view job, json::Object request) {
    if (!hooks.start_job) return base::fail("this window cannot start background work");
    return hooks.start_job(job, json::Value(std::move(request)));
}

// The account's job under its check's generation; the check is let go when
// the job could not start.
base::Result<void> account_job(Shell& shell, const ShellHooks& hooks, std::string_view job, const std::string& key,
                               std::optional<bool> renew = std::nullopt) {
    const auto generation = begin_account_check(shell, key);
    // No generation means a job for this key is already under way; nothing more is started and no
    // error is reported.
    if (!generation) return {};
    json::Object request;
    request.emplace_back("key", key);
    request.emplace_back("generation", *generation);
    if (renew) request.emplace_back("renew", *renew);
    if (auto started = start(hooks, job, std::move(request)); !started) {
        // While the entry stays, begin_account_check turns away further jobs for this key.
        shell.account_checks.erase(key);
        return started;
    }
    return {};
}

}  // namespace

std::optional<std::uint64_t> begin_account_check(Shell& shell, const std::string& key) {
    if (shell.account_checks.contains(key)) return std::nullopt;
    // One counter serves all accounts, so each job has its own number: after 7, the next two jobs
    // get 8 and 9, whichever accounts they are for.
    const auto generation = ++shell.account_check_generation;
    shell.account_checks[key] = generation;
    shell.account_steps.erase(key);
    return generation;
}

base::Result<void> refresh_account(Shell& shell, const ShellHooks& hooks, const std::string& key, bool needs_sign_in,
                                   std::span<const std::string> saved) {
    if (needs_sign_in) return start_sign_in(shell, hooks, key, saved);
    return account_job(shell, hooks, "account-refresh", key);
}

void check_saved_accounts(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved, bool renew) {
    // Stamped before the jobs start, so the round counts as done even when some of them fail to
    // start.
    shell.account_check_stamp = hooks.clock ? hooks.clock() : std::chrono::steady_clock::now();
    // A check that cannot start leaves the account's state unknown, as before.
    for (const auto& key : saved) (void)account_job(shell, hooks, "account-check", key, renew);
}

void check_accounts_if_stale(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved) {
    const auto at = hooks.clock ? hooks.clock() : std::chrono::steady_clock::now();
    // Whole seconds are compared: 59.9 counts as 59 and is still fresh, 60 is old. No stamp means
    // no round has run.
    const bool old = !shell.account_check_stamp ||
                     std::chrono::duration_cast<std::chrono::seconds>(at - *shell.account_check_stamp).count() > 59;
    // One saved account without a state is enough to check them all, even within the minute.
    const bool unknown = std::ranges::any_of(saved, [&](const std::string& key) {
        return !shell.account_states.contains(key);
    });
    if (old || unknown) check_saved_accounts(shell, hooks, saved, false);
}

base::Result<void> sign_out_account(Shell& shell, const ShellHooks& hooks, const std::string& key) {
    return account_job(shell, hooks, "sign-out", key);
}

base::Result<void> start_sign_in(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& key,
                                 std::span<const std::string> saved) {
    // A key that is not among the saved accounts is ignored without an error, before any running
    // sign-in is touched. No key means a sign-in to no particular saved account.
    if (key && std::ranges::find(saved, *key) == saved.end()) return {};
    // A new sign-in replaces the one under way: that one stops at its next
    // poll and its answers are dropped by their number.
    if (shell.signing_in) cancel_sign_in(shell, hooks);
    json::Object request;
    if (key) request.emplace_back("again", *key);
    // The job gets the next number, but the counter moves only once it has started: at 4 the job
    // is sent 5, and a failed start leaves the counter at 4.
    request.emplace_back("generation", shell.sign_in_generation + 1);
    TORVANE_TRY(start(hooks, "sign-in", std::move(request)));
    ++shell.sign_in_generation;
    shell.signing_in = true;
    shell.sign_in_code.reset();
    shell.sign_in_step.reset();
    shell.sign_in_error.reset();
    shell.sign_in_failure.reset();
    shell.signed_in_as.reset();
    shell.sign_in_target = key;
    return {};
}

void cancel_sign_in(Shell& shell, const ShellHooks& hooks) {
    // The counter still holds the running sign-in's number here, which is why start_sign_in
    // cancels before it counts up.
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

}  // namespace launcher_view
