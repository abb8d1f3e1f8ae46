#include "startup/proxy.hpp"

#include "http_agent/http_agent.hpp"
#include "settings/settings.hpp"

namespace startup {

void install_proxy_setting() {
    http_agent::set_proxy_setting_source([] { return settings::load_settings().proxy; });
    // The record is released here; front ends load settings.json again.
    http_agent::set_session_proxy(settings::load_settings().proxy);
}

}  // namespace startup
