// The content browser's jobs, joined into the window's job table.
#pragma once

#include <span>
#include <string>

#include "base/progress.hpp"
#include "job_progress/job_progress.hpp"
#include "ports/folders.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> browser_jobs();

// The automatic update of registry content, while the setting is not off:
// over every instance when the window opens, over the one to be played
// before its game starts (then only its notices are told).
void auto_update(const Context& context, const shell_messages::ContentAutoUpdate& request, const Post& post);

// What an install of another source's modpack says once it is imported and
// ported: the port's own summary, then where to play it.
std::string ported_modpack_sentence(const ports::Port& port);

// An install's reports as the browser shows them (the job's install sinks):
// at most one per whole per cent of its fraction; a step given without a
// fraction counts as done and is told only when that was not told yet. A
// report without a text is the project's title.
class InstallPerCent {
public:
    InstallPerCent(const Post& post, std::string title)
        : sinks_([&post](shell_messages::InstallProgress step) { return post(shell_messages::BrowserMessage(std::move(step))); },
                 std::move(title)) {}
    void operator()(const base::ProgressReport& report) { sinks_(report); }

private:
    job_progress::InstallSinks sinks_;
};

}  // namespace window_jobs
