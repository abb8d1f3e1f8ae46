/*
 * Starts the browser with its private switch and an https link, without a shell, so the link stays
 * a single argument. Success means the process was started, not that a window opened.
 */
#include "private_window/private_window.hpp"

#include "platform/process.hpp"

namespace private_window {

base::Result<void> open_private_window_with(const std::optional<PrivateBrowser>& browser, std::string_view url) {
    if (!url.starts_with("https://")) return base::fail("not an https link");
    if (!browser) return base::fail("no browser");
    platform::Command command;
    command.argv = {browser->program.string(), std::string(private_switch(browser->kind)), std::string(url)};
    command.environment = platform::inherited_environment();
    // The browser is never waited for here; a thread of its own reaps it.
    TORVANE_TRY(platform::start_detached(std::move(command)));
    return {};
}

base::Result<void> open_private_window(std::string_view url) {
    // Checked here too, so that a refused link never sets off the browser look-up, which may take
    // seconds.
    if (!url.starts_with("https://")) return base::fail("not an https link");
    return open_private_window_with(private_window_browser(), url);
}

}  // namespace private_window
