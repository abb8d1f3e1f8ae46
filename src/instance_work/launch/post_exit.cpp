#include "launch/post_exit.hpp"

#include <cstdio>

#include <fmt/format.h>

namespace launch {

void run_post_exit_command(platform::Command command) {
    auto started = platform::start(std::move(command));
    if (!started) {
        std::fputs(fmt::format("The post-exit command didn't run: {}\n", started.error().message()).c_str(), stderr);
        return;
    }
    auto finished = started->wait();
    if (!finished) return;
    const auto& status = finished->status;
    if (status.success()) return;
    std::string shown = status.signal != 0 ? platform::status_text(status)
                        : status.code < 0  ? fmt::format("exit code: 0x{:x}", static_cast<unsigned>(status.code))
                                           : fmt::format("exit code: {}", status.code);
    std::fputs(fmt::format("The post-exit command failed ({}).\n", shown).c_str(), stderr);
}

}  // namespace launch
