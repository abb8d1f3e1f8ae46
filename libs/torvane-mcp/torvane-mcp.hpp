// The Model Context Protocol's message layer: JSON-RPC 2.0, one message per
// line, the protocol versions and their per-request differences. It answers
// the protocol's own methods and hands the two tool methods to the program's
// handler; it knows no tools.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/expected.hpp"
#include "json/value.hpp"

namespace torvane_mcp {

// What the server announces for the whole session.
struct ServerInfo {
    std::string name;
    std::string version;
    std::string instructions;
};

struct McpError {
    std::int64_t code = 0;
    std::string message;
    std::optional<json::Value> data;

    McpError with_data(json::Value value) && {
        data = std::move(value);
        return std::move(*this);
    }
};

using McpResult = base::expected<json::Value, McpError>;

// Called with "tools/list" or "tools/call" and the request's params (an empty
// object when it had none), only for requests with an id that passed the
// version checks.
using McpHandler = std::function<McpResult(std::string_view method, const json::Value& params)>;

inline constexpr std::string_view newest_version = "2026-07-28";
inline constexpr std::string_view initialize_version = "2025-06-18";

// The longest message line a session takes (and the relay to the game's tool
// takes from it); a longer one is answered with an error and dropped as it comes.
inline constexpr std::size_t max_line_bytes = 64ull * 1024 * 1024;
// The error that answers a line over the limit: "The message is longer than 64 MiB".
json::Value overlong_line_error();

// The answer to one line, or none (blank lines, messages without an id).
std::optional<json::Value> handle_line(const ServerInfo& info, const McpHandler& handler, std::string_view line);

// Compact JSON and a line feed.
std::string answer_line(const json::Value& answer);

// Runs the session until the input ends or a read fails (both a normal end);
// a line over `max_line_bytes`, or one that is not UTF-8, is answered with an
// error and the session goes on. An answer that cannot be written ends it with that
// error's text.
base::Result<void> serve(const ServerInfo& info, const McpHandler& handler, int input_fd, int output_fd);

}  // namespace torvane_mcp
