// `account` and its subcommands: each calls its service and prints the outcome.
#include "cli/account_handler.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "account_service/account_service.hpp"
#include "cli/output.hpp"

namespace cli {
namespace {

using A = AccountCommand;

// Short wording for the text output; the JSON output takes its state word from
// account_service::state_name instead. The switch has no default, so compilers that check enum
// coverage can point at a kind without a case; at run time such a kind gives an empty label.
std::string_view state_label(account::StatusKind kind) {
    switch (kind) {
        case account::StatusKind::Ready: return "Ready for online play";
        case account::StatusKind::NeedsRefresh: return "Needs refresh";
        case account::StatusKind::SignInAgain: return "Sign in again";
        case account::StatusKind::CouldNotCheck: return "Could not check sign-in";
    }
    return "";
}

// One sign-in state as JSON, shared by the account list, `refresh` and `session`. The three keys
// are there every time: without an expiry, expires_at is null rather than left out.
json::Value status_json(const account::AccountStatus& status) {
    return json::Object{{"state", account_service::state_name(status.kind)},
                        {"expires_at", status.expiry ? json::Value(*status.expiry) : json::Value()},
                        {"message", status.text}};
}

// Rows keep the order they were given in, and no rows give an empty array, not null.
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

// Has one call operator for each alternative of AccountCommand's variant, so std::visit picks the
// method by type, and an alternative without an overload here doesn't compile. It holds the
// Invocation by reference, so the Invocation must outlive it.
struct Run {
    const Invocation& call;

    account_service::Context context() const { return {call.folders, call.http}; }

    base::Result<void> operator()(const A::List&) {
        const auto listing = account_service::list(context());
        const auto& list = listing.players;
        // Saved accounts whose sign-in this run cannot keep: say so where it does not disturb the output.
        if (listing.keychain_warning) std::fprintf(stderr, "%s\n", listing.keychain_warning->c_str());
        // JSON leaves before the check for empty lists: with nobody saved it prints two empty
        // arrays, not the hint meant for people.
        if (call.json) {
            print_json(json::Object{{"accounts", account_list_json(list.accounts)},
                                    {"offline", offline_name_list_json(list.offline)},
                                    {"sign_in_configured", listing.sign_in_configured}});
            return {};
        }
        // Both lists must be empty for the hint. One offline name and no account still goes on to
        // the rows below.
        if (list.accounts.empty() && list.offline.empty()) {
            print_text("No Microsoft account signed in: Play starts offline. Online servers need one: "
                       "torvane-launcher account sign-in\n");
            return {};
        }
        for (const auto& row : list.accounts)
            print_text(fmt::format("{} {}  {}  {}\n", row.selected ? "*" : " ", row.name, row.uuid,
                                   state_label(row.status.kind)));
        // The first column marks who is selected: a selected offline name Player1 prints as "*
        // Player1  offline", any other with a space in place of the star, so the names line up.
        for (const auto& row : list.offline)
            print_text(fmt::format("{} {}  offline\n", row.selected ? "*" : " ", row.name));
        if (list.nobody_plays)
            print_text("Playing offline as the game's own name (`account select NAME` to switch).\n");
        return {};
    }

    // Called back by the service in the middle of a sign-in. `again` is null for a new account and
    // names the saved one when it is being signed in again. Prompts in words go to stderr, which
    // leaves stdout to the result. Signing in again with JSON prints the link and code as a record
    // on stdout, ahead of the signed_in record that follows.
    void show_code(const account::DeviceCode& code, const account::Account* again) const {
        if (!again) {
            print_text(fmt::format("To sign in, open {} in a browser and enter the code {}\n", code.verification_uri,
                                   code.user_code), stderr);
        } else if (call.json) {
            print_json(json::Object{{"link", code.verification_uri}, {"code", code.user_code}});
        } else {
            print_text(fmt::format("To sign {} in again, open {} in a browser and enter the code {}\n", again->name,
                                   code.verification_uri, code.user_code), stderr);
        }
    }

    base::Result<void> operator()(const A::SignIn& command) {
        // The code has to reach the user while sign_in is still running, since it can't finish
        // until the code is entered; hence a callback and not a returned value.
        TORVANE_TRY_ASSIGN(auto signed_in,
                           account_service::sign_in(context(), command.target,
                                                    [this](const account::DeviceCode& code,
                                                           const account::Account* again) { show_code(code, again); }));
        if (command.target) {
            if (call.json) print_json(json::Object{{"signed_in", signed_in.account.uuid}});
            else print_text(fmt::format("Signed in as {} again.\n", signed_in.account.name));
            return {};
        }
        if (call.json) print_json(json::Object{{"signed_in", signed_in.account.uuid}});
        else print_text(fmt::format("Signed in as {}.\n", signed_in.account.name));
        if (signed_in.keychain_warning) std::fprintf(stderr, "%s\n", signed_in.keychain_warning->c_str());
        return {};
    }

    base::Result<void> operator()(const A::Refresh& command) {
        // Errors of the call itself return here. A refresh that ran but left the account unready
        // arrives as a status and is handled below.
        TORVANE_TRY_ASSIGN(auto status, account_service::refresh(context(), command.who));
        // JSON counts any status as an outcome to report and succeeds, so a script must read
        // "state". In text mode each kind but Ready becomes a failure, such as "Sign in again: "
        // followed by the status text.
        if (call.json) {
            print_json(status_json(status));
            return {};
        }
        if (status.kind != account::StatusKind::Ready)
            return base::fail(fmt::format("{}: {}", state_label(status.kind), status.text));
        print_text(fmt::format("Ready for online play: {}\n", status.text));
        return {};
    }

    base::Result<void> operator()(const A::Session& command) {
        // Holds either the path of a session file or the status that explains why there is none;
        // the two are told apart by type.
        auto made = account_service::session_file(context(), command.who);
        if (const auto* path = std::get_if<std::filesystem::path>(&made)) {
            if (call.json) print_json(json::Object{{"session_file", path->string()}});
            else print_text(fmt::format("{}\n", path->string()));
            return {};
        }
        const auto& status = std::get<account::AccountStatus>(made);
        // Without a file, text mode fails with the status text, while JSON succeeds and prints
        // "authentication" in place of "session_file".
        if (!call.json) return base::fail(status.text);
        print_json(json::Object{{"authentication", status_json(status)}});
        return {};
    }

    base::Result<void> operator()(const A::SignOut& command) {
        // The name printed is the one the service gives back, not the text typed as `who`.
        TORVANE_TRY_ASSIGN(auto name, account_service::sign_out(context(), command.who));
        if (call.json) print_json(json::Object{{"signed_out", name}});
        else print_text(fmt::format("Signed out {}.\n", name));
        return {};
    }

    base::Result<void> operator()(const A::Select& command) {
        TORVANE_TRY_ASSIGN(auto player, account_service::select(context(), command.who));
        if (call.json) print_json(json::Object{{"plays_as", player}});
        else print_text(fmt::format("The game plays as {}.\n", player));
        return {};
    }

    base::Result<void> operator()(const A::Offline& command) {
        TORVANE_TRY_ASSIGN(auto name, account_service::play_offline(context(), command.name));
        if (call.json) {
            // Null stands for no chosen name, so a reader can tell it from a name.
            print_json(json::Object{{"offline", name ? json::Value(*name) : json::Value()}});
            return {};
        }
        // Both branches must be a const char*. The formatted string is a temporary that lives
        // until the end of this whole statement, so its pointer holds during the call; kept in a
        // variable for later, it would dangle.
        print_text(name ? fmt::format("The game plays offline as {}.\n", *name).c_str()
                        : "The game plays offline, as the name it made up.\n");
        return {};
    }

    base::Result<void> operator()(const A::ForgetOffline& command) {
        TORVANE_TRY(account_service::forget_offline(context(), command.name));
        if (call.json) print_json(json::Object{{"forgot", command.name}});
        else print_text(fmt::format("Forgot the offline name {}.\n", command.name));
        return {};
    }

    base::Result<void> operator()(const A::Skin& command) {
        // Both outputs below are built from the returned look rather than from the options, so
        // they also cover what the command line didn't mention.
        TORVANE_TRY_ASSIGN(auto outcome,
                           account_service::set_look(context(), {command.name, command.file, command.model,
                                                                 command.cape, command.no_skin, command.no_cape}));
        const bool slim = outcome.look.model == shared_enums::Model::Slim;
        if (call.json) {
            print_json(json::Object{{"name", outcome.name}, {"skin", outcome.look.skin}, {"cape", outcome.look.cape},
                                    {"model", slim ? "slim" : "classic"}});
            return {};
        }
        print_text(fmt::format("{}: skin {} ({} arms), cape {}\n", outcome.name, outcome.look.skin ? "kept" : "none",
                               slim ? "slim" : "classic", outcome.look.cape ? "kept" : "none"));
        return {};
    }
};

}  // namespace

base::Result<void> account_command(const CliCommand::Account& command, const Invocation& call) {
    // Not const, because the call operators aren't const members and std::visit couldn't call them
    // on a const Run.
    Run run{call};
    // Plain `account` means `account list`. This check must come first, as the next line
    // dereferences the optional.
    if (!command.command) return run(A::List{});
    return std::visit(run, command.command->value);
}

}  // namespace cli
