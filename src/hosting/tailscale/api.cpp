// Tailscale's web API: one request on an agent of its own, its answers and
// failures as one value or one sentence, and the access-control calls.
#include <fmt/format.h>

#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/environment.hpp"
#include "tailscale/tailscale.hpp"

namespace tailscale {
namespace {

// An upper bound on how much of an answer is read into memory: 16 MiB.
constexpr std::size_t body_limit = 16 * 1024 * 1024;

// The token goes only over TLS, or to a test service on this computer.
bool safe_base(std::string_view url) {
    if (url.starts_with("https://")) return true;
    if (!url.starts_with("http://")) return false;
    // The host is compared whole and not by its beginning, so a name that merely starts with
    // "localhost" is refused.
    const std::string_view host = http_agent::url_host(url);
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// None for a body that is not JSON or whose message is missing, not text or empty; refusal then
// falls back to wording without it.
std::optional<std::string> message_of(std::string_view body) {
    auto value = json::parse_bytes(body);
    if (!value) return std::nullopt;
    const auto* message = value->find("message");
    if (!message || !message->as_string() || message->as_string()->empty()) return std::nullopt;
    return *message->as_string();
}

std::string refusal(int status, std::string_view body) {
    switch (status) {
    case 401:
        return "Tailscale didn't accept the access token: it may have expired. Make a new one and paste it again.";
    // Answers a write whose If-Match no longer fits: someone changed the policy after it was read.
    case 412:
        return "The access controls changed meanwhile: look again before changing them.";
    case 403: {
        auto message = message_of(body);
        return fmt::format("This access token may not do that{}. Make one as an admin of your tailnet.",
                           message ? fmt::format(" ({})", *message) : std::string());
    }
    default:
        if (auto message = message_of(body)) return fmt::format("Tailscale says: {}", *message);
        return fmt::format("Tailscale answered {}.", status);
    }
}

}  // namespace

// The token is trimmed because a line feed pasted along with it would end up inside the
// Authorization header. The session is kept as a plain pointer, may be null, and must outlive this
// object.
Api::Api(std::string_view token, http_agent::Session* session)
    : token_(base::unicode::trim(token)), session_(session) {
    auto chosen = platform::env::text_if_set("TORVANE_TAILSCALE_API");
    // Trailing slashes are removed below, as request appends "/api/v2" and a slash left here would
    // be doubled.
    base_ = chosen ? *chosen : std::string(public_api);
    while (base_.ends_with('/')) base_.pop_back();
}

base::Result<ApiAnswer> Api::request(std::string_view method, std::string_view path,
                                         const std::optional<json::Value>& body,
                                         const std::optional<std::string>& if_match) const {
    const std::string url = fmt::format("{}/api/v2{}", base_, path);
    // Checked before the agent and the request are built, so a refused base address never gets to
    // see the token.
    if (!safe_base(url))
        return base::fail(fmt::format("Tailscale's API didn't answer: {} is neither https nor this computer", base_));
    http_agent::AgentConfig config;
    config.total_timeout = api_time_limit;
    // Redirects are not followed, so the token is not carried on to a host that the check above
    // has not seen.
    config.max_redirects = 0;
    // A session supplies the proxy settings; without one the agent runs on the limits set here
    // alone.
    if (session_) config = http_agent::agent_builder_with_proxy(*session_, config, url);
    http_agent::Agent agent(config);
    http_agent::Request request;
    request.method = std::string(method);
    request.url = url;
    request.url_is_final = true;
    request.headers = {{"Authorization", fmt::format("Bearer {}", token_)}, {"Accept", "application/json"}};
    // Makes the write conditional: the server takes it only while the policy still has this ETag,
    // and otherwise answers 412.
    if (if_match) request.headers.emplace_back("If-Match", *if_match);
    if (body) {
        json::Writer w;
        w.value(*body);
        request.body = w.take();
        request.headers.emplace_back("Content-Type", "application/json");
    } else if (method == "POST") {
        // No body, but a length of 0: servers refuse a POST without one.
        request.body = std::string();
    }
    auto response = agent.send(request);
    if (!response) return base::fail(fmt::format("Tailscale's API didn't answer: {}", response.error().message()));
    auto text = response->read_all(body_limit);
    // The status is looked at before a failed read, so a refusal whose body could not be read
    // still gets the sentence for its status.
    if (response->status() >= 400) return base::fail(refusal(response->status(), text.value_or("")));
    if (!text) return base::fail(text.error());
    ApiAnswer answer;
    if (auto etag = response->header("ETag")) answer.etag = std::string(*etag);
    // An empty or blank body is a valid answer; body then keeps its default value and only the
    // ETag may be set.
    if (!base::unicode::trim(*text).empty()) {
        auto value = json::parse_bytes(*text);
        if (!value) return base::fail(value.error().text());
        answer.body = std::move(*value);
    }
    return answer;
}

// The "-" in the path stands for the tailnet the token belongs to. The answer's ETag is what a
// later write should hand back.
base::Result<ApiAnswer> read_access_controls(const Api& api) {
    return api.request("GET", "/tailnet/-/acl", std::nullopt);
}

base::Result<void> validate_access_controls(const Api& api, const json::Value& policy) {
    TORVANE_TRY_ASSIGN(auto answer, api.request("POST", "/tailnet/-/acl/validate", policy));
    // A policy can be turned down with a success status and the reason in "message", so the body
    // has to be read even when the request succeeded.
    if (const auto* message = answer.body.find("message"); message && message->as_string() && !message->as_string()->empty())
        return base::fail(fmt::format("Tailscale wouldn't take the change: {}", *message->as_string()));
    return {};
}

// Without an ETag no If-Match is sent, and the policy replaces whatever is there at that moment.
base::Result<void> write_access_controls(const Api& api, const json::Value& policy,
                                             const std::optional<std::string>& etag) {
    TORVANE_TRY(api.request("POST", "/tailnet/-/acl", policy, etag));
    return {};
}

// Validation comes first, so a policy that fails it is never written. The ETag should come from
// the read the policy was derived from, or changes made in between go unnoticed. The success text
// is returned only after both calls went through.
base::Result<std::string> change_access_controls(const Api& api, const json::Value& policy,
                                                     const std::optional<std::string>& etag,
                                                     std::string_view success) {
    TORVANE_TRY(validate_access_controls(api, policy));
    TORVANE_TRY(write_access_controls(api, policy, etag));
    return std::string(success);
}

}  // namespace tailscale
