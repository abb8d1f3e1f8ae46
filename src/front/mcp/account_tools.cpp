// account_list and account_sign_in: the player's Microsoft accounts without
// a token, and a device-code sign-in the player finishes in a browser.
#include <chrono>
#include <thread>
#include <variant>

#include "account/commands.hpp"
#include "account/device_sign_in.hpp"
#include "account/file.hpp"
#include "account/players.hpp"
#include "account/secret_store.hpp"
#include "http_agent/http_agent.hpp"
#include "json/writer.hpp"
#include "mcp/tools.hpp"
#include "settings/settings.hpp"

namespace mcp {
namespace {

std::string_view state_name(account::StatusKind kind) {
    switch (kind) {
        case account::StatusKind::Ready: return "ready";
        case account::StatusKind::NeedsRefresh: return "needs_refresh";
        case account::StatusKind::SignInAgain: return "sign_in_required";
        case account::StatusKind::CouldNotCheck: return "retry";
    }
    return "";
}

json::Value sign_in_json(const account::SignInState& state) {
    struct Visit {
        json::Value operator()(const account::Starting&) const { return json::Object{{"state", "starting"}}; }
        json::Value operator()(const account::Working& w) const {
            return json::Object{{"state", "working"}, {"phase", account::phase_name(w.phase)}};
        }
        json::Value operator()(const account::Waiting& w) const {
            return json::Object{{"state", "waiting for the player"}, {"link", w.code.verification_uri}, {"code", w.code.user_code}};
        }
        json::Value operator()(const account::Done& d) const {
            return json::Object{{"state", "signed in"}, {"name", d.account.name}};
        }
        json::Value operator()(const account::Failed& f) const { return json::Object{{"state", "failed"}, {"error", f.text}}; }
    };
    return std::visit(Visit{}, state);
}

account::SignIn* pending(McpSession& session) { return static_cast<account::SignIn*>(session.sign_in.get()); }

}  // namespace

Outcome account_list_tool(McpSession& session) {
    const auto accounts = account::load_accounts(session.folders);
    auto& store = account::secret_store(session.folders);
    json::Array summaries;
    for (const auto& saved : accounts.accounts) {
        const auto status = account::read_saved_sign_in(store, saved.uuid);
        summaries.push_back(json::Object{
            {"name", saved.name},
            {"uuid", saved.uuid},
            {"authentication", json::Object{{"state", state_name(status.kind)},
                                            {"expires_at", status.expiry ? json::Value(*status.expiry) : json::Value()},
                                            {"message", status.text}}}});
    }
    const auto* plays = account::selected_account(accounts);
    json::Value result = json::Object{{"accounts", std::move(summaries)},
                                      {"plays_as", plays ? json::Value(plays->name) : json::Value()},
                                      {"sign_in_configured", account::msa_client_id().has_value()},
                                      {"keychain", store.keeps_across_runs()},
                                      {"secrets_file", false},
                                      {"sign_in", pending(session) ? sign_in_json(pending(session)->status()) : json::Value()}};
    json::Writer writer(true);
    writer.value(result);
    return {false, writer.take()};
}

Outcome account_sign_in_tool(McpSession& session) {
    const auto client_id = account::msa_client_id();
    if (!client_id) return {true, std::string(account::no_client_id_text)};
    if (auto* old = pending(session)) old->cancel();
    session.sign_in.reset();
    account::SignInContext context{session.folders,
                                   std::make_shared<http_agent::Session>(
                                       [&folders = session.folders] { return settings::load_settings(folders).proxy; }),
                                   &account::secret_store(session.folders), client_id};
    auto started = std::make_shared<account::SignIn>(account::start_sign_in(std::move(context)));
    // Queued behind another sign-in or working towards the code is still going: wait for the code.
    const auto deadline = std::chrono::steady_clock::now() + session.waits.sign_in_code;
    auto state = started->status();
    while ((std::holds_alternative<account::Starting>(state) || std::holds_alternative<account::Working>(state)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(session.waits.poll);
        state = started->status();
    }
    session.sign_in = started;
    if (const auto* waiting = std::get_if<account::Waiting>(&state))
        return {false, "Ask the player to open " + waiting->code.verification_uri + " and enter the code " +
                           waiting->code.user_code + ". Then check accounts."};
    if (const auto* failed = std::get_if<account::Failed>(&state)) return {true, failed->text};
    return {true, "Microsoft did not answer. Try again."};
}

}  // namespace mcp
