// account_list and account_sign_in: the player's Microsoft accounts without
// a token, and a device-code sign-in the player finishes in a browser.
#include <variant>

#include "account_service/account_service.hpp"
#include "json/writer.hpp"
#include "mcp/tools.hpp"

namespace mcp {
namespace {

// Turns the sign-in's variant state into an object whose "state" text is present for each
// alternative; the other keys depend on it. There is no catch-all overload, so a new alternative
// in account::SignInState has to get its own operator here before std::visit compiles.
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

// The session keeps the sign-in as a shared_ptr<void>, so this cast holds only while
// account_sign_in_tool stores an account::SignIn there; another type in the slot would be
// undefined behaviour. Gives null before the first sign-in. The pointer owns nothing and must not
// be used after the slot is reset.
account::SignIn* pending(McpSession& session) { return static_cast<account::SignIn*>(session.sign_in.get()); }

}  // namespace

Outcome account_list_tool(McpSession& session) {
    const auto listing = account_service::list({session.folders}, {.keychain = true});
    json::Array summaries;
    for (const auto& row : listing.players.accounts)
        summaries.push_back(json::Object{
            {"name", row.name},
            {"uuid", row.uuid},
            {"authentication",
             json::Object{{"state", account_service::state_name(row.status.kind)},
                          {"expires_at", row.status.expiry ? json::Value(*row.status.expiry) : json::Value()},
                          {"message", row.status.text}}}});
    // Missing values are written as null so the keys stay in place: "plays_as" is null when no
    // account is chosen, "sign_in" when none was started. Reading the sign-in does not clear the
    // slot, so a finished or failed one is still reported by later calls.
    json::Value result = json::Object{{"accounts", std::move(summaries)},
                                      {"plays_as", listing.plays_as ? json::Value(*listing.plays_as) : json::Value()},
                                      {"sign_in_configured", listing.sign_in_configured},
                                      {"keychain", listing.keychain.value_or(false)},
                                      {"secrets_file", false},
                                      {"sign_in", pending(session) ? sign_in_json(pending(session)->status()) : json::Value()}};
    json::Writer writer(true);
    writer.value(result);
    return {false, writer.take()};
}

Outcome account_sign_in_tool(McpSession& session) {
    auto started = account_service::start_sign_in({session.folders}, pending(session));
    if (!started) return {true, started.error().message()};
    // Dropped only once the new sign-in has started: when the start fails, the return above leaves
    // the earlier one in its slot and account_list can still report it.
    session.sign_in.reset();
    auto sign_in = std::make_shared<account::SignIn>(std::move(*started));
    const auto state = account_service::wait_for_code(*sign_in, session.waits.sign_in_code, session.waits.poll);
    // Stored whatever the wait brought, before any return. The link and code are then still
    // readable through account_list, and a sign-in that gave no code in time can be followed there
    // too.
    session.sign_in = sign_in;
    if (const auto* waiting = std::get_if<account::Waiting>(&state))
        return {false, "Ask the player to open " + waiting->code.verification_uri + " and enter the code " +
                           waiting->code.user_code + ". Then check accounts."};
    if (const auto* failed = std::get_if<account::Failed>(&state)) return {true, failed->text};
    return {true, "Microsoft did not answer. Try again."};
}

}  // namespace mcp
