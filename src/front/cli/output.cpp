#include "base/text.hpp"
#include "base/shown.hpp"
#include "base/utf8.hpp"
#include "cli/output.hpp"
#include "platform/console.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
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

// The writer escapes what JSON must (C0 controls); the C1 controls and
// the bidirectional controls it leaves raw move a terminal's cursor or
// reorder a line all the same. Outside strings JSON text is plain ASCII, so
// each of them is inside a string, where "\u" gives a reader the same text.
std::string terminal_json(std::string_view json) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(json.size());
    while (!json.empty()) {
        const std::string_view before = json;
        const char32_t c = base::take_code_point(json);
        const std::string_view bytes = before.substr(0, before.size() - json.size());
        const bool control = (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
                             (c >= 0x2066 && c <= 0x2069);
        if (!control) {
            out += bytes;
            continue;
        }
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xf];
    }
    return out;
}

}  // namespace

void print_json(json::Value value) {
    json::Writer w(true);
    w.value(value);
    write_locked(stdout, terminal_json(w.str()), true, false);
}

void print_json_text(std::string_view json, std::FILE* stream) { write_locked(stream, terminal_json(json), true, false); }

namespace {

// A result's own tabs lay it out (a release's notes indent their code with
// them) and move nothing else, so they stay, as its line breaks do.
std::string shown_layout(std::string_view text) {
    std::string out;
    for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos; text.remove_prefix(tab + 1))
        out += base::shown_lines(text.substr(0, tab)) + '\t';
    return out + base::shown_lines(text);
}

}  // namespace

void print_line(std::string_view text, std::FILE* stream) { write_locked(stream, shown_layout(text), true, false); }
void print_text(std::string_view text, std::FILE* stream) { write_locked(stream, shown_layout(text), false, false); }

namespace {

// A progress text's leading tabs set it under the step it belongs to; what
// follows is escaped as any shown text is.
std::string shown_progress(std::string_view text) {
    const auto body = std::min(text.find_first_not_of('\t'), text.size());
    return std::string(text.substr(0, body)) + base::shown_text(text.substr(body));
}

}  // namespace

void progress_to_stderr(std::string_view text) { write_locked(stderr, shown_progress(text), true, false); }
void progress_to_stdout(std::string_view text) { write_locked(stdout, base::shown_text(text), true, false); }

void print_error_line(std::string_view message) {
    // A message's own line breaks stay; the names and paths it quotes were
    // escaped as they were put in, so none of them breaks a line. Terminal
    // controls never belong to a message and are escaped wherever they are.
    write_locked(stderr, "error: " + base::shown_lines(message), true, true);
}

std::int32_t whole_percent(float fraction) {
    if (std::isnan(fraction)) return 0;
    float percent = std::trunc(100.0f * fraction);
    if (percent >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (percent <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(percent);
}

PercentProgress::PercentProgress(std::string label, std::FILE* stream)
    : PercentProgress(std::move(label), stream, platform::is_terminal(stream)) {}

PercentProgress::PercentProgress(std::string label, std::FILE* stream, bool on_terminal)
    : line_(std::make_shared<Line>(Line{shown_progress(label), stream, -1, on_terminal, false})) {}

void PercentProgress::operator()(float fraction) {
    Line& l = *line_;
    if (!l.on_terminal) return;
    std::int32_t percent = whole_percent(fraction);
    if (percent == l.last_percent) return;
    l.last_percent = percent;
    std::string line = fmt::format("\r{} {:>3}%", l.label, percent);
    l.open = fraction < 1.0f;
    if (!l.open) line += '\n';
    // A failed flush of a progress line changes nothing for the command.
    write_locked(l.stream, line, false, true);
}

void PercentProgress::finish() { line_->finish(); }

void PercentProgress::Line::finish() {
    if (!open) return;
    open = false;
    write_locked(stream, "", true, true);
}

std::string tool_build_progress_line(std::chrono::steady_clock::duration elapsed, std::string_view step) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (seconds < 0) seconds = 0;
    return fmt::format("[{:>2}:{:02}] {}", seconds / 60, seconds % 60, step);
}

std::string upload_outcome_text(const UploadOutcome& o) {
    switch (o.kind) {
        case UploadOutcome::Kind::Nothing: return "Nothing";
        case UploadOutcome::Kind::Later: return "Later";
        case UploadOutcome::Kind::Sent: return fmt::format("Sent {{ items: {}, batches: {} }}", o.items, o.batches);
        case UploadOutcome::Kind::Failed: break;
    }
    std::string out = "Failed(\"";
    std::string text = base::lossy_text(o.message);
    for (std::string_view rest = text; !rest.empty();) {
        char32_t c = base::take_code_point(rest);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                else
                    base::append_utf8(out, c);
        }
    }
    return out + "\")";
}

PercentProgress new_percent_progress(std::string label) { return PercentProgress(std::move(label)); }

base::Progress progress_lines() {
    return [](const base::ProgressReport& report) {
        if (!report.text.empty()) progress_to_stderr(report.text);
    };
}

base::Progress moving_line(std::FILE* stream) { return moving_line(stream, platform::is_terminal(stream)); }

base::Progress moving_line(std::FILE* stream, bool on_terminal) {
    if (!on_terminal) return {};
    struct Line {
        std::FILE* stream = nullptr;
        std::mutex lock;
        std::string shown;
        ~Line() {
            if (!shown.empty()) write_locked(stream, "", true, true);
        }
    };
    auto shared = std::make_shared<Line>();
    shared->stream = stream;
    return [line = std::move(shared)](const base::ProgressReport& report) {
        std::lock_guard held(line->lock);
        std::string text = shown_progress(report.text);
        if (report.fraction) text += fmt::format(" {:>3}%", whole_percent(*report.fraction));
        if (text == line->shown) return;
        line->shown = text;
        // What a longer text before it left on the line is cleared after it.
        write_locked(line->stream, "\r" + text + "\x1b[K", false, true);
    };
}

base::Progress percent_lines() {
    struct Lines {
        std::mutex lock;
        std::optional<std::string> text;
        std::optional<PercentProgress> line;
    };
    return [lines = std::make_shared<Lines>()](const base::ProgressReport& report) {
        if (!report.fraction) return;
        std::lock_guard held(lines->lock);
        if (lines->text != report.text) {
            lines->line.reset();
            lines->text = std::string(report.text);
            lines->line.emplace(new_percent_progress(std::string(report.text)));
        }
        (*lines->line)(*report.fraction);
    };
}

base::Result<std::string> pretty_json_text(const NativeCacheReport& report) {
    std::string text = json::to_string_pretty(report);
    if (!base::is_utf8(text)) return base::fail("path contains invalid UTF-8 characters");
    return text;
}

}  // namespace cli
