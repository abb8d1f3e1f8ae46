/*
 * Shows the crash message in a window by running the first dialog program it finds. Each candidate
 * is a full argument list, tried in order of preference, and a run that could not be done is
 * reported as false.
 */
#include "crash_report/crash_report.hpp"

#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "platform/process.hpp"

namespace crash_report {

bool show_desktop_dialog(std::string_view caption, std::string_view text) {
    const auto set = [](const char* name) {
        const auto value = platform::env::text(name);
        // A variable set to an empty string counts as unset, so DISPLAY="" alone means no display.
        return value && !value->empty();
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    const std::string path = platform::env::text("PATH").value_or("/usr/bin:/bin");
    const std::string title(caption);
    const std::string message(text);
    // The message as one argument, never read as markup; xmessage reads it from its input.
    const std::vector<std::vector<std::string>> programs = {
        {"zenity", "--error", "--no-markup", "--title", title, "--text", message},
        {"kdialog", "--title", title, "--error", message},
        {"xmessage", "-center", "-title", title, "-file", "-"},
    };
    for (const auto& words : programs) {
        auto found = platform::find_on_path(words[0], path);
        // Only a program that isn't found moves the search on; the first one found settles the
        // result.
        if (!found) continue;
        platform::Command command;
        command.argv = words;
        // The full path replaces the bare name in the command alone, so the xmessage test below
        // can still compare words[0].
        command.argv[0] = *found;
        command.environment = platform::inherited_environment();
        if (words[0] == "xmessage") {
            command.in = platform::Stdio::Pipe;
            command.input = message;
        }
        return platform::run(std::move(command)).has_value();
    }
    return false;
}

}  // namespace crash_report
