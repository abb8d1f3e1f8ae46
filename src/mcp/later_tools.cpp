/*
 * Answers three tools with an Outcome whose text names the tool as unavailable; session and
 * arguments are ignored, so nothing is changed.
 */
#include "mcp/tools.hpp"

namespace mcp {
namespace {

Outcome not_built(std::string_view tool) { return {true, "`" + std::string(tool) + "` is not available in this build yet"}; }

}  // namespace

Outcome play_tool(McpSession&, const json::Value&) { return not_built("play"); }
Outcome account_list_tool(McpSession&) { return not_built("account_list"); }
Outcome account_sign_in_tool(McpSession&) { return not_built("account_sign_in"); }

}  // namespace mcp
