/*
 * Sends a GET through the session's shared agent and reads an answer's body as checked text. They
 * are separate calls, so a caller can look at the status before reading the body.
 */
#include "content/web.hpp"

#include "base/utf8.hpp"
#include "platform/files.hpp"

namespace content {

base::Result<http_agent::Response> browser_get(http_agent::Session& session, std::string_view url) {
    const auto proxy = http_agent::proxy_for_url(session, url);
    // The view points into `proxy`, which must therefore stay alive during this call.
    auto agent = http_agent::shared_http_agent(session, "browser",
                                               proxy ? std::optional<std::string_view>(*proxy) : std::nullopt);
    return agent.get(url);
}

base::Result<std::string> read_text_body(http_agent::Response& response, std::size_t limit) {
    TORVANE_TRY_ASSIGN(auto body, response.read_all(limit));
    if (!base::is_utf8(body)) return base::fail(std::string(platform::not_utf8_text));
    return body;
}

}  // namespace content
