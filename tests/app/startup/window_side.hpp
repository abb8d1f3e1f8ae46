// The window's side of the program in a test: the start record the window
// module gets, filled from a back end over the test's folders, and the calls
// a test makes through it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "startup/window_backend.hpp"

namespace startup_test {

// The reply callback of the window's calls: the text into a std::string.
inline void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

struct WindowSide {
    explicit WindowSide(const run_context::Folders& folders,
                        std::span<const window_jobs::Job> jobs = window_jobs::jobs())
        : backend{folders, jobs} {
        startup::fill_window_backend(start, backend);
    }

    // Starts the job `name`, its posts handed to `post(inbox, …)`; a refusal's reason lands in `reply`.
    bool start_job(std::string_view name, std::string_view request, window::Post post, void* inbox, std::string& reply) {
        const std::string job(name);
        return start.start_job(start.program, job.c_str(), request.data(), request.size(), post, inbox, keep, &reply);
    }
    // The call `name`'s answer, or its refusal's reason, in `reply`.
    bool call(std::string_view name, std::string_view request, std::string& reply) {
        const std::string called(name);
        return start.call(start.program, called.c_str(), request.data(), request.size(), keep, &reply);
    }
    // The window is going: nothing posts any more.
    void end_posts() { start.end_posts(start.program); }

    startup::WindowBackend backend;
    window::Start start;
};

}  // namespace startup_test
