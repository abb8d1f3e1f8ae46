/*
 * Turns a Microsoft sign-in into a Minecraft token and profile by a chain of web requests, each
 * needing the token from the one before: Xbox Live, then XSTS, then the Minecraft services, then
 * the profile. `complete_sign_in` runs the chain for a new sign-in, and `renew_tokens` runs it
 * from a stored refresh token, or only its last step while the Minecraft token is fresh. Nothing
 * is stored here: the secrets go back to the caller, who must keep them even after a failed
 * renewal.
 */
#include "account/minecraft_login.hpp"

#include "account/commands.hpp"

#include <fmt/format.h>

namespace account {
namespace {

std::string lower_ascii(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The callback may be empty, as it is for the renewals before a game start.
void report(const PhaseReport& progress, SignInPhase phase) {
    if (progress) progress(phase);
}

base::Result<SignInReply> post_json(const SignInServices& services, const std::string& url, json::Value body,
                                        std::string_view service) {
    return send_sign_in_request(sign_in_request(services.web, "POST", url), body, service);
}

// In seconds. A reply whose "expires_in" is missing or not an unsigned number counts as 86400, one
// day.
std::uint64_t lifetime_of(const json::Value& reply) {
    const auto* found = reply.find("expires_in");
    const auto* seconds = found ? found->as_u64() : nullptr;
    return seconds ? *seconds : 86400;
}

// `lifetime` is set only together with a returned token.
base::Result<std::string> minecraft_services_login(const SignInServices& services, const std::string& identity,
                                                       std::uint64_t& lifetime) {
    const std::string service = "the Minecraft services";
    // A failed request, another status, or a 200 without a token all lead on to the second login.
    // This first error is dropped, so the messages below describe the second attempt only.
    auto first = post_json(services, services.endpoints.services + "/launcher/login",
                           json::Object{{"xtoken", identity}, {"platform", "PC_LAUNCHER"}}, service);
    if (first && first->status == 200)
        if (const auto* token = json::string_at(first->body, {"access_token"})) {
            lifetime = lifetime_of(first->body);
            return *token;
        }
    // The older login, once, whatever went wrong with the first.
    auto second = post_json(services, services.endpoints.services + "/authentication/login_with_xbox",
                            json::Object{{"identityToken", identity}}, service);
    if (!second) return base::fail(std::move(second).error());
    if (second->status == 200)
        if (const auto* token = json::string_at(second->body, {"access_token"})) {
            lifetime = lifetime_of(second->body);
            return *token;
        }
    if (second->status == 403)
        return base::fail("The Minecraft services refused this launcher: its app is not approved by Mojang yet.");
    if (second->status == 429) return base::fail("Too many sign-ins in a short time. Wait a minute and try again.");
    return base::fail("The Minecraft services refused the sign-in.");
}

}  // namespace

SignInEndpoints SignInEndpoints::standard() {
    return {std::string(endpoints::microsoft_oauth), std::string(endpoints::xbox_user), std::string(endpoints::xsts),
            std::string(endpoints::minecraft_services)};
}

// A code not listed keeps its number in the text: 5 gives "Xbox Live refused the sign-in (error
// 5).".
std::string xsts_error_text(std::uint64_t code) {
    switch (code) {
        case 2148916233:
            return fmt::format(
                "This Microsoft account has no Xbox profile yet. Sign in once at {} to create one, then try again.",
                xbox_website);
        case 2148916235: return "Xbox Live is not available in your country or region.";
        case 2148916236:
        case 2148916237:
            return fmt::format("This account needs adult verification on {} before it can play.", xbox_website);
        case 2148916238: return "This is a child account: an adult has to add it to a Microsoft family first.";
        default: return fmt::format("Xbox Live refused the sign-in (error {}).", code);
    }
}

// Any step that fails ends the exchange with its own text. On success the result carries the
// token, its expiry and, when Xbox Live named one, the xuid.
base::Result<MinecraftLogin> exchange_for_minecraft_token(const SignInServices& services,
                                                              std::string_view microsoft_token,
                                                              const PhaseReport& progress) {
    report(progress, SignInPhase::Xbox);
    json::Value user_body = json::Object{
        {"Properties", json::Object{{"AuthMethod", "RPS"},
                                    {"SiteName", xbox_site_name},
                                    {"RpsTicket", fmt::format("d={}", microsoft_token)}}},
        {"RelyingParty", xbox_relying_party},
        {"TokenType", "JWT"}};
    TORVANE_TRY_ASSIGN(auto user, post_json(services, services.endpoints.xbox_user, std::move(user_body), "Xbox Live"));
    const auto* user_token = json::string_at(user.body, {"Token"});
    if (user.status != 200 || !user_token) return base::fail(std::string(xbox_refused_text));

    json::Value xsts_body = json::Object{
        {"Properties", json::Object{{"SandboxId", "RETAIL"}, {"UserTokens", json::Array{*user_token}}}},
        {"RelyingParty", minecraft_relying_party},
        {"TokenType", "JWT"}};
    TORVANE_TRY_ASSIGN(auto xsts, post_json(services, services.endpoints.xsts, std::move(xsts_body), "Xbox Live"));
    // Looked at before the status and the token, so that a refusal with a known cause gets its own
    // text instead of the general one.
    if (const auto* code = xsts.body.find("XErr"); code && code->as_u64())
        return base::fail(xsts_error_text(*code->as_u64()));
    const auto* xsts_token = json::string_at(xsts.body, {"Token"});
    // Points into `xsts.body`, at the first entry of DisplayClaims.xui. It stays null when the
    // list is missing or empty, and the check on `uhs` below then refuses the reply.
    const json::Value* claim = nullptr;
    if (const auto* claims = xsts.body.find("DisplayClaims"))
        if (const auto* xui = claims->find("xui"); xui && xui->as_array() && !xui->as_array()->empty())
            claim = &xui->as_array()->front();
    const auto* uhs = claim ? json::string_at(*claim, {"uhs"}) : nullptr;
    if (xsts.status != 200 || !xsts_token || !uhs) return base::fail(std::string(xbox_refused_text));
    // Unlike "uhs", which the next login cannot do without, a missing "xid" is no failure.
    std::optional<std::string> xuid;
    if (const auto* xid = json::string_at(*claim, {"xid"})) xuid = *xid;

    report(progress, SignInPhase::Minecraft);
    // With "123" as uhs and "abc" as token this gives "XBL3.0 x=123;abc".
    const auto identity = fmt::format("XBL3.0 x={};{}", *uhs, *xsts_token);
    std::uint64_t lifetime = 0;
    TORVANE_TRY_ASSIGN(auto token, minecraft_services_login(services, identity, lifetime));
    // The lifetime becomes a point in time, so stored secrets can be checked later: a reply at
    // 1,000,000 with 86400 seconds expires at 1,086,400.
    return MinecraftLogin{std::move(token), std::move(xuid), services.clock.unix_now() + lifetime};
}

// Returns a copy of the first entry whose state is exactly "ACTIVE", or none, also when the list
// is missing or not an array.
std::optional<json::Value> active_profile_entry(const json::Value& profile, std::string_view name) {
    const auto* list = profile.find(name);
    if (!list || !list->as_array()) return std::nullopt;
    for (const auto& entry : *list->as_array())
        if (const auto* state = json::string_at(entry, {"state"}); state && *state == "ACTIVE") return entry;
    return std::nullopt;
}

// Needs an id and a name; skin and cape are optional, and one without a url is left out.
std::optional<Account> account_from_profile(const json::Value& profile) {
    const auto* id = json::string_at(profile, {"id"});
    const auto* name = json::string_at(profile, {"name"});
    if (!id || !name) return std::nullopt;
    Account account;
    // Dashes go and letters become lower case, so "AB12-CD" turns into "ab12cd". `renew_tokens`
    // compares uuids as plain text and relies on this one form.
    for (char c : *id)
        if (c != '-') account.uuid += c;
    account.uuid = lower_ascii(std::move(account.uuid));
    account.name = *name;
    if (auto skin = active_profile_entry(profile, "skins"))
        if (const auto* url = json::string_at(*skin, {"url"})) {
            const auto* variant = json::string_at(*skin, {"variant"});
            // A skin without a variant is recorded as "classic".
            account.skin.emplace(*url, lower_ascii(variant ? variant->str() : "CLASSIC"));
        }
    if (auto cape = active_profile_entry(profile, "capes"))
        if (const auto* url = json::string_at(*cape, {"url"})) account.cape = *url;
    return account;
}

base::Result<ProfileLookup> fetch_minecraft_profile(const SignInServices& services,
                                                        std::string_view minecraft_token) {
    auto request = with_bearer_token(
        sign_in_request(services.web, "GET", services.endpoints.services + "/minecraft/profile"), minecraft_token);
    TORVANE_TRY_ASSIGN(auto reply, send_sign_in_request(request, NoBody{}, "the Minecraft services"));
    // Having no profile is an answer, not an error, so that each caller can decide what it means.
    // For the rest, a body without an id and a name is the failure.
    if (reply.status == 404) return ProfileLookup{NoProfile{}};
    auto account = account_from_profile(reply.body);
    if (!account) return base::fail("Could not read the Minecraft profile.");
    return ProfileLookup{std::move(*account)};
}

// For a new sign-in a missing profile is a failure and no secrets are returned, whereas
// `renew_tokens` reports it as an outcome of its own.
base::Result<CompletedSignIn> complete_sign_in(const SignInServices& services, const MicrosoftTokens& tokens,
                                                   const PhaseReport& progress) {
    TORVANE_TRY_ASSIGN(auto login, exchange_for_minecraft_token(services, tokens.access_token, progress));
    report(progress, SignInPhase::Profile);
    TORVANE_TRY_ASSIGN(auto profile, fetch_minecraft_profile(services, login.minecraft_token));
    auto* account = std::get_if<Account>(&profile);
    if (!account)
        return base::fail(fmt::format(
            "This account has no Minecraft profile yet. Create one at {}, then sign in again.", minecraft_website));
    return CompletedSignIn{std::move(*account),
                           Secrets{tokens.refresh_token, false, std::move(login.minecraft_token), login.expires_at,
                                   std::move(login.xuid)}};
}

// Has three outcomes: a failure text, an account, or neither when the account has no Minecraft
// profile. Each carries the secrets as far as they were changed, and the caller has to store them
// in each case.
Renewal renew_tokens(const SignInServices& services, const std::optional<std::string>& client_id,
                     std::string_view uuid, Secrets secrets, bool force, const PhaseReport& progress) {
    // Captures `secrets` by reference, so a failure returns the changes made up to that point. It
    // also moves them out, so each call must be followed by a return.
    const auto fail = [&](std::string text) { return Renewal{std::move(secrets), std::nullopt, std::move(text)}; };
    if (secrets.sign_in_required) return fail(std::string(sign_in_expired_text));

    // Fresh means more than an hour left: at 1,000,000 a token expiring at 1,003,601 is kept and
    // one expiring at 1,003,600 is renewed. `force` renews in both cases. A fresh token still has
    // its profile read below.
    const bool fresh = !force && secrets.minecraft_expires_at > services.clock.unix_now() + 3600;
    if (!fresh) {
        report(progress, SignInPhase::Microsoft);
        // Starts as the failure for a missing client id, which stands unless there is an id to
        // send the request with.
        base::Result<MicrosoftTokens> granted = base::fail(std::string(no_client_id_text));
        if (client_id) {
            FormBody form{{{"grant_type", "refresh_token"},
                           {"client_id", *client_id},
                           {"refresh_token", secrets.refresh_token},
                           {"scope", std::string(sign_in_scope)}}};
            auto reply = send_sign_in_request(
                sign_in_request(services.web, "POST", services.endpoints.oauth + "/token"), form, "Microsoft");
            if (!reply) granted = base::fail(std::move(reply).error());
            else granted = read_token_reply(reply->status, reply->body);
        }
        if (!granted) {
            // Only an expired sign-in asks the player to sign in again. After a network failure
            // the flag stays false, and the next start can try the same refresh token.
            secrets.sign_in_required = granted.error().kind() == base::ErrorKind::SignInExpired;
            return fail(granted.error().message());
        }
        // A spent refresh token is never kept, whatever happens next.
        secrets.refresh_token = std::move(granted->refresh_token);
        auto login = exchange_for_minecraft_token(services, granted->access_token, progress);
        // The secrets now pair the new refresh token with the old Minecraft token and its old
        // expiry, which can still serve while it lasts.
        if (!login) return fail(login.error().message());
        secrets.minecraft_token = std::move(login->minecraft_token);
        secrets.xuid = std::move(login->xuid);
        secrets.minecraft_expires_at = login->expires_at;
        secrets.sign_in_required = false;
    }

    report(progress, SignInPhase::Profile);
    auto profile = fetch_minecraft_profile(services, secrets.minecraft_token);
    if (!profile) return fail(profile.error().message());
    auto* account = std::get_if<Account>(&*profile);
    if (!account) return Renewal{std::move(secrets), std::nullopt, std::nullopt};
    // The tokens lead to another player's profile than the one this record is for. Marking the
    // secrets makes later renewals fail at the top, without a request, until the player signs in
    // again.
    if (account->uuid != uuid) {
        secrets.sign_in_required = true;
        return fail(std::string(other_profile_text));
    }
    return Renewal{std::move(secrets), std::move(*account), std::nullopt};
}

}  // namespace account
