#include "startup/proxy.hpp"

#include "http_agent/http_agent.hpp"
#include "settings/settings.hpp"

namespace startup {

std::shared_ptr<http_agent::Session> make_http_session(const run_context::Folders& folders) {
    // The session outlives no run: start-up holds it in the run's context, beside the folders.
    auto session =
        std::make_shared<http_agent::Session>([&folders] { return settings::load_settings(folders).proxy; });
    // The record is released here; front ends load settings.json again.
    http_agent::set_session_proxy(*session, settings::load_settings(folders).proxy);
    return session;
}

}  // namespace startup
