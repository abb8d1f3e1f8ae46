#include "launch/post_exit.hpp"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

namespace launch {

void run_post_exit_command(platform::Command command) {
    const auto did_not_run = [](std::string_view error) {
        std::fputs(fmt::format("The post-exit command didn't run: {}\n", error).c_str(), stderr);
    };
    auto started = platform::start(std::move(command));
    if (!started) return did_not_run(started.error().message());
    auto finished = started->wait();
    if (!finished) return;
    const auto& status = finished->status;
    // An exit code here is 0 to 255: -1 is the mark of a child the wait could
    // not reap (another waiter took it, as with SIGCHLD ignored).
    if (status.signal == 0 && status.code == -1) return did_not_run(base::system_text(ECHILD));
    if (status.success()) return;
    std::string shown = status.signal != 0 ? platform::status_text(status)
                        : status.code < 0  ? fmt::format("exit code: 0x{:x}", static_cast<unsigned>(status.code))
                                           : fmt::format("exit code: {}", status.code);
    std::fputs(fmt::format("The post-exit command failed ({}).\n", shown).c_str(), stderr);
}

}  // namespace launch
