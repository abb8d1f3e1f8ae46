#pragma once
// The built-in tools, each given the session and the call's arguments.

#include "mcp/mcp.hpp"
#include "run_context/child_command.hpp"

namespace mcp {

// Kind: the client, else the dedicated server.
base::Result<mcp::ManagedProcess> start_managed(const McpSession& session, bool client,
                                                        run_context::ChildCommand command);

Outcome play_tool(McpSession& session, const json::Value& arguments);
Outcome server_tool(McpSession& session, const json::Value& arguments);
Outcome server_command_tool(McpSession& session, const json::Value& arguments);
Outcome server_log_tool(McpSession& session, const json::Value& arguments);
Outcome server_stop_tool(McpSession& session);
Outcome account_list_tool(McpSession& session);
Outcome account_sign_in_tool(McpSession& session);

}  // namespace mcp
