/*
 * Takes the panel's address and token from the server folder, sends requests with them and turns
 * the JSON answers into plain structs. Every request goes through panel_request, which checks the
 * address before the token leaves and limits the time and the size of the answer. The status and
 * log calls drop the reason for a failure and return nothing, while the command and login calls
 * pass it on. No connection or state is kept between calls; the caller hands the endpoint in each
 * time.
 */
#include "servers/panel.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "json/collect.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"

namespace servers {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t panel_body_limit = 16 * 1024 * 1024;

// Refuses an empty text, signs and spaces, some of which std::stoi would accept; the length cap
// also keeps the number small enough for it.
bool all_digits(std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool loopback_ipv4(std::string_view host) {
    int parts = 0;
    while (true) {
        const auto dot = host.find('.');
        const auto part = host.substr(0, dot);
        if (!all_digits(part, 3) || std::stoi(std::string(part)) > 255) return false;
        if (parts == 0 && part != "127") return false;
        ++parts;
        // Must leave before the prefix is removed: npos + 1 wraps to 0, so the last part would be
        // read again without end.
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return parts == 4;
}

// The panel listens on this computer. The address goes into the URL as it
// is, so it must be nothing but a loopback host and a port: a user part
// ("127.0.0.1@elsewhere"), a path or a name that merely begins with "127."
// would carry the token to another machine.
bool on_this_computer(std::string_view address) {
    std::string_view host = address, port;
    // An IPv6 host has colons of its own, so brackets mark where it ends: "[::1]:8080" gives host
    // "::1" and port "8080". Only that short spelling is accepted.
    if (address.starts_with('[')) {
        const auto close = address.find(']');
        if (close == std::string_view::npos) return false;
        host = address.substr(1, close - 1);
        const auto rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return false;
            port = rest.substr(1);
            if (!all_digits(port, 5)) return false;
        }
        return host == "::1";
    }
    // The port is optional, but a colon must be followed by one: "localhost" passes and
    // "localhost:" doesn't. An unbracketed "::1" splits into ":" and "1" and is refused.
    if (const auto colon = address.rfind(':'); colon != std::string_view::npos) {
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        if (!all_digits(port, 5)) return false;
    }
    return host == "localhost" || loopback_ipv4(host);
}

// The result points into `value`, so it must not outlive it.
const json::Value* at(const json::Value& value, std::initializer_list<std::string_view> path) {
    const json::Value* here = &value;
    for (auto key : path) {
        here = here->find(key);
        if (!here) return nullptr;
    }
    return here;
}

std::optional<std::uint64_t> unsigned_at(const json::Value& v, std::initializer_list<std::string_view> path) {
    const auto* found = at(v, path);
    if (found && found->as_u64()) return *found->as_u64();
    return std::nullopt;
}

std::optional<double> number_at(const json::Value& v, std::initializer_list<std::string_view> path) {
    const auto* found = at(v, path);
    if (!found) return std::nullopt;
    if (auto* f = found->as_f64()) return *f;
    if (auto* u = found->as_u64()) return static_cast<double>(*u);
    if (auto* i = found->as_i64()) return static_cast<double>(*i);
    return std::nullopt;
}

std::vector<std::string> texts_of(const json::Value* list) {
    return json::collect_json_strings_opt(list);
}

}  // namespace

// Only reads the two texts; whether the address is local is checked by panel_request before
// anything is sent.
std::optional<PanelEndpoint> read_panel_endpoint(const fs::path& folder) {
    auto bytes = platform::read_bytes(folder / ".torvane" / "api.json");
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    auto address = json::text_at(*value, {"address"});
    auto token = json::text_at(*value, {"token"});
    if (!address || !token) return std::nullopt;
    return PanelEndpoint{*address, *token};
}

// A status below 400 must come with a JSON body, or the call fails even though the server accepted
// it. From 400 on the call always fails, with the body's "error" text when there is one.
base::Result<json::Value> panel_request(const PanelEndpoint& endpoint, std::string_view method,
                                            std::string_view path, const std::optional<json::Value>& body,
                                            std::chrono::milliseconds limit) {
    if (!on_this_computer(endpoint.address))
        return base::fail(fmt::format("The panel address {} is not on this computer.", endpoint.address));
    http_agent::AgentConfig config;
    config.total_timeout = limit;
    config.connect_timeout = limit;
    // The check above covers this address alone; a redirect could lead to one it never saw.
    config.max_redirects = 0;
    http_agent::Agent agent(config);
    http_agent::Request request;
    request.method = std::string(method);
    // The path follows the port directly, so it must begin with a slash.
    request.url = fmt::format("http://{}{}", endpoint.address, path);
    request.bearer_token = endpoint.token;
    request.url_is_final = true;
    if (body) {
        json::Writer w;
        w.value(*body);
        request.body = w.take();
        request.headers.emplace_back("Content-Type", "application/json");
    } else if (method == "POST") {
        // No body, but a length of 0: servers refuse a POST without one.
        request.body = std::string();
    }
    TORVANE_TRY_ASSIGN(auto response, agent.send(request));
    TORVANE_TRY_ASSIGN(auto bytes, response.read_all(panel_body_limit));
    if (response.status() < 400) {
        auto value = json::parse_bytes(bytes);
        if (!value) return base::fail(fmt::format("Failed to read JSON: {}", value.error().text()));
        return std::move(*value);
    }
    auto value = json::parse_bytes(bytes);
    if (value)
        if (auto error = json::text_at(*value, {"error"})) return base::fail(*error);
    return base::fail("the server refused");
}

std::vector<PanelPlayer> panel_players(const json::Value& players) {
    std::vector<PanelPlayer> out;
    if (!players.as_array()) return out;
    for (const auto& p : *players.as_array())
        out.push_back({json::text_at(p, {"name"}).value_or(""), json::text_at(p, {"uuid"}).value_or(""), unsigned_at(p, {"ping"})});
    return out;
}

// Each member is read by itself, so a missing or mistyped one leaves its default and doesn't spoil
// the rest. An answer that is no object reads as a stopped server.
ServerStatus parse_server_status(const json::Value& v) {
    ServerStatus status;
    if (!v.as_object()) return status;
    status.phase = json::text_at(v, {"phase"}).value_or("stopped");
    status.engine_uptime_seconds = unsigned_at(v, {"engine_uptime_seconds"});
    status.crashes = unsigned_at(v, {"crashes"}).value_or(0);
    status.last_crash = json::text_at(v, {"last_crash"});
    status.tps = number_at(v, {"sample", "game", "tps"});
    status.mspt = number_at(v, {"sample", "game", "mspt", "average"});
    if (const auto* players = at(v, {"sample", "game", "players"})) status.players = panel_players(*players);
    status.max_players = unsigned_at(v, {"sample", "game", "max_players"});
    status.rss_bytes = unsigned_at(v, {"sample", "rss_bytes"});
    status.cpu_percent = number_at(v, {"sample", "cpu_percent"});
    const auto* paused = at(v, {"sample", "game", "paused"});
    status.paused = paused && paused->as_bool() && *paused->as_bool();
    status.installed = json::text_at(v, {"update", "installed"});
    status.available = json::text_at(v, {"update", "available"});
    status.busy = json::text_at(v, {"update", "busy"});
    if (auto last = json::text_at(v, {"update", "last"})) {
        // A `last` without a boolean `ok` counts as having gone well: {"last": "done"} gives
        // {"done", true}.
        const auto* ok = at(v, {"update", "ok"});
        status.last = std::pair{*last, ok && ok->as_bool() ? *ok->as_bool() : true};
    }
    return status;
}

std::optional<ServerStatus> panel_status(const PanelEndpoint& endpoint) {
    auto value = panel_request(endpoint, "GET", "/api/v1/status", std::nullopt);
    if (!value) return std::nullopt;
    return parse_server_status(*value);
}

// A missing endpoint file, a refusal, a timeout and an answer that isn't JSON all read as stopped,
// so the caller sees no error.
ServerStatus query_server_status(const fs::path& folder) {
    auto endpoint = read_panel_endpoint(folder);
    if (!endpoint) return ServerStatus::stopped();
    return panel_status(*endpoint).value_or(ServerStatus::stopped());
}

std::optional<PanelLogs> read_panel_logs(const PanelEndpoint& endpoint, std::uint64_t since) {
    auto value = panel_request(endpoint, "GET", fmt::format("/api/v1/logs?since={}", since), std::nullopt);
    if (!value) return std::nullopt;
    const auto* lines = value->find("lines");
    if (!lines || !lines->as_array()) return std::nullopt;
    // Without a `next` the position stays at `since`: after a call with 40 the caller asks from 40
    // again instead of starting over at 0.
    return PanelLogs{texts_of(lines), unsigned_at(*value, {"next"}).value_or(since)};
}

base::Result<std::vector<std::string>> panel_send_command(const PanelEndpoint& endpoint, std::string_view line) {
    json::Value body;
    body.set("line", json::Value(line));
    TORVANE_TRY_ASSIGN(auto value, panel_request(endpoint, "POST", "/api/v1/command", body));
    return texts_of(value.find("output"));
}

base::Result<std::string> panel_login_link(const PanelEndpoint& endpoint) {
    TORVANE_TRY_ASSIGN(auto value, panel_request(endpoint, "POST", "/api/v1/panel/login", std::nullopt));
    auto url = json::text_at(value, {"url"});
    if (!url) return base::fail("the panel gave no link");
    // The link is opened in a browser: nothing but a web link may reach it.
    if (!url->starts_with("http://") && !url->starts_with("https://")) return base::fail("the panel gave no link");
    return *url;
}

void panel_stop(const PanelEndpoint& endpoint, std::chrono::milliseconds limit) {
    (void)panel_request(endpoint, "POST", "/api/v1/stop", std::nullopt, limit);
}

}  // namespace servers
