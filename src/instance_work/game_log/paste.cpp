// The paste service: one upload and one delete, on a plain agent of their
// own (no proxy setting, user agent or time-outs of the launcher's).
#include <fmt/format.h>

#include "game_log/game_log.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/environment.hpp"

namespace game_log {
namespace {

// Turns an HTTP status of 400 or above into an error, so callers check one result for both a
// failed connection and a refusal: 404 comes back as "HTTP status 404". A lower status is handed
// back with its body still to be read.
base::Result<http_agent::Response> send(http_agent::Request request) {
    const http_agent::Agent agent{http_agent::AgentConfig{}};
    TORVANE_TRY_ASSIGN(auto response, agent.send(request));
    if (response.status() >= 400) return base::fail(fmt::format("HTTP status {}", response.status()));
    return response;
}

// Null means either that the member is missing or that it isn't a string; callers treat both
// alike. The result is a pointer and not a copy, so the answer has to stay alive while it is used.
const json::String* string_member(const json::Value& answer, std::string_view name) {
    const auto* value = answer.find(name);
    return value ? value->as_string() : nullptr;
}

}  // namespace

// The variable wins only when it holds something; set but empty, it falls back to the built-in
// address. Callers append "/log" directly, so a value ending in a slash would give "//log".
std::string paste_base_url() {
    auto value = platform::env::text("TORVANE_LAUNCHER_PASTE_URL");
    if (value && !value->empty()) return *value;
    return TORVANE_PASTE_BASE_URL;
}

std::string_view paste_service_name() { return TORVANE_PASTE_SERVICE_NAME; }

// Cuts the text to its tail but masks nothing, so the caller has to scrub it first, as
// share_instance_log does.
base::Result<SharedLog> upload_game_log(std::string_view text) {
    json::Writer body;
    body.begin_object();
    body.key("content");
    body.string(log_tail_for_upload(text));
    body.key("source");
    body.string("Torvane launcher");
    body.end_object();
    http_agent::Request request;
    request.method = "POST";
    request.url = paste_base_url() + "/log";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body.take();
    const auto service = paste_service_name();
    auto response = send(std::move(request));
    if (!response) return base::fail(fmt::format("{} didn't take the log: {}", service, response.error().message()));
    auto bytes = response->read_all(http_agent::body_limit::small);
    if (!bytes) return base::fail(fmt::format("{} answered something unexpected: {}", service, bytes.error().message()));
    auto answer = json::parse_bytes(*bytes);
    if (!answer) return base::fail(fmt::format("{} answered something unexpected: {}", service, answer.error().text()));
    // Accepted needs three things: the member exists, it is a boolean, and it is true. A string
    // "true" doesn't count.
    const auto* success = answer->find("success");
    const bool accepted = success && success->as_bool() && *success->as_bool();
    const auto* url = string_member(*answer, "url");
    const auto* id = string_member(*answer, "id");
    const auto* token = string_member(*answer, "token");
    // The id and token are required along with the URL because delete_shared_log can't work
    // without them.
    if (accepted && url && id && token) return SharedLog{*url, *id, *token};
    const auto* error = string_member(*answer, "error");
    return base::fail(fmt::format("{} didn't take the log: {}", service, error ? error->view() : "no reason given"));
}

// Only the id and the token are used, so unshare_log can pass a SharedLog whose first field is
// empty. The response body isn't read: a status below 400 is enough.
base::Result<void> delete_shared_log(const SharedLog& shared) {
    http_agent::Request request;
    request.method = "DELETE";
    request.url = paste_base_url() + "/log/" + shared.id;
    request.bearer_token = shared.token;
    if (auto response = send(std::move(request)); !response)
        return base::fail(fmt::format("{} didn't delete it: {}", paste_service_name(), response.error().message()));
    return {};
}

}  // namespace game_log
