#include <utility>

#include "http_agent/http_agent.hpp"
#include "platform/environment.hpp"
#include <fmt/format.h>

#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/probes.hpp"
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

// The live count asks once a minute: a fresh client each time, no proxy,
// a few redirects, five seconds in all.
base::Result<std::string> fetch(const std::string& url) {
    http_agent::AgentConfig config;
    config.max_redirects = 5;
    config.total_timeout = std::chrono::seconds(5);
    config.connect_timeout = std::chrono::seconds(5);
    const http_agent::Agent agent(std::move(config));
    http_agent::Request request;
    request.url = url;
    TORVANE_TRY_ASSIGN(auto response, agent.send(request));
    if (response.status() >= 400) return base::fail(fmt::format("the service answered {}", response.status()));
    return response.read_all(std::size_t{10} << 20);
}

}  // namespace

System this_machine(const std::filesystem::path& folder) {
    // What cannot change while the program runs is probed once.
    static MachineProbe probe;
    return probe.probe_system(folder);
}

Context process_context(std::filesystem::path data_root, std::filesystem::path launcher_home) {
    Context context;
    context.data_root = std::move(data_root);
    context.launcher_home = std::move(launcher_home);
    // Read at every call: the endpoint may be turned off while the program runs.
    context.endpoint_variable = [] { return platform::env::text_if_set("TORVANE_TELEMETRY_URL"); };
    context.send = exchange;
    context.fetch = fetch;
    context.version = std::string(build_info::version);
    return context;
}

}  // namespace telemetry
