/*
 * Splits a build log into lines and turns the log's state into the texts and buttons of its view.
 * parse_build_log fills the ParsedLog that a Loaded LogState carries, and log_view reads its line
 * count to decide on the note. Both work only on what they are given and do no file reading.
 */
#include "native_log_page/native_log_page.hpp"

#include <utility>

#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace native_log_page {
namespace {

std::string tr(std::string_view source) { return std::string(i18n::translate(source)); }

}  // namespace

ParsedLog parse_build_log(std::string text) {
    ParsedLog out;
    // Each line's start and end (before its "\n"), from which only the last ones are copied out.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    // A final "\n" starts no further line: "a\nb\n" gives two lines, "\n" one empty line and an
    // empty text none.
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        spans.emplace_back(at, end == std::string::npos ? text.size() : end);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    out.total_lines = spans.size();
    // Comparing first keeps the unsigned subtraction from wrapping on short logs. With 2500 lines,
    // first is 500 and the last 2000 are copied.
    const std::size_t first = spans.size() > shown_line_cap ? spans.size() - shown_line_cap : 0;
    out.shown.reserve(spans.size() - first);
    for (std::size_t i = first; i < spans.size(); ++i) {
        auto [begin, end] = spans[i];
        // The end > begin test keeps an empty line from looking at the character before its start.
        // One "\r" at most is dropped.
        if (end > begin && text[end - 1] == '\r') --end;
        out.shown.emplace_back(text, begin, end - begin);
    }
    // Moved only now, because the spans are offsets into text and the loop above still reads it.
    out.text = std::move(text);
    return out;
}

LogView log_view(const LogState& state, bool folder_error) {
    using Phase = LogState::Phase;
    LogView view;
    view.title = tr("Native build log");
    view.close_label = tr("Close");
    const bool loaded = state.phase == Phase::Loaded;
    // No file to open: the folder failed, or the read found none.
    const bool no_file = folder_error || state.phase == Phase::Missing;
    // Copying needs the loaded text, while a failed read still leaves the file buttons enabled.
    // Refresh works in every phase.
    view.buttons = {
        {"native-log-copy", tr("Copy log"), loaded},
        {"native-log-file", tr("Open full log"), !no_file},
        {"native-log-reveal", tr("Show in folder"), !no_file},
        {"native-log-refresh", tr("Refresh"), true},
    };
    switch (state.phase) {
    case Phase::Loading: view.body_text = tr("Loading build log…"); break;
    case Phase::Missing: view.body_text = tr("No native build log is available yet."); break;
    case Phase::Failed:
        view.body_text = i18n::translate_with("Could not read the build log: {error}", {{"error", state.error}});
        view.body_problem = true;
        break;
    case Phase::Loaded:
        // Exactly 2000 lines give no note, since nothing was left out. body_text stays empty here,
        // which tells the view to show the lines.
        if (state.log.total_lines > shown_line_cap)
            view.note = i18n::translate_with(
                "Only the last {lines} lines are shown. Copy or open the full log for all details.",
                {{"lines", fmt::format("{}", shown_line_cap)}});
        break;
    }
    return view;
}

}  // namespace native_log_page
