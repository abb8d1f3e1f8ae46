/*
 * Answers questions around a game run from plain text and settings, keeping no state between
 * calls. The crash cause is built in two steps: the description paragraph is cut out of the report
 * as views, then joined into a string of its own. The renderer check reads output lines in order,
 * and the outfit merge works on a copy.
 */
#include "game_builds/game_run_checks.hpp"

#include <algorithm>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "launch_options/hooks.hpp"
#include "settings/settings.hpp"
#include "wardrobe/wardrobe.hpp"

namespace game_builds {
using run_context::ChildCommand;
using run_context::Folders;

void add_game_args(const Folders& folders, ChildCommand& command) {
    for (auto& word : launch_options::split_command_line(settings::load_settings(folders).game_args))
        command.arguments.push_back(std::move(word));
}

std::vector<std::string_view> description_lines(std::string_view report) {
    const auto lines = base::split_lines(report);
    auto it = std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return l.starts_with("Description:"); });
    std::vector<std::string_view> body;
    if (it == lines.end()) return body;
    ++it;
    while (it != lines.end() && base::unicode::trim(*it).empty()) ++it;
    // The tab is looked for in the raw line, as trimming would remove it. Text on the
    // "Description:" line itself is not taken: "Description: Tick", "", "Error: boom", "\tat x"
    // gives just "Error: boom".
    for (; it != lines.end() && !base::unicode::trim(*it).empty() && !it->starts_with('\t'); ++it) body.push_back(base::unicode::trim(*it));
    return body;
}

std::optional<std::string> crash_report_cause(std::string_view report) {
    const auto body = description_lines(report);
    // No description line, or only a stack trace behind it, gives none and never an empty cause.
    if (body.empty()) return std::nullopt;
    std::string cause;
    for (auto line : body) {
        if (!cause.empty()) cause += ' ';
        cause += line;
    }
    return cause;
}

bool vulkan_crashed_before_first_frame(const std::deque<std::string>& lines) {
    constexpr std::string_view renderer = "Torvane renderer: ";
    bool vulkan = false;
    for (const auto& line : lines) {
        // A first-frame line settles the answer, even after a Vulkan line.
        if (line.starts_with("Torvane: first frame")) return false;
        if (line.size() <= renderer.size() || !line.starts_with(renderer) || !line.ends_with(')')) continue;
        const std::string_view rest = std::string_view(line).substr(renderer.size());
        if (rest.find(" (") == std::string_view::npos) continue;
        // Each well-formed renderer line overrides the one before, so "Torvane renderer: A
        // (Vulkan, 1)" followed by "Torvane renderer: A (Other, 1)" ends as false.
        vulkan = rest.find(" (Vulkan, ") != std::string_view::npos;
    }
    return vulkan;
}

Outfit outfit_by_slot(const Outfit& outfit, std::vector<std::string> items, const std::vector<wardrobe::Entry>& catalogue) {
    // Starting from a copy lets slots that no listed item fills keep what they had.
    Outfit result = outfit;
    for (auto& item : items) {
        auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& e) { return e.id == item; });
        if (entry != catalogue.end()) result[entry->slot] = std::move(item);
    }
    return result;
}

}  // namespace game_builds
