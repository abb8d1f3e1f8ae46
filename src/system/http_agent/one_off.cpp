#include "http_agent/one_off.hpp"

#include <algorithm>
#include <array>

namespace http_agent {

std::optional<std::string> fetch_url_bytes(Session& session, std::string_view url, bool& unreachable,
                                           std::chrono::milliseconds time_limit) {
    unreachable = true;
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    AgentConfig config = launcher_agent_config();
    config.connect_timeout = time_limit;
    // The agent's read limit is a stall limit; the deadline below bounds the whole body.
    config.read_timeout = std::chrono::duration_cast<std::chrono::seconds>(time_limit);
    if (config.read_timeout.count() == 0) config.read_timeout = std::chrono::seconds(1);
    const Agent agent(agent_builder_with_proxy(session, config, url));
    auto response = agent.get(url);
    if (!response || response->status() >= 400) return std::nullopt;
    std::string body;
    std::array<char, 64 * 1024> buffer{};
    while (body.size() < fetch_body_limit) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        const auto room = std::min(buffer.size(), fetch_body_limit - body.size());
        auto n = response->read(std::span<char>(buffer.data(), room));
        if (!n) return std::nullopt;
        if (*n == 0) break;
        body.append(buffer.data(), *n);
    }
    unreachable = false;
    return body;
}

}  // namespace http_agent
