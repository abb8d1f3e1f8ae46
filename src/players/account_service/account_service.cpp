/*
 * Carries out the account commands by joining accounts.json, the secret store and the web session,
 * all reached through the caller's Context. Changes to the saved players made here run as a
 * callback inside change_accounts, which gets the accounts as they then stand and can answer with
 * a failure. A new account signs in step by step on the caller's thread and is saved here, while
 * signing in again and start_sign_in get a SignIn object whose state is polled. Results captured
 * by a callback are handed on after change_accounts has succeeded.
 */
#include "account_service/account_service.hpp"

#include <thread>

#include "account/file.hpp"
#include "account/minecraft_login.hpp"
#include "account/refresh.hpp"
#include "account/secret_store.hpp"
#include "account/session_files.hpp"
#include "http_agent/http_agent.hpp"
#include "settings/settings.hpp"

namespace account_service {
namespace {

account::SecretStore& store_of(const Context& context) { return account::secret_store(context.folders); }

// The fallback session asks for the proxy through a callback that loads the settings when it is
// called. The callback refers to the Folders object itself, not to the Context, so the Context may
// go away first but the folders must outlive the session.
std::shared_ptr<http_agent::Session> web(const Context& context) {
    if (context.http) return context.http;
    return std::make_shared<http_agent::Session>(
        [&folders = context.folders] { return settings::load_settings(folders).proxy; });
}

// Takes the session by reference, so callers hold the shared pointer in a local variable until the
// account call has returned; a temporary from `web` would end too early.
account::AccountContext account_context(const Context& context, http_agent::Session& session) {
    return {context.folders, store_of(context), account::SignInServices{session}, account::msa_client_id()};
}

// Hands over the shared pointer itself, unlike account_context: a sign-in that runs on after this
// call needs its own share of the session.
account::SignInContext sign_in_context(const Context& context, std::optional<std::string> client_id) {
    return {context.folders, web(context), &store_of(context), std::move(client_id)};
}

// Blocks the calling thread through the whole device code exchange. Any step that fails returns at
// once, and since the account is written last, a failure before that leaves accounts.json as it
// was.
base::Result<SignedIn> sign_in_new(const Context& context, const CodeShown& shown,
                                   const account::CancelQuery& cancelled, const account::PhaseReport& progress) {
    const auto client_id = account::msa_client_id();
    if (!client_id) return base::fail(std::string(account::no_client_id_text));
    const auto session = web(context);
    const account::SignInServices services{*session};
    TORVANE_TRY_ASSIGN(auto code, account::request_device_code(services, *client_id));
    // The null second argument tells the front end that this code is for a new account, not for
    // one signing in again.
    if (shown) shown(code, nullptr);
    TORVANE_TRY_ASSIGN(auto tokens, account::poll_device_code(services, *client_id, code, cancelled));
    TORVANE_TRY_ASSIGN(auto completed, progress ? account::complete_sign_in(services, tokens, progress)
                                                : account::complete_sign_in_quietly(services, tokens));
    // A Cancel after the code was approved still holds: nothing is saved.
    if (cancelled && cancelled()) return base::fail(std::string(account::cancelled_text));
    {
        // The session lock is taken before accounts.json is changed and lasts to the end of this
        // block, so the account and its secrets are added under one lock. The keychain question
        // below comes after its release.
        auto& store = store_of(context);
        TORVANE_TRY_ASSIGN(auto held, account::session_lock(store, std::nullopt));
        // Into accounts.json as it is now: a copy read before the sign-in may be stale.
        TORVANE_TRY(account::change_accounts(context.folders, [&](account::Accounts& now) {
            return account::add_account(now, store, completed.account, completed.secrets);
        }));
    }
    // Moving the account out is fine here because the callback that read it has already run.
    return SignedIn{std::move(completed.account), account::keychain_warning(context.folders)};
}

// Follows a sign-in that runs elsewhere by polling its state, and turns that state into the same
// callbacks and result as sign_in_new. `who` is looked up once, before the sign-in starts, so an
// unknown name fails without any code being requested.
base::Result<SignedIn> sign_in_again(const Context& context, std::string_view who, const CodeShown& shown,
                                     const account::CancelQuery& cancelled, const account::PhaseReport& progress) {
    const auto accounts = account::load_accounts(context.folders);
    const auto* found = account::find_account(accounts, who);
    if (!found) return base::fail(account::no_account_text(who));
    const account::Account existing = *found;
    auto sign_in = account::start_sign_in_again(sign_in_context(context, account::msa_client_id()), existing);
    bool told = false;
    std::optional<account::SignInPhase> last_step;
    // The sleep sits in the loop's step, so the first look at the state comes at once and later
    // ones 200 ms apart. A state that none of the branches below names, such as Starting, simply
    // goes round again.
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(200))) {
        // Asked before the state is read, so a cancel seen in this round wins even over a sign-in
        // that has just finished. It is noticed up to about 200 ms late.
        if (cancelled && cancelled()) {
            sign_in.cancel();
            return base::fail(std::string(account::cancelled_text));
        }
        const auto state = sign_in.status();
        if (const auto* waiting = std::get_if<account::Waiting>(&state)) {
            // Waiting is seen on many rounds while the player types the code; `told` keeps the
            // code from being shown again on each of them.
            if (!told && shown) shown(waiting->code, &existing);
            told = true;
        } else if (const auto* working = std::get_if<account::Working>(&state)) {
            // Reports a phase when it differs from the last one seen. A phase that begins and ends
            // between two polls goes unreported.
            if (progress && last_step != working->phase) progress(working->phase);
            last_step = working->phase;
        } else if (const auto* failed = std::get_if<account::Failed>(&state)) {
            return base::fail(failed->text);
        } else if (const auto* done = std::get_if<account::Done>(&state)) {
            return SignedIn{done->account, std::nullopt};
        }
    }
}

}  // namespace

// These strings are output that readers of the JSON match on, so renaming an enumerator must not
// change them. The switch has no default, which lets a compiler warn about a new kind; the empty
// text is for values outside the enumeration.
std::string_view state_name(account::StatusKind kind) {
    switch (kind) {
        case account::StatusKind::Ready: return "ready";
        case account::StatusKind::NeedsRefresh: return "needs_refresh";
        case account::StatusKind::SignInAgain: return "sign_in_required";
        case account::StatusKind::CouldNotCheck: return "retry";
    }
    return "";
}

Listing list(const Context& context, const ListRequest& request) {
    const auto accounts = account::load_accounts(context.folders);
    // list_accounts gets a function instead of the store, so opening the store is put off until an
    // account needs it.
    Listing listing;
    // The store is asked only when there is something to ask it about.
    listing.players = account::list_accounts(accounts, [&]() -> account::SecretStore& { return store_of(context); });
    if (const auto* plays = account::selected_account(accounts)) listing.plays_as = plays->name;
    listing.sign_in_configured = account::msa_client_id().has_value();
    if (!listing.players.accounts.empty()) listing.keychain_warning = account::keychain_warning(context.folders);
    if (request.keychain) listing.keychain = store_of(context).keeps_across_runs();
    return listing;
}

base::Result<SignedIn> sign_in(const Context& context, const std::optional<std::string>& again,
                               const CodeShown& shown, const account::CancelQuery& cancelled,
                               const account::PhaseReport& progress) {
    if (again) return sign_in_again(context, *again, shown, cancelled, progress);
    return sign_in_new(context, shown, cancelled, progress);
}

// The client id is checked before the earlier sign-in is cancelled: a call that fails for want of
// an id leaves that one running.
base::Result<account::SignIn> start_sign_in(const Context& context, const account::SignIn* replaced) {
    auto client_id = account::msa_client_id();
    if (!client_id) return base::fail(std::string(account::no_client_id_text));
    if (replaced) replaced->cancel();
    return account::start_sign_in(sign_in_context(context, std::move(client_id)));
}

// Polls until the state is neither Starting nor Working, or the time is up. The deadline is tested
// before each sleep, so the wait can overrun by almost one `poll`: with 1000 ms and 300 ms the
// state is read at about 0, 300, 600, 900 and 1200 ms. At the deadline the last state is returned,
// even if still Starting or Working.
account::SignInState wait_for_code(const account::SignIn& sign_in, std::chrono::milliseconds wait,
                                   std::chrono::milliseconds poll) {
    // Queued behind another sign-in or working towards the code is still going.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto state = sign_in.status();
    while ((std::holds_alternative<account::Starting>(state) || std::holds_alternative<account::Working>(state)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(poll);
        state = sign_in.status();
    }
    return state;
}

base::Result<account::AccountStatus> refresh(const Context& context, std::string_view who,
                                             const std::function<void(account::SignInPhase)>& progress) {
    const auto session = web(context);
    return account::refresh_account(account_context(context, *session), who, progress);
}

// Renewal is tried for NeedsRefresh alone; other kinds come back as read, without touching the
// web. A renewal that returns a status replaces the one read, whatever its kind.
account::AccountStatus check(const Context& context, std::string_view who, bool renew,
                             const std::function<void(account::SignInPhase)>& progress) {
    auto read = account::read_saved_sign_in_with_progress(store_of(context), who, progress);
    if (!renew || read.kind != account::StatusKind::NeedsRefresh) return read;
    auto renewed = refresh(context, who, progress);
    return renewed ? *renewed : read;
}

std::optional<std::string> keychain_warning(const Context& context) { return account::keychain_warning(context.folders); }

// The variant's path means the file was made; a status in its place is an answer to show, not an
// error of this call.
std::variant<std::filesystem::path, account::AccountStatus> session_file(const Context& context,
                                                                         std::string_view who) {
    const auto session = web(context);
    return account::create_account_session_file(account_context(context, *session),
                                                context.folders.game_home() / account::sessions_folder_name, who);
}

base::Result<void> join_session_server(const Context& context, std::string_view who, std::string_view server_id) {
    const auto session = web(context);
    return account::join_session_server(account_context(context, *session), who, server_id);
}

base::Result<std::string> sign_out(const Context& context, std::string_view who) {
    return account::sign_out(context.folders, store_of(context), who);
}

base::Result<std::string> select(const Context& context, std::string_view who) {
    std::string player;
    // `player` lives outside the callback because change_accounts passes back success or failure,
    // not a value. If it fails, the name is dropped with it.
    TORVANE_TRY(account::change_accounts(context.folders, [&](account::Accounts& now) -> base::Result<void> {
        TORVANE_TRY_ASSIGN(player, account::select_who(now, who));
        return {};
    }));
    return player;
}

// The uuid goes into an Online value as given, which keeps it apart from offline names that might
// read the same.
base::Result<void> play_account(const Context& context, std::string_view uuid) {
    return account::change_accounts(context.folders, [&](account::Accounts& now) {
        return account::select_player(now, account::Online{std::string(uuid)});
    });
}

base::Result<std::optional<std::string>> play_offline(const Context& context, const std::optional<std::string>& name) {
    // An empty value here is a valid success too: the game's own name plays, not a listed one.
    std::optional<std::string> playing;
    TORVANE_TRY(account::change_accounts(context.folders, [&](account::Accounts& now) -> base::Result<void> {
        TORVANE_TRY_ASSIGN(playing, account::play_offline(now, name));
        return {};
    }));
    return playing;
}

base::Result<void> forget_offline(const Context& context, std::string_view name) {
    TORVANE_TRY(account::change_accounts(context.folders,
                                         [&](account::Accounts& now) { return skins::remove_offline_name(now, name); }));
    // Only a written record lets the files go: one that stays names them still.
    skins::remove_offline_textures(skins::offline_skins_dir(context.folders.launcher_home()), name);
    return {};
}

// Clears just the selection. The saved accounts and offline names stay in the record, so this is
// no sign-out.
base::Result<void> play_without_account(const Context& context) {
    return account::change_accounts(context.folders, [](account::Accounts& now) -> base::Result<void> {
        now.selected.reset();
        return {};
    });
}

// The look is changed inside the accounts callback, so set_offline_look works on the current
// record. A failure there or in change_accounts is returned in place of the outcome.
base::Result<skins::LookOutcome> set_look(const Context& context, const skins::LookRequest& request) {
    skins::LookOutcome outcome;
    TORVANE_TRY(account::change_accounts(context.folders, [&](account::Accounts& now) -> base::Result<void> {
        TORVANE_TRY_ASSIGN(outcome,
                           skins::set_offline_look(now, skins::offline_skins_dir(context.folders.launcher_home()), request));
        return {};
    }));
    return outcome;
}

}  // namespace account_service
