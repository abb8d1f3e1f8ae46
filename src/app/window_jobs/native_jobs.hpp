// The window's native build: the same service as the command line's
// `native-build`, its steps sent as they happen and its end as one message.
#pragma once

#include <span>

#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// "native-build" {"instance"?, "base"?, "allow_version_mismatch", "ignore_pins"}:
// NativeProgress per step, then NativeDone.
std::span<const Job> native_jobs();

}  // namespace window_jobs
