#include <utility>

#include "http_agent/http_agent.hpp"
#include "platform/environment.hpp"
#include "telemetry/telemetry.hpp"
#include "build_info/build_info.hpp"

namespace telemetry {
namespace {

// Telemetry goes straight to its service: no proxy, no redirects followed,
// ten seconds for the whole exchange, TLS verified as always.
base::Result<int> exchange(const Exchange& e) {
    http_agent::AgentConfig config;
    config.user_agent = http_agent::launcher_user_agent();
    config.max_redirects = 0;
    config.total_timeout = std::chrono::seconds(10);
    config.connect_timeout = std::chrono::seconds(10);
    const http_agent::Agent agent(std::move(config));
    http_agent::Request request;
    request.method = e.method;
    request.url = e.url;
    request.headers = e.headers;
    if (!e.body.empty() || e.method == "POST") request.body = e.body;
    TORVANE_TRY_ASSIGN(auto response, agent.send(request));
    return response.status();
}

}  // namespace

Context process_context(std::filesystem::path data_root, std::filesystem::path launcher_home) {
    Context context;
    context.data_root = std::move(data_root);
    context.launcher_home = std::move(launcher_home);
    // Read at every call: the endpoint may be turned off while the program runs.
    context.endpoint_variable = [] { return platform::env::text_if_set("TORVANE_TELEMETRY_URL"); };
    context.send = exchange;
    context.version = std::string(build_info::version);
    return context;
}

}  // namespace telemetry
