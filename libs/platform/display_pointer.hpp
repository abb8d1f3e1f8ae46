// The pointer as the X display server knows it now. libxcb is opened on the
// first question rather than linked: only the window, whose toolkit has it
// mapped already, ever asks.
#pragma once

#include <optional>

struct xcb_connection_t;

namespace platform {

// Whether the primary button is down on `connection`'s first screen; none
// where the server cannot be asked (no connection, no libxcb, no answer).
std::optional<bool> primary_button_held(xcb_connection_t* connection);

}  // namespace platform
