// The back end the window module calls through its start record: each call
// takes a record's JSON text, runs the service the command line runs, and
// hands back the failure's sentence.
#pragma once

#include <thread>
#include <vector>

#include "backend/folders.hpp"
#include "json/value.hpp"
#include "window/window.hpp"

namespace startup {

// Lives as long as the window runs; `start.program` points at it. The games
// it started are waited for when it goes, so their play time is recorded.
struct WindowBackend {
    explicit WindowBackend(const backend::Folders& run_folders) : folders(run_folders) {}
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    const backend::Folders& folders;
    std::vector<std::thread> games;
};

// The lists the window reloads, as the JSON text `read_lists` replies: of each
// record the fields the pages show and the removals name.
json::Value window_lists(const backend::Folders& folders);

void fill_window_backend(window::Start& start, WindowBackend& backend);

}  // namespace startup
