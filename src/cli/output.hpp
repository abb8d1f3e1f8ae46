#pragma once
// The channels every command reports through: results on standard output,
// progress and the error line on standard error.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "json/record.hpp"
#include "platform/error.hpp"

namespace cli {

// The value in the pretty layout and one newline, on standard output.
void print_json(json::Value value);
// Text that is already JSON (or any whole document), with its newline.
void print_line(std::string_view text, std::FILE* stream = stdout);

void progress_to_stderr(std::string_view text);
void progress_to_stdout(std::string_view text);

// "error: {message}" on standard error.
void print_error_line(std::string_view message);

// The whole percent of a fraction, in single precision, cut toward zero.
std::int32_t whole_percent(float fraction);

// A percentage redrawn in place, only on a terminal and only when it changes.
class PercentProgress {
public:
    explicit PercentProgress(std::string label, std::FILE* stream = stderr);
    PercentProgress(std::string label, std::FILE* stream, bool on_terminal);

    void operator()(float fraction);
    std::int32_t last_percent() const { return last_percent_; }

private:
    std::string label_;
    std::FILE* stream_;
    std::int32_t last_percent_ = -1;
    bool on_terminal_;
};

PercentProgress new_percent_progress(std::string label);
void percent_progress_once(std::string_view label, float fraction);

// The report of `native-cache`, always printed as JSON.
struct NativeCacheReport {
    std::string path;
    std::uint64_t bytes = 0;
    std::uint64_t cleared_bytes = 0;
    std::uint64_t limit_gib = 0;
};
platform::Result<std::string> pretty_json_text(const NativeCacheReport& report);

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
