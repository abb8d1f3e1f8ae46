/*
 * Hands the arguments and the No AI check to cli::run_command_line and exits with its code if it
 * handled them; otherwise prints one line to stderr and returns 0.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Stand-in until the data roots are resolved at start-up: the No AI line of
// torvane-extras.txt in the game data folder named by TORVANE_HOME.
bool no_ai_enabled() {
    const char* home = std::getenv("TORVANE_HOME");
    if (!home || !*home) return false;
    // A missing file needs no test: the first getline fails and the answer is false.
    std::ifstream file(std::string(home) + "/torvane-extras.txt");
    for (std::string line; std::getline(file, line);) {
        std::string_view text(line);
        auto colon = text.find(':');
        if (colon == std::string_view::npos) continue;
        // Spaces, tabs and a CRLF file's "\r" are dropped, so " noAi : true" counts. Case matters,
        // and an earlier "noAi: false" does not end the search.
        if (trim(text.substr(0, colon)) == "noAi" && trim(text.substr(colon + 1)) == "true") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and starting at argv + 1 would pass the end.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    cli::EntryHooks hooks;
    hooks.no_ai_enabled = no_ai_enabled;
    auto [handled, code] = cli::run_command_line(args, hooks);
    if (handled) return code;
    std::fputs("The window is not available in this build yet.\n", stderr);
    return 0;
}
