// Shell hooks that record the jobs started, on a clock the test moves.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view_test {

struct Started {
    std::vector<std::string> jobs;
    std::vector<json::Value> requests;  // each job's, in the same order
    launcher_view::Instant at{};
    launcher_view::ShellHooks hooks() {
        launcher_view::ShellHooks h;
        h.clock = [this] { return at; };
        h.start_job = [this](std::string_view name, const json::Value& request) -> base::Result<void> {
            jobs.emplace_back(name);
            requests.push_back(request);
            return {};
        };
        return h;
    }
    std::size_t count(std::string_view name) const { return std::ranges::count(jobs, name); }
    // The requests of the jobs named `name`, in the order they started.
    std::vector<json::Value> requests_of(std::string_view name) const {
        std::vector<json::Value> of;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (jobs[i] == name) of.push_back(requests[i]);
        return of;
    }
};

// The program's answer to a native build's start that lets the build run.
inline void native_start_goes_on(launcher_view::Shell& shell, const launcher_view::ShellHooks& hooks) {
    launcher_view::native_start_decided(shell, hooks, {std::nullopt, std::nullopt, "t", "v1.4.0", 0});
}

}  // namespace launcher_view_test
