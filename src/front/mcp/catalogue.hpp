#pragma once
// The seven tools the launcher runs itself, as tools/list shows them.

#include "json/value.hpp"

namespace mcp {

json::Value builtin_tool_catalogue();

}  // namespace mcp
