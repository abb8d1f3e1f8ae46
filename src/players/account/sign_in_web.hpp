// The web requests of signing in: each on a fresh agent of its own, with a
// limit on the whole exchange, and the replies of Microsoft's token endpoint.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "json/value.hpp"

namespace account {

inline constexpr std::chrono::seconds sign_in_time_limit{20};
// Far above any reply these services give; a larger one reads as no JSON.
inline constexpr std::size_t sign_in_body_limit = 1024 * 1024;

// Sent URL-encoded, fields in order.
struct FormBody {
    std::vector<std::pair<std::string, std::string>> fields;
};
struct NoBody {};
using SignInBody = std::variant<NoBody, FormBody, json::Value>;

// One request with the agent settings it is sent with.
struct SignInRequest {
    http_agent::Request request;
    http_agent::AgentConfig config;
};

// Any answer at all, whatever its status; the body is null when it is not JSON.
struct SignInReply {
    std::uint16_t status = 0;
    json::Value body;
};

// The Microsoft tokens of a successful token reply. The access token is used
// once and never stored.
struct MicrosoftTokens {
    std::string access_token;
    std::string refresh_token;
};

// "Could not reach {service}. Check your internet connection."
std::string unreachable_text(std::string_view service);

// The user agent "torvane-launcher/{version}", 20 s for the whole exchange,
// no redirects, and the proxy the session chooses for `url`.
SignInRequest sign_in_request(http_agent::Session& session, std::string_view method, std::string_view url);
SignInRequest with_bearer_token(SignInRequest request, std::string_view token);
// Sends the request with its body. Only an answer that never came is a
// failure (the unreachable text). The request carries tokens, so a rewrite
// of its URL to anything but this machine is refused as unreachable.
base::Result<SignInReply> send_sign_in_request(const SignInRequest& request, const SignInBody& body,
                                                   std::string_view service);

// name=value&... with every byte outside the unreserved set percent-encoded.
std::string url_encode_form(const FormBody& form);

// One sentence for an OAuth error reply, from its "error" member alone.
std::string oauth_error_text(const json::Value& body);
// The same sentence with its kind: `SignInExpired` when the grant is spent.
base::Error oauth_error(const json::Value& body);
// The tokens of a 200 reply that has both, else the reply's error sentence.
base::Result<MicrosoftTokens> read_token_reply(std::uint16_t status, const json::Value& body);

}  // namespace account
