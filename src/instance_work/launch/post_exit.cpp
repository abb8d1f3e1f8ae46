/*
 * Runs one command, waits for it and reports trouble as a line on standard error; the caller gets
 * no result, so a failing command can't fail the launch.
 */
#include "launch/post_exit.hpp"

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
    if (status.wait_error != 0) return did_not_run(base::system_text(status.wait_error));
    if (status.success()) return;
    // A signal is named first, as there is no useful exit code then. Negative codes are shown as
    // unsigned hex, the usual form of Windows status codes: -1 becomes 0xffffffff.
    std::string shown = status.signal != 0 ? platform::status_text(status)
                        : status.code < 0  ? fmt::format("exit code: 0x{:x}", static_cast<unsigned>(status.code))
                                           : fmt::format("exit code: {}", status.code);
    std::fputs(fmt::format("The post-exit command failed ({}).\n", shown).c_str(), stderr);
}

}  // namespace launch
