// The window's game starts: the play service's start with the game's output
// streamed back as console lines, its end recorded, and the games this
// window started, which its Stop ends.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/instance_calls.hpp"
#include "window_jobs/window_jobs.hpp"

namespace runtime_slot {
struct SharedProcess;
}

namespace window_jobs {

// The games the play job started, by instance id, while they run.
class RunningGames {
public:
    void add(std::string instance, std::shared_ptr<runtime_slot::SharedProcess> process);
    void remove(const std::shared_ptr<runtime_slot::SharedProcess>& process);
    // Asks each game of `instance` (every game when empty) to end, and
    // kills one still running after `grace`. False when none runs.
    bool stop(std::string_view instance, std::chrono::milliseconds grace = std::chrono::seconds(5));
    // Whether the game was asked to end by `stop`: its end then is no crash.
    bool asked_to_stop(const std::shared_ptr<runtime_slot::SharedProcess>& process);

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::shared_ptr<runtime_slot::SharedProcess>>> games_;
    std::vector<std::shared_ptr<runtime_slot::SharedProcess>> stopping_;
};

std::span<const Job> play_jobs();
// The window's Stop.
base::Result<shell_messages::GameStopped> stop_game(const Context& context, const shell_messages::StopGame& request);

}  // namespace window_jobs
