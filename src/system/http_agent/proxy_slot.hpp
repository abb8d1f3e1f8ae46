// The run's `proxy` setting: one slot for the whole process, which every
// session reads, so a session made without a settings reader (a single
// command's, a window job's) goes through the player's proxy too. A session's
// reader fills it when it is not yet set; `set_session_proxy` replaces it.
#pragma once

#include <optional>
#include <string_view>

namespace http_agent {

// Makes a new `proxy` setting the current proxy for every session of the run.
void set_proxy_setting(std::optional<std::string_view> value);
// Puts the slot back to not yet read, as at the start of a run (each test
// case starts from one).
void forget_proxy_setting();

}  // namespace http_agent
