// The browser's plain GET through the shared agent, so every request of the
// content sources has the launcher's agent, proxy and endpoint overrides.
#pragma once

#include <string_view>

#include "http_agent/http_agent.hpp"

namespace content {

// The answer head, whatever its status; a failure is the HTTP client's text.
base::Result<http_agent::Response> browser_get(http_agent::Session& session, std::string_view url);
// The whole body as UTF-8 text, at most `limit` bytes.
base::Result<std::string> read_text_body(http_agent::Response& response, std::size_t limit);

}  // namespace content
