// The native build log view as plain data: the log split into its last lines
// for showing (the whole text kept for copying), and what the view draws for
// the log's state: its buttons and which of them may be clicked, the note
// about the lines left out, and the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace native_log_page {

inline constexpr std::size_t shown_line_cap = 2000;

struct ParsedLog {
    std::string text;                // the whole log, for copying
    std::vector<std::string> shown;  // its last lines, at most `shown_line_cap`
    std::size_t total_lines = 0;
};
// Lines end at "\n" (a "\r" before it is dropped); a last line without one still counts.
ParsedLog parse_build_log(std::string text);

struct LogState {
    enum class Phase : std::uint8_t { Loading, Missing, Failed, Loaded };
    Phase phase = Phase::Loading;
    std::string error;  // why a read failed
    ParsedLog log;
};

struct LogButton {
    std::string id;
    std::string label;
    bool enabled = true;
    bool operator==(const LogButton&) const = default;
};

struct LogView {
    std::string title;
    std::string close_label;
    // Copy log, Open full log, Show in folder, Refresh.
    std::vector<LogButton> buttons;
    // What the body says instead of the lines (loading, missing, failed); none once loaded.
    std::optional<std::string> body_text;
    bool body_problem = false;  // the failed read's box
    // Over the lines when some were left out.
    std::optional<std::string> note;
};

// `folder_error`: the native build folder could not be made, so no log file can be opened.
LogView log_view(const LogState& state, bool folder_error);

}  // namespace native_log_page
