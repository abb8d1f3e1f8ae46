#include "content/web.hpp"

#include "platform/files.hpp"
#include "platform/utf8.hpp"

namespace content {

platform::Result<http_agent::Response> browser_get(http_agent::Session& session, std::string_view url) {
    const auto proxy = http_agent::proxy_for_url(session, url);
    auto agent = http_agent::shared_http_agent(session, "browser",
                                               proxy ? std::optional<std::string_view>(*proxy) : std::nullopt);
    return agent.get(url);
}

platform::Result<std::string> read_text_body(http_agent::Response& response, std::size_t limit) {
    TORVANE_TRY_ASSIGN(auto body, response.read_all(limit));
    if (!platform::is_utf8(body)) return platform::fail(std::string(platform::not_utf8_text));
    return body;
}

}  // namespace content
