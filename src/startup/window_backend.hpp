// The back end the window module calls through its start record: each call
// takes a record's JSON text, runs the service the command line runs, and
// hands back the failure's sentence.
#pragma once

#include "backend/folders.hpp"
#include "window/window.hpp"

namespace startup {

// Lives as long as the window runs; `start.program` points at it.
struct WindowBackend {
    const backend::Folders& folders;
};

void fill_window_backend(window::Start& start, WindowBackend& backend);

}  // namespace startup
