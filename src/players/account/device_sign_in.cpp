/*
 * Runs a Microsoft device-code sign-in from the first request to the saved account.
 * start_sign_in_with hands run_sign_in to a detached thread, which requests a code, polls until
 * tokens arrive, turns them into a Minecraft session and records the account under the session
 * lock and then the file's lock. The thread and its SignIn handles share two objects: the state,
 * which the thread replaces and status() copies under a mutex, and the atomic cancel flag. A step
 * that fails there ends in a Failed state instead of a returned error.
 */
#include "account/device_sign_in.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "account/commands.hpp"
#include "account/file.hpp"
#include "platform/threads.hpp"

namespace account {
namespace {

// None both when the member is missing and when it is not an unsigned number, so
// request_device_code's defaults cover either case.
std::optional<std::uint64_t> count_at(const json::Value& value, std::string_view name) {
    const auto* found = value.find(name);
    const auto* count = found ? found->as_u64() : nullptr;
    return count ? std::optional(*count) : std::nullopt;
}

// Waits `seconds`, looking for a cancel every 100 ms. False when cancelled.
bool wait_interval(const SignInClock& clock, std::uint64_t seconds, const CancelQuery& cancelled) {
    // Measured on the steady clock, so setting the system time during the wait neither shortens
    // nor prolongs it. A 5-second wait looks at `cancelled` up to 50 times, a wait of 0 not once.
    const auto deadline = clock.steady_now() + std::chrono::seconds(seconds);
    while (clock.steady_now() < deadline) {
        if (cancelled && cancelled()) return false;
        clock.sleep(cancel_step);
    }
    return true;
}

}  // namespace

base::Result<DeviceCode> request_device_code(const SignInServices& services, std::string_view client_id) {
    FormBody form{{{"client_id", std::string(client_id)}, {"scope", std::string(sign_in_scope)}}};
    TORVANE_TRY_ASSIGN(auto reply,
                       send_sign_in_request(sign_in_request(services.web, "POST", services.endpoints.oauth + "/devicecode"),
                                            form, "Microsoft"));
    const auto* user_code = json::string_at(reply.body, {"user_code"});
    const auto* device_code = json::string_at(reply.body, {"device_code"});
    if (reply.status != 200 || !user_code || !device_code) return base::fail(oauth_error_text(reply.body));
    DeviceCode code;
    code.user_code = *user_code;
    code.device_code = *device_code;
    const auto* uri = json::string_at(reply.body, {"verification_uri"});
    code.verification_uri = uri ? *uri : std::string(device_login_page);
    // A missing interval becomes 5 and a 0 becomes 1, since poll_device_code would otherwise ask
    // again without a pause.
    code.interval = std::max<std::uint64_t>(count_at(reply.body, "interval").value_or(5), 1);
    // A reply without `expires_in` at Unix time 1000 gives 1900.
    code.expires_at = services.clock.unix_now() + count_at(reply.body, "expires_in").value_or(900);
    return code;
}

base::Result<TokenPoll> request_device_token(const SignInServices& services, std::string_view client_id,
                                                 std::string_view device_code) {
    FormBody form{{{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                   {"client_id", std::string(client_id)},
                   {"device_code", std::string(device_code)}}};
    TORVANE_TRY_ASSIGN(auto reply,
                       send_sign_in_request(sign_in_request(services.web, "POST", services.endpoints.oauth + "/token"),
                                            form, "Microsoft"));
    // Whatever the status: Microsoft answers these with 400.
    if (const auto* error = json::string_at(reply.body, {"error"})) {
        if (*error == "slow_down") return TokenPoll{SlowDown{}};
        if (*error == "authorization_pending") return TokenPoll{Pending{}};
    }
    // Tokens and every other error go to read_token_reply; a failure there also ends
    // poll_device_code's loop.
    TORVANE_TRY_ASSIGN(auto tokens, read_token_reply(reply.status, reply.body));
    return TokenPoll{std::move(tokens)};
}

base::Result<MicrosoftTokens> poll_device_code(const SignInServices& services, std::string_view client_id,
                                                   const DeviceCode& code, const CancelQuery& cancelled) {
    std::uint64_t interval = code.interval;
    for (;;) {
        // A wait never runs past the code's life: an absurd interval would
        // otherwise not fit the clock.
        const auto now = services.clock.unix_now();
        // The subtraction is unsigned, so a code already past its time must give 0 here, not a
        // huge number. With 3 seconds left and an interval of 5 the wait is 4 seconds, just past
        // the expiry, and the check below then ends the sign-in without another request.
        const std::uint64_t left = code.expires_at > now ? code.expires_at - now : 0;
        if (!wait_interval(services.clock, std::min(interval, left + 1), cancelled))
            return base::fail(std::string(cancelled_text));
        const auto after = services.clock.unix_now();
        if (after > 0 && after > code.expires_at) return base::fail(std::string(code_expired_text));
        TORVANE_TRY_ASSIGN(auto poll, request_device_token(services, client_id, code.device_code));
        // The longer interval lasts for all later rounds: 5 becomes 10, then 15 after a second
        // SlowDown. Pending changes nothing and the loop goes on.
        if (std::holds_alternative<SlowDown>(poll)) interval += 5;
        if (auto* tokens = std::get_if<MicrosoftTokens>(&poll)) return std::move(*tokens);
    }
}

base::Result<CompletedSignIn> complete_sign_in_quietly(const SignInServices& services,
                                                           const MicrosoftTokens& tokens) {
    return complete_sign_in(services, tokens, {});
}

base::Result<void> record_sign_in(Accounts& accounts, SecretStore& store, const std::optional<Account>& existing,
                                      const Account& account, const Secrets& secrets, const CancelQuery& cancelled,
                                      const PhaseReport& progress) {
    // The last look at the flag, before the record is changed; a cancel that comes later no longer
    // stops the account from being kept.
    if (cancelled && cancelled()) return base::fail(std::string(cancelled_text));
    if (existing) {
        if (account.uuid != existing->uuid)
            return base::fail(
                fmt::format("Signed in as {} instead of {}. Use the Microsoft account for {} and try again.",
                            account.name, existing->name, existing->name));
        // `existing` was copied when the sign-in began, and the account may have been signed out
        // since; without this look it would be added back.
        if (!find_account(accounts, existing->uuid))
            return base::fail("That account was signed out while sign-in was in progress. Add it again to continue.");
    }
    // Copied before add_account, which may change it. For a new account the selection add_account
    // leaves stands.
    const auto selected = accounts.selected;
    if (progress) progress(SignInPhase::Saving);
    TORVANE_TRY(add_account(accounts, store, account, secrets));
    // Renewing an account never changes who plays.
    if (existing) accounts.selected = selected;
    return {};
}

// ---- The running sign-in ----

void set_sign_in_state(SharedSignInState& shared, SignInState value) {
    if (shared.watch) shared.watch(value);
    {
        std::lock_guard lock(shared.mutex);
        std::swap(shared.state, value);
    }
    // `value` now holds the old state and is freed outside the lock.
}

SignIn::SignIn()
    : state_(std::make_shared<SharedSignInState>()), cancel_(std::make_shared<std::atomic<bool>>(false)) {}

SignInState SignIn::status() const {
    std::lock_guard lock(state_->mutex);
    return state_->state;
}

// Only raises the flag: the state changes once the thread looks at it and fails with
// cancelled_text.
void SignIn::cancel() const { cancel_->store(true); }

// `web` and `store` are dereferenced unchecked, so both must be set. Each failing step publishes
// Failed and returns at once, which makes Failed or Done the last state.
void run_sign_in(const SignInContext& context, SharedSignInState& shared, const std::atomic<bool>& cancel,
                 const std::optional<Account>& existing) {
    const SignInServices services{*context.web, context.endpoints, context.clock};
    const SignInStepReporter report(shared);
    const SignInCancelQuery cancelled(cancel);
    const auto fail = [&](std::string text) { set_sign_in_state(shared, Failed{std::move(text)}); };

    if (!context.client_id) return fail(std::string(no_client_id_text));
    auto code = request_device_code(services, *context.client_id);
    if (!code) return fail(code.error().message());
    set_sign_in_state(shared, Waiting{*code});
    auto tokens = poll_device_code(services, *context.client_id, *code, cancelled);
    if (!tokens) return fail(tokens.error().message());
    auto completed = complete_sign_in(services, *tokens, report);
    if (!completed) return fail(completed.error().message());
    tokens->access_token.clear();

    set_sign_in_state(shared, Working{SignInPhase::Queued});
    // Taken only now, so the lock is not held while the player is still entering the code; Queued
    // is the state shown during the wait for it.
    auto held = session_lock(*context.store, std::nullopt);
    if (!held) return fail(held.error().message());
    // Recorded into accounts.json as it is now, never a copy read before the sign-in.
    auto saved = change_accounts(context.folders, [&](Accounts& accounts) -> base::Result<void> {
        TORVANE_TRY(record_sign_in(accounts, *context.store, existing, completed->account, completed->secrets,
                                   cancelled, report));
        set_sign_in_state(shared, Working{SignInPhase::Saving});
        return {};
    });
    if (!saved) return fail(saved.error().message());
    { auto release = std::move(*held); }
    // Published after the session lock is released, so a reader who sees Done does not find this
    // thread still holding it.
    set_sign_in_state(shared, Done{completed->account});
}

SignIn start_sign_in_with(SignInContext context, std::optional<Account> existing) {
    SignIn handle;
    // The thread owns the context and shares the state and the flag, so it may outlive the handle,
    // and dropping the handle does not cancel it. `store` is a plain pointer and must outlive the
    // thread.
    platform::start_thread("Sign-in", [context = std::move(context), state = handle.state_, cancel = handle.cancel_,
                                       existing = std::move(existing)] {
        run_sign_in(context, *state, *cancel, existing);
    }).detach();
    return handle;
}

SignIn start_sign_in(SignInContext context) { return start_sign_in_with(std::move(context), std::nullopt); }

SignIn start_sign_in_again(SignInContext context, Account existing) {
    return start_sign_in_with(std::move(context), std::move(existing));
}

}  // namespace account
