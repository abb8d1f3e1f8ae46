// The `proxy` setting handed to the shared HTTP agent at start-up. Its own
// file: the agent's header and the data-location records name one type alike.
#pragma once

namespace startup {

// Loads settings.json, makes its `proxy` the session proxy and lets the agent
// read the setting again when it needs it.
void install_proxy_setting();

}  // namespace startup
