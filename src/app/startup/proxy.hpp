// The run's HTTP session, made at start-up with the `proxy` setting. Its own
// file: the agent's header and the data-location records name one type alike.
#pragma once

#include <memory>

#include "run_context/folders.hpp"

namespace http_agent {
class Session;
}

namespace startup {

// Loads settings.json and makes its `proxy` the session proxy (a change of
// the setting later in the run sets it again). Shared, so that its holders
// need not see the agent's header.
std::shared_ptr<http_agent::Session> make_http_session(const run_context::Folders& folders);

}  // namespace startup
