// Termination requests turned into something an event loop can wait on.
#pragma once

#include "base/error.hpp"
#include "base/progress.hpp"

namespace platform {

// A descriptor that turns readable once SIGTERM arrives. From the first call
// on, SIGTERM no longer ends the process at once: its owner reads the
// descriptor and shuts down in order. The same descriptor on every call.
base::Result<int> termination_descriptor();

// Ctrl-C (SIGINT) and SIGTERM asking the command under way to stop, so it can
// take back what it had half made before the process ends. While one of
// these lives the two signals only raise its flag; the handlers that were
// there come back when it goes. One at a time in a process.
class StopOnSignals {
public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    const base::CancelFlag* flag() const;
};

// The signal a `StopOnSignals` of this run caught; 0 when none came.
int caught_stop_signal();
// Ends the process as `signal` does by default, so the shell that started it
// sees it stopped by the signal.
[[noreturn]] void end_by_signal(int signal);

}  // namespace platform
