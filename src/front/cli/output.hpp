#pragma once
// The channels every command reports through: results on standard output,
// progress and the error line on standard error.

#include <chrono>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "json/record.hpp"

namespace cli {

// Everything a command prints goes through these, so no name read from
// outside (an archive entry, a pack's file list, a world's or pack's name)
// reaches the terminal as a control: the text channels escape every control
// character but the line breaks of the text's own layout (the names a text
// quotes are escaped where they go into it, `base::shown_text`), and the JSON
// channels write the controls the JSON writer leaves raw as \u escapes.

// The value in the pretty layout and one newline, on standard output.
void print_json(json::Value value);
// A whole JSON document already written, with its newline.
void print_json_text(std::string_view json, std::FILE* stream = stdout);
// Text lines, with a newline added.
void print_line(std::string_view text, std::FILE* stream = stdout);
// Text as it is laid out, nothing added.
void print_text(std::string_view text, std::FILE* stream = stdout);

// One line of progress: a line break in it is escaped too.
void progress_to_stderr(std::string_view text);
void progress_to_stdout(std::string_view text);

// "error: {message}" on standard error.
void print_error_line(std::string_view message);

// The whole percent of a fraction, in single precision, cut toward zero.
std::int32_t whole_percent(float fraction);

// A percentage redrawn in place, only on a terminal and only when it changes.
// Copies share one line: when the last copy goes away (or `finish` is called)
// a line left open ends with a line break.
class PercentProgress {
public:
    explicit PercentProgress(std::string label, std::FILE* stream = stderr);
    PercentProgress(std::string label, std::FILE* stream, bool on_terminal);

    void operator()(float fraction);
    std::int32_t last_percent() const { return line_->last_percent; }
    // Ends an open line now.
    void finish();

private:
    struct Line {
        std::string label;
        std::FILE* stream;
        std::int32_t last_percent = -1;
        bool on_terminal;
        bool open = false;
        void finish();
        ~Line() { finish(); }
    };
    std::shared_ptr<Line> line_;
};
// The name the command-line issue's callers know it by.
using PercentPrinter = PercentProgress;

// A long job's reports as percent lines on standard error, one line per
// report text: a new text ends the line before it.
base::Progress percent_lines();
// A long job's report texts as lines on standard error; its fractions unshown.
base::Progress progress_lines();
// A job of many small steps (an archive's thousands of files) on one line
// redrawn in place, each report's text with its percent ("Copying
// saves/W/level.dat  42%"), only on a terminal; the line ends when the last
// copy of the progress goes.
base::Progress moving_line(std::FILE* stream = stderr);
base::Progress moving_line(std::FILE* stream, bool on_terminal);

// "[ m:ss] {step}" on standard error, the time since `started`.
std::string tool_build_progress_line(std::chrono::steady_clock::duration elapsed, std::string_view step);

// What a telemetry upload came to, and its text ("Sent { items: 3, batches: 1 }").
struct UploadOutcome {
    enum class Kind { Nothing, Later, Sent, Failed };
    Kind kind = Kind::Nothing;
    std::uint64_t items = 0;
    std::uint64_t batches = 0;
    std::string message;
};
std::string upload_outcome_text(const UploadOutcome& outcome);

PercentProgress new_percent_progress(std::string label);

// The report of `native-cache`, always printed as JSON.
struct NativeCacheReport {
    std::string path;
    std::uint64_t bytes = 0;
    std::uint64_t cleared_bytes = 0;
    std::uint64_t limit_gib = 0;
};
base::Result<std::string> pretty_json_text(const NativeCacheReport& report);

}  // namespace cli

template <>
struct json::Describe<cli::NativeCacheReport> {
    static constexpr std::string_view name = "NativeCacheReport";
    static constexpr std::array fields = {
        json::field<&cli::NativeCacheReport::path>("path"),
        json::field<&cli::NativeCacheReport::bytes>("bytes"),
        json::field<&cli::NativeCacheReport::cleared_bytes>("cleared_bytes"),
        json::field<&cli::NativeCacheReport::limit_gib>("limit_gib"),
    };
};
