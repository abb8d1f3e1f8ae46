// The account commands' services for all three front ends: the saved players
// and offline names, signing in and out, renewing a sign-in, choosing who
// plays and an offline name's look. Each reads and changes accounts.json as it
// is at the call and returns what it did; telling it is the front end's.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "account/commands.hpp"
#include "account/device_sign_in.hpp"
#include "account/players.hpp"
#include "base/error.hpp"
#include "run_context/folders.hpp"
#include "heads/heads.hpp"
#include "skins/skins.hpp"

namespace http_agent {
class Session;
}

namespace account_service {

struct Context {
    const run_context::Folders& folders;
    // The run's web session; none makes one with the settings' proxy.
    std::shared_ptr<http_agent::Session> http = nullptr;
};

// A sign-in state's name in the JSON outputs.
std::string_view state_name(account::StatusKind kind);

struct ListRequest {
    // Also ask the secret store whether it keeps sign-ins across runs, even
    // with no account saved.
    bool keychain = false;
};

struct Listing {
    account::AccountList players;  // saved accounts with their sign-in state, then offline names
    std::optional<std::string> plays_as;  // the selected saved account's name
    bool sign_in_configured = false;      // a Microsoft application id is set
    // Only with saved accounts: why this run cannot keep their sign-ins.
    std::optional<std::string> keychain_warning;
    std::optional<bool> keychain;  // as asked by `ListRequest::keychain`
};
Listing list(const Context& context, const ListRequest& request = {});

// The code for the player to enter; `again` is the saved account signing in again.
using CodeShown = std::function<void(const account::DeviceCode& code, const account::Account* again)>;

struct SignedIn {
    account::Account account;
    // After a new sign-in: why this run cannot keep it.
    std::optional<std::string> keychain_warning;
};
// A new account through Microsoft's device code, or WHO (a saved account)
// signed in again; waits until the player approves, the code expires or
// `cancelled` answers true (then fails with "Sign-in cancelled.").
// `progress` hears each step of the sign-in as it begins (Xbox Live, the
// Minecraft services, the profile).
base::Result<SignedIn> sign_in(const Context& context, const std::optional<std::string>& again,
                               const CodeShown& shown, const account::CancelQuery& cancelled = {},
                               const account::PhaseReport& progress = {});

// A new account's sign-in on a thread of its own, for a front end that
// outlives the call; `replaced` (an earlier sign-in of the same front end) is
// cancelled first. Fails at once without a Microsoft application id.
base::Result<account::SignIn> start_sign_in(const Context& context, const account::SignIn* replaced);
// The sign-in's state once it shows the code or ends, or at `wait`.
account::SignInState wait_for_code(const account::SignIn& sign_in, std::chrono::milliseconds wait,
                                   std::chrono::milliseconds poll);

// Renews WHO's sign-in now, telling `progress` each step; fails only when no
// saved account matches.
base::Result<account::AccountStatus> refresh(const Context& context, std::string_view who,
                                             const std::function<void(account::SignInPhase)>& progress = {});
// WHO's saved sign-in as the credential store holds it; when its tokens need
// renewing and `renew` allows it, the renewal's state instead (a renewal that
// fails leaves the state read). It waits for another account operation to
// end, telling `progress` each step, the renewal's included.
account::AccountStatus check(const Context& context, std::string_view who, bool renew,
                             const std::function<void(account::SignInPhase)>& progress = {});
// None when the credential store keeps sign-ins across runs, else why not.
std::optional<std::string> keychain_warning(const Context& context);
// A session file for a game that already runs, or the status that says why there is none.
std::variant<std::filesystem::path, account::AccountStatus> session_file(const Context& context,
                                                                         std::string_view who);
// Proves to Mojang's session server that WHO holds the account, for a
// service's sign-in with SERVER_ID; the failure is the player's sentence.
base::Result<void> join_session_server(const Context& context, std::string_view who, std::string_view server_id);
// Gives the account's stored name.
base::Result<std::string> sign_out(const Context& context, std::string_view who);
// Makes WHO play; gives the player as shown ("{name} (offline)" for an offline name).
base::Result<std::string> select(const Context& context, std::string_view who);
// Makes the saved account with exactly this uuid play, as the window names
// it: no name, no dashes or capitals read away, as `select` does for a typed
// WHO; an unknown uuid fails with "That account isn't signed in.".
base::Result<void> play_account(const Context& context, std::string_view uuid);
// Plays offline as NAME (added when new), or as the game's own name; gives the offline name that now plays.
base::Result<std::optional<std::string>> play_offline(const Context& context, const std::optional<std::string>& name);
base::Result<void> forget_offline(const Context& context, std::string_view name);
// The Microsoft account that plays steps back: `selected` is emptied and the
// remembered offline name, else the game's own name, plays again.
base::Result<void> play_without_account(const Context& context);
// An offline name's skin, model and cape, changed and stored.
base::Result<skins::LookOutcome> set_look(const Context& context, const skins::LookRequest& request);

struct HeadMade {
    std::string id;  // the account's uuid, or the name's offline-player uuid, 32 digits
    std::optional<heads::Head> head;  // none: not even a default skin could be read
    bool unreachable = false;         // the account's skin could not be fetched
};
// The id a name's head is kept under: its offline-player uuid as 32
// lower-case hexadecimal digits, the name taken as it is.
std::string offline_head_id(std::string_view name);
// The same for each name, in order.
std::vector<std::string> offline_uuid_texts(const std::vector<std::string>& names);
// A saved account's head from its profile's skin (cached in the launcher
// folder's "profile-heads"), else the default skin of its uuid read from
// `game_files` (a prepared build's resources); none for an account no longer saved.
std::optional<HeadMade> account_head(const Context& context, std::string_view uuid,
                                     const std::optional<std::filesystem::path>& game_files);
// A name's head from its stored skin while its look uses that skin, else the
// default skin of the name's offline-player uuid.
HeadMade offline_head(const Context& context, std::string_view name,
                      const std::optional<std::filesystem::path>& game_files);

}  // namespace account_service
