#include "http_agent/one_off.hpp"

#include <algorithm>
#include <array>

namespace http_agent {

std::optional<std::string> fetch_small_body(Session& session, std::string_view url, bool& failed,
                                            std::chrono::milliseconds time_limit) {
    failed = true;
    AgentConfig config = launcher_agent_config();
    // One limit on the whole exchange, head and body: a service that answers
    // late and then stalls must not hold the caller for a second limit.
    config.total_timeout = time_limit;
    const Agent agent(agent_builder_with_proxy(session, config, url));
    auto response = agent.get(url);
    if (!response || response->status() >= 400) return std::nullopt;
    std::string body;
    std::array<char, 64 * 1024> buffer{};
    while (body.size() < fetch_body_limit) {
        const auto room = std::min(buffer.size(), fetch_body_limit - body.size());
        auto n = response->read(std::span<char>(buffer.data(), room));
        if (!n) return std::nullopt;
        if (*n == 0) break;
        body.append(buffer.data(), *n);
    }
    failed = false;
    return body;
}

}  // namespace http_agent
