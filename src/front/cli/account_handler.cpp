// `account` and its subcommands: each loads accounts.json once, runs the
// subcommand's service, saves what changed and prints the outcome.
#include "cli/account_handler.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "account/account.hpp"
#include "cli/output.hpp"
#include "http_agent/http_agent.hpp"
#include "settings/settings.hpp"
#include "skins/skins.hpp"

namespace cli {
namespace {

using A = AccountCommand;

std::string_view state_label(account::StatusKind kind) {
    switch (kind) {
        case account::StatusKind::Ready: return "Ready for online play";
        case account::StatusKind::NeedsRefresh: return "Needs refresh";
        case account::StatusKind::SignInAgain: return "Sign in again";
        case account::StatusKind::CouldNotCheck: return "Could not check sign-in";
    }
    return "";
}

std::string_view state_name(account::StatusKind kind) {
    switch (kind) {
        case account::StatusKind::Ready: return "ready";
        case account::StatusKind::NeedsRefresh: return "needs_refresh";
        case account::StatusKind::SignInAgain: return "sign_in_required";
        case account::StatusKind::CouldNotCheck: return "retry";
    }
    return "";
}

json::Value status_json(const account::AccountStatus& status) {
    return json::Object{{"state", state_name(status.kind)},
                        {"expires_at", status.expiry ? json::Value(*status.expiry) : json::Value()},
                        {"message", status.text}};
}

json::Value account_list_json(const std::vector<account::AccountRow>& rows) {
    json::Array out;
    for (const auto& row : rows)
        out.push_back(json::Object{{"name", row.name}, {"uuid", row.uuid}, {"selected", row.selected},
                                   {"authentication", status_json(row.status)}});
    return out;
}

json::Value offline_name_list_json(const std::vector<account::OfflineRow>& rows) {
    json::Array out;
    for (const auto& row : rows) out.push_back(json::Object{{"name", row.name}, {"selected", row.selected}});
    return out;
}

struct Run {
    const Invocation& call;
    account::Accounts accounts;

    std::filesystem::path launcher_home() const { return call.folders.launcher_home(); }
    account::SecretStore& store() const { return account::secret_store(call.folders); }
    // The subcommand's change, made to accounts.json as it is now: the copy
    // loaded at the start may be stale by the time the change is saved.
    base::Result<void> change(const account::AccountsChange& change) {
        return account::change_accounts(call.folders, [&](account::Accounts& now) -> base::Result<void> {
            TORVANE_TRY(change(now));
            accounts = now;
            return {};
        });
    }

    base::Result<void> operator()(const A::List&) {
        auto list = account::list_accounts(accounts, [this]() -> account::SecretStore& { return store(); });
        // Saved accounts whose sign-in this run cannot keep: say so where it does not disturb the output.
        if (!list.accounts.empty())
            if (auto warning = account::keychain_warning(call.folders)) std::fprintf(stderr, "%s\n", warning->c_str());
        if (call.json) {
            print_json(json::Object{{"accounts", account_list_json(list.accounts)},
                                    {"offline", offline_name_list_json(list.offline)},
                                    {"sign_in_configured", account::msa_client_id().has_value()}});
            return {};
        }
        if (list.accounts.empty() && list.offline.empty()) {
            std::fputs("No Microsoft account signed in: Play starts offline. Online servers need one: "
                       "torvane-launcher account sign-in\n",
                       stdout);
            return {};
        }
        for (const auto& row : list.accounts)
            std::fputs(fmt::format("{} {}  {}  {}\n", row.selected ? "*" : " ", row.name, row.uuid,
                                   state_label(row.status.kind))
                           .c_str(),
                       stdout);
        for (const auto& row : list.offline)
            std::fputs(fmt::format("{} {}  offline\n", row.selected ? "*" : " ", row.name).c_str(), stdout);
        if (list.nobody_plays)
            std::fputs("Playing offline as the game's own name (`account select NAME` to switch).\n", stdout);
        return {};
    }

    // The run's session; without one, a session of this command with the
    // `proxy` setting, else the environment's proxy.
    std::shared_ptr<http_agent::Session> web() const {
        if (call.http) return call.http;
        return std::make_shared<http_agent::Session>(
            [&folders = call.folders] { return settings::load_settings(folders).proxy; });
    }

    base::Result<void> operator()(const A::SignIn& command) {
        if (command.target) return sign_in_again(*command.target);
        const auto client_id = account::msa_client_id();
        if (!client_id) return base::fail(std::string(account::no_client_id_text));
        const auto session = web();
        const account::SignInServices services{*session};
        TORVANE_TRY_ASSIGN(auto code, account::request_device_code(services, *client_id));
        std::fputs(fmt::format("To sign in, open {} in a browser and enter the code {}\n", code.verification_uri,
                               code.user_code)
                       .c_str(),
                   stderr);
        TORVANE_TRY_ASSIGN(auto tokens, account::poll_device_code(services, *client_id, code, {}));
        TORVANE_TRY_ASSIGN(auto completed, account::complete_sign_in_quietly(services, tokens));
        {
            TORVANE_TRY_ASSIGN(auto held, account::session_lock(store(), std::nullopt));
            TORVANE_TRY(change([&](account::Accounts& now) {
                return account::add_account(now, store(), completed.account, completed.secrets);
            }));
        }
        std::fputs(fmt::format("Signed in as {}.\n", completed.account.name).c_str(), stdout);
        if (auto warning = account::keychain_warning(call.folders)) std::fprintf(stderr, "%s\n", warning->c_str());
        return {};
    }

    base::Result<void> sign_in_again(const std::string& target) {
        const auto* found = account::find_account(accounts, target);
        if (!found) return base::fail(account::no_account_text(target));
        const account::Account existing = *found;
        auto sign_in = account::start_sign_in_again(
            account::SignInContext{call.folders, web(), &store(), account::msa_client_id()}, existing);
        bool shown = false;
        for (;; std::this_thread::sleep_for(std::chrono::milliseconds(200))) {
            const auto state = sign_in.status();
            if (const auto* waiting = std::get_if<account::Waiting>(&state)) {
                if (shown) continue;
                shown = true;
                if (call.json)
                    print_json(json::Object{{"link", waiting->code.verification_uri}, {"code", waiting->code.user_code}});
                else
                    std::fputs(fmt::format("To sign {} in again, open {} in a browser and enter the code {}\n",
                                           existing.name, waiting->code.verification_uri, waiting->code.user_code)
                                   .c_str(),
                               stderr);
            } else if (const auto* failed = std::get_if<account::Failed>(&state)) {
                return base::fail(failed->text);
            } else if (const auto* done = std::get_if<account::Done>(&state)) {
                if (call.json) print_json(json::Object{{"signed_in", done->account.uuid}});
                else std::fputs(fmt::format("Signed in as {} again.\n", done->account.name).c_str(), stdout);
                return {};
            }
        }
    }

    account::AccountContext context(http_agent::Session& session) const {
        return {call.folders, store(), account::SignInServices{session}, account::msa_client_id()};
    }

    base::Result<void> operator()(const A::Refresh& command) {
        const auto session = web();
        TORVANE_TRY_ASSIGN(auto status, account::refresh_account_quietly(context(*session), command.who));
        if (call.json) {
            print_json(status_json(status));
            return {};
        }
        if (status.kind != account::StatusKind::Ready)
            return base::fail(fmt::format("{}: {}", state_label(status.kind), status.text));
        std::fputs(fmt::format("Ready for online play: {}\n", status.text).c_str(), stdout);
        return {};
    }

    base::Result<void> operator()(const A::Session& command) {
        const auto session = web();
        const auto folder = call.folders.game_home() / account::sessions_folder_name;
        auto made = account::create_account_session_file(context(*session), folder, command.who);
        if (const auto* path = std::get_if<std::filesystem::path>(&made)) {
            if (call.json) print_json(json::Object{{"session_file", path->string()}});
            else std::fputs(fmt::format("{}\n", path->string()).c_str(), stdout);
            return {};
        }
        const auto& status = std::get<account::AccountStatus>(made);
        if (!call.json) return base::fail(status.text);
        print_json(json::Object{{"authentication", status_json(status)}});
        return {};
    }

    base::Result<void> operator()(const A::SignOut& command) {
        TORVANE_TRY_ASSIGN(auto name, account::sign_out(call.folders, store(), command.who));
        std::fputs(fmt::format("Signed out {}.\n", name).c_str(), stdout);
        return {};
    }

    base::Result<void> operator()(const A::Select& command) {
        std::string player;
        TORVANE_TRY(change([&](account::Accounts& now) -> base::Result<void> {
            TORVANE_TRY_ASSIGN(player, account::select_who(now, command.who));
            return {};
        }));
        std::fputs(fmt::format("The game plays as {}.\n", player).c_str(), stdout);
        return {};
    }

    base::Result<void> operator()(const A::Offline& command) {
        std::optional<std::string> name;
        TORVANE_TRY(change([&](account::Accounts& now) -> base::Result<void> {
            TORVANE_TRY_ASSIGN(name, account::play_offline(now, command.name));
            return {};
        }));
        std::fputs(name ? fmt::format("The game plays offline as {}.\n", *name).c_str()
                        : "The game plays offline, as the name it made up.\n",
                   stdout);
        return {};
    }

    base::Result<void> operator()(const A::ForgetOffline& command) {
        TORVANE_TRY(change([&](account::Accounts& now) {
            return skins::remove_offline_name(now, command.name, skins::offline_skins_dir(launcher_home()));
        }));
        std::fputs(fmt::format("Forgot the offline name {}.\n", command.name).c_str(), stdout);
        return {};
    }

    base::Result<void> operator()(const A::Skin& command) {
        skins::LookOutcome outcome;
        TORVANE_TRY(change([&](account::Accounts& now) -> base::Result<void> {
            TORVANE_TRY_ASSIGN(outcome, skins::set_offline_look(now, skins::offline_skins_dir(launcher_home()),
                                                                {command.name, command.file, command.model,
                                                                 command.cape, command.no_skin, command.no_cape}));
            return {};
        }));
        const bool slim = outcome.look.model == shared_enums::Model::Slim;
        if (call.json) {
            print_json(json::Object{{"name", outcome.name}, {"skin", outcome.look.skin}, {"cape", outcome.look.cape},
                                    {"model", slim ? "slim" : "classic"}});
            return {};
        }
        std::fputs(fmt::format("{}: skin {} ({} arms), cape {}\n", outcome.name, outcome.look.skin ? "kept" : "none",
                               slim ? "slim" : "classic", outcome.look.cape ? "kept" : "none")
                       .c_str(),
                   stdout);
        return {};
    }
};

}  // namespace

base::Result<void> account_command(const CliCommand::Account& command, const Invocation& call) {
    Run run{call, account::load_accounts(call.folders)};
    if (!command.command) return run(A::List{});
    return std::visit(run, command.command->value);
}

}  // namespace cli
