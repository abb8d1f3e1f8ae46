/*
 * Writes the command line's output, with each piece of text going out under the stream's lock.
 * Error lines and progress updates are flushed at once, while other lines wait in the stream's
 * buffer. Percent progress is drawn over itself on a terminal and left out elsewhere.
 */
#include "cli/output.hpp"
#include "platform/console.hpp"
#include "platform/utf8.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace cli {
namespace {

// One locked write per line, so lines from worker threads never interleave.
void write_locked(std::FILE* stream, std::string_view text, bool newline, bool flush) {
    flockfile(stream);
    std::fwrite(text.data(), 1, text.size(), stream);
    if (newline) std::fputc('\n', stream);
    if (flush) std::fflush(stream);
    funlockfile(stream);
}

}  // namespace

void print_json(json::Value value) {
    json::Writer w(true);
    w.value(value);
    write_locked(stdout, w.str(), true, false);
}

void print_line(std::string_view text, std::FILE* stream) { write_locked(stream, text, true, false); }

void progress_to_stderr(std::string_view text) { write_locked(stderr, text, true, false); }
void progress_to_stdout(std::string_view text) { write_locked(stdout, text, true, false); }

void print_error_line(std::string_view message) {
    std::string line = "error: ";
    line += message;
    write_locked(stderr, line, true, true);
}

// Cuts towards zero, so 0.456 gives 45. NaN and values beyond the integer's range are handled
// before the cast, which would be undefined for them.
std::int32_t whole_percent(float fraction) {
    if (std::isnan(fraction)) return 0;
    float percent = std::trunc(100.0f * fraction);
    // As a float this limit rounds up to 2147483648, so `>=` catches each value that wouldn't fit.
    if (percent >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (percent <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(percent);
}

PercentProgress::PercentProgress(std::string label, std::FILE* stream)
    : PercentProgress(std::move(label), stream, platform::is_terminal(stream)) {}

PercentProgress::PercentProgress(std::string label, std::FILE* stream, bool on_terminal)
    : label_(std::move(label)), stream_(stream), on_terminal_(on_terminal) {}

void PercentProgress::operator()(float fraction) {
    if (!on_terminal_) return;
    std::int32_t percent = whole_percent(fraction);
    // Skips repeats, so a second call at 1.0 adds no second line break.
    if (percent == last_percent_) return;
    last_percent_ = percent;
    // The carriage return goes back over the previous text, and the padding keeps the width steady
    // up to 100%.
    std::string line = fmt::format("\r{} {:>3}%", label_, percent);
    if (fraction >= 1.0f) line += '\n';
    // A failed flush of a progress line changes nothing for the command.
    write_locked(stream_, line, false, true);
}

PercentProgress new_percent_progress(std::string label) { return PercentProgress(std::move(label)); }

void percent_progress_once(std::string_view label, float fraction) {
    PercentProgress(std::string(label))(fraction);
}

platform::Result<std::string> pretty_json_text(const NativeCacheReport& report) {
    std::string text = json::to_string_pretty(report);
    // Paths can hold bytes that aren't UTF-8, which JSON text must be, so the finished text is
    // checked as a whole.
    if (!platform::is_utf8(text)) return platform::fail("path contains invalid UTF-8 characters");
    return text;
}

}  // namespace cli
