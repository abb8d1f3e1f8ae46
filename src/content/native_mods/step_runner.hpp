// A native build's steps run their programs through one runner: the whole
// output goes into build.log, and a failure keeps what its report needs (the
// first error lines, the last lines, whether Smart App Control refused a
// program) and words it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/expected.hpp"
#include "platform/descriptor.hpp"
#include "platform/process.hpp"

namespace native_mods {

// What the compiler message reader kept of cargo's JSON messages.
struct CompilerReport {
    std::vector<std::string> errors;    // rendered compiler errors, in order
    std::vector<std::string> culprits;  // "{mod id} {version}" the errors were traced to
};

struct StepFailure {
    std::string message;
    std::string log_tail;  // the last lines of standard error, joined with line feeds
    std::vector<std::string> culprits;
    bool started = true;  // false: the program could not be started (`message` is the system's text)
};

// Reads the child's standard output to its end on a thread of its own.
using MessageReader = std::function<CompilerReport(platform::FileDescriptor out)>;
// Sees every standard-error line (invalid bytes as U+FFFD) as it is read.
using LineObserver = std::function<void(std::string_view line)>;

// <build root>/native/build.log
std::filesystem::path build_log_path(const std::filesystem::path& build_root);
// Empties build.log for a new build.
base::Result<void> reset_build_log(const std::filesystem::path& build_root);

// ESC "[" up to and including the first ASCII letter goes; an ESC before
// anything else goes alone.
std::string strip_terminal_escapes(std::string_view text);
// The chunk without escapes, blank pieces and cargo's redrawn progress bars;
// none when nothing is left.
std::optional<std::string> clean_tool_output(std::string_view chunk);
// The pieces of cargo's output between carriage returns that are neither
// blank nor a redrawn "Building [" progress bar, untrimmed, in order.
std::vector<std::string_view> cargo_output_lines(std::string_view text);

// "exit code: 101", "exit code: 0xc0000005" (a code with its top bit set),
// or "signal 9 (SIGKILL)".
std::string exit_code_text(std::uint32_t code);
std::string exit_status_text(const platform::ExitStatus& status);

// The lines of `first` that `second` does not hold (whole lines, exactly), in order; repeats each kept.
std::vector<std::string_view> lines_not_in(std::span<const std::string> first, std::span<const std::string> second);
// "{step} failed ({status}). {label}, the whole of it in {log}:\n{first errors}{detail}".
std::string step_failure_text(std::string_view step, std::string_view status, std::span<const std::string> first_errors,
                              std::span<const std::string> tail, const std::filesystem::path& log);

bool mentions_smart_app_control(std::string_view text);
// The explanation, an empty line and the detail.
std::string smart_app_control_message(std::string_view detail);
// The report's culprits sorted, each once: a reader may trace two errors to one mod.
std::vector<std::string> culprit_list(const CompilerReport& report);
// The culprits' header, the compiler's errors, then the step's message.
std::string compile_failure_text(const CompilerReport& report, std::string_view message);

// Runs `command` with standard error piped (and standard output piped to
// `reader` when one is given) until it ends: both streams are read to their
// end, never closed early, so a child is never killed by a closed pipe;
// invalid UTF-8 is kept as U+FFFD. Every cleaned standard-error line is
// appended to the log at `log_fd`, and every line shown to `observer`.
base::expected<void, StepFailure> run_logged_process(platform::Command command, int log_fd, std::string_view step,
                                                     const std::filesystem::path& log_path,
                                                     const MessageReader& reader = {},
                                                     const LineObserver& observer = {});

}  // namespace native_mods
