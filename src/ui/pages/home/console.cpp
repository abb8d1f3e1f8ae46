/*
 * Turns a run's log into what the Console tab shows. Lines pass the search first, each match gets
 * its kind from its own text, and the text to copy is joined from the matches before the view is
 * cut to its newest part. Nothing is kept between calls, so a new line or query means building the
 * view again.
 */
#include "home/console.hpp"

#include <fmt/format.h>

#include "game_log/game_log.hpp"
#include "i18n/i18n.hpp"

namespace home {

LineKind line_kind(std::string_view line) {
    if (line.find("/ERROR]") != std::string_view::npos || line.find("ERROR:") != std::string_view::npos)
        return LineKind::Error;
    // A line holding both marks has already returned as an error.
    if (line.find("/WARN]") != std::string_view::npos) return LineKind::Warning;
    return LineKind::Plain;
}

ConsoleView console_view(const std::deque<std::string>& lines, std::string_view query, bool running) {
    ConsoleView view;
    view.count_text = i18n::translate_with(running ? "{count} lines, the game is running" : "{count} lines from the last run",
                                           {{"count", std::to_string(lines.size())}});
    for (const auto& line : lines)
        if (game_log::log_line_matches(line, query)) view.lines.push_back({line, line_kind(line)});
    // Joined before the cut below: 2,500 matches give 2,500 lines to copy, while the view keeps
    // the last 2,000.
    for (std::size_t n = 0; n < view.lines.size(); ++n) {
        if (n) view.copy_text += '\n';
        view.copy_text += view.lines[n].text;
    }
    constexpr std::size_t shown = 2000;
    if (view.lines.size() > shown) view.lines.erase(view.lines.begin(), view.lines.end() - shown);
    return view;
}

std::string share_question() {
    return i18n::translate_with("Upload this log to {service}, a paste service for Minecraft logs? Anyone with the link can "
                                "read it, until it is deleted or unread for 90 days. Your home folder, user name and "
                                "account names are taken out first.",
                                {{"service", std::string(game_log::paste_service_name())}});
}

}  // namespace home
