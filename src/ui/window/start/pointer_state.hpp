#pragma once

namespace window {

// Whether the primary button is down now, as the display server knows it,
// not as the queued events say: a busy window reads a drag's move after the
// button was let go. True where the display cannot be asked.
bool primary_button_held();

}  // namespace window
