// The crash report: launcher-crash.txt in the launcher data root for every
// fault of every thread, and the crash message when the main thread faults.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/threads.hpp"

namespace crash_report {

inline constexpr std::string_view file_name = "launcher-crash.txt";
inline constexpr std::string_view caption = "Lumeric Launcher";

struct Build {
    std::string version;
    std::string os;
    std::string arch;
    std::string issue_form;  // the new-issue form, with "template=crash.yml"
    std::string tracker;     // the repository, without a scheme
};
// This build's values.
const Build& this_build();

// "panicked at {file}:{line}:{column}:\n{message}".
std::string fault_text(const platform::Fault& fault);
// The advice for faults of the window's graphics start-up; empty for any other.
std::string_view advice_for(std::string_view fault_text);
// One line per frame, as the system's symbol lookup names them.
std::vector<std::string> backtrace_lines(const std::vector<void*>& frames);

std::string report_text(const Build& build, std::string_view time, std::string_view fault_text,
                        std::string_view advice, const std::vector<std::string>& backtrace);
std::string message_text(std::string_view advice, const std::filesystem::path& report, std::string_view tracker);

// Creates the root with its parents and writes the report through a temporary
// sibling, so two threads faulting together never mix their reports.
base::Result<std::filesystem::path> write_report(const std::filesystem::path& launcher_root,
                                                     std::string_view text);

// Where the crash message goes (the caption and the message text); the default
// writes the message to standard error.
using MessageSink = std::function<void(std::string_view caption, std::string_view text)>;

struct Options {
    // Asked at each fault: the roots are resolved after the hook is installed.
    std::function<std::filesystem::path()> launcher_root;
    MessageSink sink;                               // empty: standard error
    std::function<std::string()> now;               // empty: local time, "%Y-%m-%d %H:%M:%S"
    // Asked at each fault: true once the run has gone to a window, whose
    // player may never see standard error; the message then also shows in
    // `desktop` (empty: `show_desktop_dialog`).
    std::function<bool()> on_desktop = {};
    MessageSink desktop = {};
};

// The desktop's message box where Windows shows its own: the first of zenity,
// kdialog and xmessage found on PATH, waited for as the box the player closes.
// False when there is no display or none of them.
bool show_desktop_dialog(std::string_view caption, std::string_view text);

// Installs the hook, holding the one installed before, which it calls after
// each report.
void install(Options options);

// The hook's work for one fault, given the hook it passes the fault on to.
void handle_fault(const platform::Fault& fault, const Options& options, const platform::FaultHook& previous);

std::string local_time_text();

}  // namespace crash_report
