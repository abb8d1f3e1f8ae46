// Qt's own messages while the window starts. A platform that cannot open
// (no display, a dead X server) makes Qt print several lines and abort; the
// player gets one "error: ..." line and exit code 1 instead.
#pragma once

namespace window {

// Holds Qt's messages from now until `end_start_messages`; a fatal one ends
// the process with the first held line as the reason.
void begin_start_messages();
// Back to Qt's usual handling, once the window is up.
void end_start_messages();

// Prints "error: {text}" as the run's one line.
void print_error(const char* text);

}  // namespace window
