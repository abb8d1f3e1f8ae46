// The content browser's jobs, joined into the window's job table.
#pragma once

#include <span>
#include <string>

#include "base/progress.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> browser_jobs();

// An install's reports as the browser shows them: at most one per whole per
// cent of its fraction; a step given without a fraction counts as done and
// is told only when that was not told yet. A report without a text is the
// project's title.
class InstallPerCent {
public:
    InstallPerCent(const Post& post, std::string title) : post_(post), title_(std::move(title)) {}
    void operator()(const base::ProgressReport& report);

private:
    const Post& post_;
    std::string title_;
    int last_ = -1;
};

}  // namespace window_jobs
