/*
 * Answers JSON-RPC messages one line at a time. serve reads a line, passes it to handle_line and
 * writes the answer, if there is one, before it reads the next, so answers leave in the order of
 * their requests. handle_line answers discovery, initialization and ping itself and gives the tool
 * methods to the handler. Nothing is remembered between lines: a request names its protocol
 * version in its own _meta, and that alone decides which rules apply to it.
 */
#include "torvane-mcp/torvane-mcp.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/streams.hpp"

namespace torvane_mcp {
namespace {

constexpr std::string_view version_key = "io.modelcontextprotocol/protocolVersion";
constexpr std::string_view capabilities_key = "io.modelcontextprotocol/clientCapabilities";
constexpr std::string_view server_info_key = "io.modelcontextprotocol/serverInfo";

json::Value supported_versions() { return json::Array{json::Value(newest_version), json::Value(initialize_version)}; }

json::Value server_info_object(const ServerInfo& info) {
    return json::Object{{"name", info.name}, {"version", info.version}};
}

json::Value capabilities() { return json::Object{{"tools", json::Object{}}}; }

// Offers the same version whatever the client asked for; the request's params are not consulted.
json::Value initialize_result(const ServerInfo& info) {
    return json::Object{{"protocolVersion", json::Value(initialize_version)},
                        {"capabilities", capabilities()},
                        {"serverInfo", server_info_object(info)},
                        {"instructions", info.instructions}};
}

json::Value discover_result(const ServerInfo& info) {
    return json::Object{{"resultType", "complete"},
                        {"supportedVersions", supported_versions()},
                        {"capabilities", capabilities()},
                        {"_meta", json::Object{{std::string(server_info_key), server_info_object(info)}}},
                        {"instructions", info.instructions},
                        {"ttlMs", 3600000},
                        {"cacheScope", "public"}};
}

json::Value success(json::Value id, json::Value result) {
    return json::Object{{"jsonrpc", "2.0"}, {"id", std::move(id)}, {"result", std::move(result)}};
}

json::Value error_response(json::Value id, McpError error) {
    json::Object body{{"code", error.code}, {"message", std::move(error.message)}};
    // Without data the member is left out, not written as null.
    if (error.data) body.emplace_back("data", std::move(*error.data));
    return json::Object{{"jsonrpc", "2.0"}, {"id", std::move(id)}, {"error", std::move(body)}};
}

// The newest version's envelope; older answers go out as the handler made them.
void complete_result(json::Value& result, std::string_view method, const ServerInfo& info) {
    if (!result.is_object()) return;
    result.set("resultType", "complete");
    if (method == "tools/list") {
        result.set("ttlMs", 30000);
        result.set("cacheScope", "public");
    }
    // A _meta object from the handler keeps its members and gains the server info. It is looked up
    // again afterwards because it may just have been added; a _meta of another type stays as it
    // is.
    if (!result.find("_meta")) result.set("_meta", json::Object{});
    if (auto* meta = result.find("_meta"); meta->is_object()) meta->set(std::string(server_info_key), server_info_object(info));
}

}  // namespace

std::optional<json::Value> handle_line(const ServerInfo& info, const McpHandler& handler, std::string_view line) {
    if (base::unicode::trim(line).empty()) return std::nullopt;
    // Read as bytes: a string that is not UTF-8 is a fault of the message, answered like any other.
    auto parsed = json::parse_bytes(line);
    // The id of an unreadable message cannot be known, so the answer carries null.
    if (!parsed) return error_response(nullptr, {-32700, parsed.error().text(), std::nullopt});
    const json::Value* id = parsed->find("id");
    // A message without an id is a notification: it gets no answer, and the handler never sees it.
    if (!id) return std::nullopt;
    if (id->is_null()) return error_response(nullptr, {-32600, "A request's id is a string or an integer, not null", std::nullopt});

    const json::Value* method_member = parsed->find("method");
    // A missing or non-string method becomes an empty name, which ends in "Method not found"
    // unless a version check refuses the request first.
    const std::string method = method_member && method_member->is_string() ? *method_member->as_string() : std::string();
    const json::Value* params_member = parsed->find("params");
    const json::Value params = params_member ? *params_member : json::Value(json::Object{});

    // Both come before the version check, so a client that names an unsupported version can still
    // learn which ones are supported.
    if (method == "server/discover") return success(*id, discover_result(info));
    if (method == "initialize") return success(*id, initialize_result(info));

    const json::Value* meta = params.find("_meta");
    // A _meta that is not an object counts as absent, so the request has no version.
    if (meta && !meta->is_object()) meta = nullptr;
    std::optional<std::string> version;
    if (meta)
        if (const auto* asked = meta->find(version_key); asked && asked->is_string()) version = *asked->as_string();
    if (version && *version != newest_version && *version != initialize_version)
        return error_response(*id, McpError{-32022, "Unsupported protocol version", std::nullopt}.with_data(
                                       json::Object{{"supported", supported_versions()}, {"requested", *version}}));
    // An empty optional equals no version, so a request that names none follows the older rules.
    // When this is true, meta cannot be null, which the next condition relies on.
    const bool newest = version == newest_version;
    if (newest && !meta->find(capabilities_key))
        return error_response(*id, {-32602, "_meta.io.modelcontextprotocol/clientCapabilities is required", std::nullopt});

    json::Value result;
    // Under the newest version ping falls through to "Method not found".
    if (method == "ping" && !newest) {
        result = json::Object{};
    } else if (method == "tools/list" || method == "tools/call") {
        auto answered = handler(method, params);
        if (!answered) {
            // Just the handler's code and message reach the client; its data is dropped.
            answered.error().data.reset();
            return error_response(*id, std::move(answered.error()));
        }
        result = std::move(*answered);
    } else {
        return error_response(*id, {-32601, "Method not found: " + method, std::nullopt});
    }
    if (newest) complete_result(result, method, info);
    return success(*id, std::move(result));
}

json::Value overlong_line_error() {
    // The shift turns bytes into MiB: 64 * 1024 * 1024 >> 20 is 64.
    return error_response(nullptr, {-32600, fmt::format("The message is longer than {} MiB", max_line_bytes >> 20),
                                    std::nullopt});
}

std::string answer_line(const json::Value& answer) {
    json::Writer writer;
    writer.value(answer);
    std::string line = writer.take();
    line.push_back('\n');
    return line;
}

base::Result<void> serve(const ServerInfo& info, const McpHandler& handler, int input_fd, int output_fd) {
    platform::LineReader reader(input_fd, max_line_bytes);
    while (auto line = reader.next()) {
        // Tested before the line is used: a refused line is answered without being parsed, and the
        // loop goes on to the next one.
        if (reader.refused()) {
            TORVANE_TRY(platform::write_all(output_fd, answer_line(overlong_line_error())));
            continue;
        }
        auto answer = handle_line(info, handler, *line);
        if (!answer) continue;
        TORVANE_TRY(platform::write_all(output_fd, answer_line(*answer)));
    }
    return {};
}

}  // namespace torvane_mcp
