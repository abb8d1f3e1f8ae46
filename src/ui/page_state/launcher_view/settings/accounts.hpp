// The accounts list's buttons: an account's saved sign-in renewed or signed
// out (one job per account at a time), and a Microsoft sign-in, new or again
// for a saved account.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/error.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A check of `key` under a new generation; none while one of it runs.
std::optional<std::uint64_t> begin_account_check(Shell& shell, const std::string& key);
// "refresh-": an account that needs a new sign-in signs in again (when it is
// still among `saved`), else its saved sign-in is renewed; nothing while a
// check of it runs.
base::Result<void> refresh_account(Shell& shell, const ShellHooks& hooks, const std::string& key, bool needs_sign_in,
                                   std::span<const std::string> saved);
// Each saved account's sign-in checked as the store holds it, renewed where
// it needs that and `renew` allows; an account whose job runs is left alone.
void check_saved_accounts(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved, bool renew);
// The same without renewal, only when the states known are stale: none was
// checked yet, the last round is more than 59 seconds old, a saved account
// has no state (one just added), or a device-code sign-in saved its account
// since. Page switches and the pump ask it, so apart from sign-ins they
// start at most one round a minute.
void check_accounts_if_stale(Shell& shell, const ShellHooks& hooks, std::span<const std::string> saved);
// "sign-out-": the account leaves this computer; nothing while a check of it runs.
base::Result<void> sign_out_account(Shell& shell, const ShellHooks& hooks, const std::string& key);
// "sign-in": a new account, or again for the saved account `key`, whose
// `name` the card shows until a Cancel or a success; a key no longer among
// `saved` (removed meanwhile) does nothing. A sign-in under way
// is cancelled first and the new one takes its place. Each sign-in is
// numbered; answers of an earlier one are dropped.
base::Result<void> start_sign_in(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& key,
                                 std::span<const std::string> saved, std::optional<std::string> name = std::nullopt);
// Cancel: the running sign-in stops (the program is told) and the card is
// idle at once, its target forgotten.
void cancel_sign_in(Shell& shell, const ShellHooks& hooks);
// An account action that failed (a choice of who plays, a new game name, a
// sign-in that could not start): its message is the card's until the next
// sign-in starts or a Cancel; a later success leaves it there.
void account_action_failed(Shell& shell, std::string message);
// An action on the offline names starts. Without a client id no sign-in
// starts or is cancelled to clear a failure, so the action clears the one
// before it: the card tells the newest failure, or its notice again.
void names_action_started(Shell& shell, bool sign_in_configured);
// Whether the default browser opens private windows, learnt without waiting:
// `warm_private_browser` takes what the program knows already, else starts
// the job that works it out (once); `read_private_browser`, the pump's while
// that job runs, takes the answer once there is one, true then.
void warm_private_browser(Shell& shell, const ShellHooks& hooks);
bool read_private_browser(Shell& shell, const ShellHooks& hooks);

}  // namespace launcher_view
