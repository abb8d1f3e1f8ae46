// The Microsoft device-code sign-in: a code for the player to enter in any
// browser, polling until they approve, then the Minecraft session, and the
// account kept. A started sign-in runs on a thread of its own; its starter
// reads a copy of its state and may cancel it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "account/accounts.hpp"
#include "account/minecraft_login.hpp"
#include "account/secret_store.hpp"
#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace account {

// Where the code is entered when Microsoft's reply names no page.
inline constexpr std::string_view device_login_page = "https://www.microsoft.com/link";
inline constexpr std::chrono::milliseconds cancel_step{100};
inline constexpr std::string_view cancelled_text = "Sign-in cancelled.";
inline constexpr std::string_view code_expired_text = "The sign-in code expired. Start again.";

struct DeviceCode {
    std::string user_code;
    std::string verification_uri;
    std::string device_code;  // never shown
    std::uint64_t interval = 5;  // seconds, at least 1
    std::uint64_t expires_at = 0;  // Unix seconds
    bool operator==(const DeviceCode&) const = default;
};

struct Pending {};
struct SlowDown {};
using TokenPoll = std::variant<Pending, SlowDown, MicrosoftTokens>;

using CancelQuery = std::function<bool()>;

base::Result<DeviceCode> request_device_code(const SignInServices& services, std::string_view client_id);
base::Result<TokenPoll> request_device_token(const SignInServices& services, std::string_view client_id,
                                                 std::string_view device_code);
// Waits one interval (looking at `cancelled` every 100 ms), then asks; until
// the player approves, the code expires or the sign-in is cancelled.
base::Result<MicrosoftTokens> poll_device_code(const SignInServices& services, std::string_view client_id,
                                                   const DeviceCode& code, const CancelQuery& cancelled);
base::Result<CompletedSignIn> complete_sign_in_quietly(const SignInServices& services,
                                                           const MicrosoftTokens& tokens);
// Keeps a completed sign-in in `accounts` and the store; the caller holds the
// session lock and loaded `accounts` under it. Signing in again refuses
// another profile and keeps who plays.
base::Result<void> record_sign_in(Accounts& accounts, SecretStore& store, const std::optional<Account>& existing,
                                      const Account& account, const Secrets& secrets, const CancelQuery& cancelled,
                                      const PhaseReport& progress);

// ---- The state of a running sign-in ----

struct Starting {
    bool operator==(const Starting&) const = default;
};
struct Waiting {
    DeviceCode code;
    bool operator==(const Waiting&) const = default;
};
struct Working {
    SignInPhase phase = SignInPhase::Queued;
    bool operator==(const Working&) const = default;
};
struct Failed {
    std::string text;
    bool operator==(const Failed&) const = default;
};
struct Done {
    Account account;
    bool operator==(const Done&) const = default;
};
using SignInState = std::variant<Starting, Waiting, Working, Failed, Done>;

// Shared by the handle and the thread. The mutex is innermost: it guards only
// the copy or the replacement of the value, never any other work.
struct SharedSignInState {
    std::mutex mutex;
    SignInState state = Starting{};
    // For a reader that must see every value (a log, a test): called on the
    // writer's thread after each change, outside the mutex.
    std::function<void(const SignInState&)> watch;
};

// Moves `value` in; the old value is destroyed under the mutex, the new one was built before.
void set_sign_in_state(SharedSignInState& shared, SignInState value);

// The step reporter a stage is handed: each step becomes `Working` with it.
class SignInStepReporter {
public:
    explicit SignInStepReporter(SharedSignInState& shared) : shared_(&shared) {}
    void operator()(SignInPhase phase) const { set_sign_in_state(*shared_, Working{phase}); }

private:
    SharedSignInState* shared_;
};

// The cancellation query a stage is handed.
class SignInCancelQuery {
public:
    explicit SignInCancelQuery(const std::atomic<bool>& flag) : flag_(&flag) {}
    bool operator()() const { return flag_->load(); }

private:
    const std::atomic<bool>* flag_;
};

// What a sign-in thread works with; it keeps its own copies.
struct SignInContext {
    run_context::Folders folders;
    std::shared_ptr<http_agent::Session> web;
    SecretStore* store = nullptr;
    std::optional<std::string> client_id;
    SignInEndpoints endpoints = SignInEndpoints::standard();
    SignInClock clock = {};
};

class SignIn {
public:
    SignIn();
    // A copy of the current state; never waits for the network.
    SignInState status() const;
    // Noticed within 100 ms while waiting between polls, and before the account is kept.
    void cancel() const;

private:
    friend SignIn start_sign_in_with(SignInContext context, std::optional<Account> existing);
    std::shared_ptr<SharedSignInState> state_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

// Each starts one detached thread and returns at once.
SignIn start_sign_in(SignInContext context);
SignIn start_sign_in_again(SignInContext context, Account existing);
SignIn start_sign_in_with(SignInContext context, std::optional<Account> existing);
// The thread's body, exposed so that tests can run it on their own thread.
void run_sign_in(const SignInContext& context, SharedSignInState& shared, const std::atomic<bool>& cancel,
                 const std::optional<Account>& existing);

}  // namespace account
