/*
 * Builds and sends the web requests of the sign-in and turns the replies into tokens or errors a
 * user can read. A request starts in sign_in_request, may gain a bearer token, and goes out
 * through send_sign_in_request, which settles the final address before the body is attached. The
 * reply carries the status and the parsed JSON, which read_token_reply judges together. When the
 * tokens are not there, oauth_error picks the text and the error kind.
 */
#include "account/sign_in_web.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"

namespace account {
namespace {

// Loopback only, written as an address: a name such as "127.example" could
// resolve anywhere.
bool loopback_url(std::string_view url) {
    const auto host = http_agent::url_host(url);
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works on bytes, not characters: "é" in UTF-8 becomes "%C3%A9". A space becomes "+", so a real
// plus sign has to be written as "%2B". The unsigned type keeps bytes above 127 from being
// formatted as negative numbers.
void append_encoded(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (unreserved(c)) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else out += fmt::format("%{:02X}", c);
    }
}

}  // namespace

std::string unreachable_text(std::string_view service) {
    return fmt::format("Could not reach {}. Check your internet connection.", service);
}

SignInRequest sign_in_request(http_agent::Session& session, std::string_view method, std::string_view url) {
    http_agent::AgentConfig config;
    config.user_agent = http_agent::backend_user_agent();
    config.total_timeout = sign_in_time_limit;
    config.connect_timeout = sign_in_time_limit;
    // No redirect is followed, so a reply cannot send the form or the token on to another address.
    config.max_redirects = 0;
    SignInRequest request{{}, http_agent::agent_builder_with_proxy(session, std::move(config), url)};
    request.request.method = std::string(method);
    request.request.url = std::string(url);
    return request;
}

SignInRequest with_bearer_token(SignInRequest request, std::string_view token) {
    request.request.bearer_token = std::string(token);
    return request;
}

std::string url_encode_form(const FormBody& form) {
    std::string out;
    for (const auto& [name, value] : form.fields) {
        // A field with an empty name still adds its "=", so testing for an empty string finds just
        // the first field. The fields ("scope", "a b") and ("x", "1&2") give "scope=a+b&x=1%262".
        if (!out.empty()) out += '&';
        append_encoded(out, name);
        out += '=';
        append_encoded(out, value);
    }
    return out;
}

base::Result<SignInReply> send_sign_in_request(const SignInRequest& sign_in, const SignInBody& body,
                                                   std::string_view service) {
    // Works on a copy, so the caller's request keeps its original address and can be sent again.
    auto request = sign_in.request;
    auto target = http_agent::rewrite_url(request.url);
    if (!target) return base::fail(target.error());
    // An address that the rewrite leaves alone passes; a changed one must point to this machine.
    // Otherwise nothing is sent, and the caller gets the same text as for a failed connection.
    if (*target != request.url && !loopback_url(*target)) return base::fail(unreachable_text(service));
    // Sent to the address just checked, so a change of the overrides file
    // meanwhile cannot send the tokens elsewhere; a bearer token goes along
    // since its request stays on its own host or on this machine.
    request.url = std::move(*target);
    request.url_is_final = true;
    // A body that is neither a form nor JSON adds no headers and no content.
    if (const auto* form = std::get_if<FormBody>(&body)) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = url_encode_form(*form);
    } else if (const auto* value = std::get_if<json::Value>(&body)) {
        request.headers.emplace_back("Accept", "application/json");
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = json::to_string(*value);
    }
    const http_agent::Agent agent(sign_in.config);
    auto response = agent.send(request);
    if (!response) return base::fail(unreachable_text(service));
    // A body that cannot be read or parsed is not a failure: the reply then keeps a default JSON
    // value, and the status still reaches the caller.
    SignInReply reply{static_cast<std::uint16_t>(response->status()), json::Value()};
    if (auto text = response->read_all(sign_in_body_limit))
        if (auto parsed = json::parse_bytes(*text)) reply.body = std::move(*parsed);
    return reply;
}

base::Error oauth_error(const json::Value& body) {
    const auto* found = body.find("error");
    const auto* error = found ? found->as_string() : nullptr;
    // Covers both a missing "error" member and one that is not a string.
    if (!error) return base::Error("Microsoft sign-in failed.");
    struct Row {
        std::string_view error, text;
        base::ErrorKind kind = base::ErrorKind::Other;
    };
    static constexpr Row rows[] = {
        {"expired_token", "The sign-in code expired. Start again."},
        // The refresh token is spent or revoked: only a new sign-in mends it.
        {"invalid_grant", "Your Microsoft sign-in expired. Sign in again.", base::ErrorKind::SignInExpired},
        {"invalid_client", "Microsoft refused this launcher's app registration (client ID)."},
        {"unauthorized_client", "Microsoft refused this launcher's app registration (client ID)."},
        {"bad_verification_code", "The sign-in code was not recognised. Start again."},
        {"authorization_declined", "Sign-in was declined in the browser."},
    };
    for (const auto& row : rows)
        if (*error == row.error) return base::Error(row.kind, std::string(row.text));
    // A code without a row is quoted in the text, so that it can still be told from other
    // failures.
    return base::Error(fmt::format("Microsoft sign-in failed ({}).", *error));
}

// Drops the error kind, so a caller that must recognise an expired sign-in needs oauth_error.
std::string oauth_error_text(const json::Value& body) { return oauth_error(body).message(); }

base::Result<MicrosoftTokens> read_token_reply(std::uint16_t status, const json::Value& body) {
    const auto string_member = [&](std::string_view name) -> const json::String* {
        const auto* found = body.find(name);
        return found ? found->as_string() : nullptr;
    };
    const auto* access = string_member("access_token");
    const auto* refresh = string_member("refresh_token");
    // Status 200 alone is not enough: a reply that lacks either token, or has one that is not a
    // string, is treated as an error. The tokens are copied, since the pointers lead into the
    // body.
    if (status == 200 && access && refresh) return MicrosoftTokens{*access, *refresh};
    return base::fail(oauth_error(body));
}

}  // namespace account
