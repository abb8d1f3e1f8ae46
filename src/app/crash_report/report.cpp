/*
 * Makes the texts of a crash report and puts the report on disk. The fault text comes first: the
 * advice is found by searching it, and both then go into the report. The message for the player
 * carries the advice and the path of the written file, so it can be made only after the write.
 */
#include "crash_report/crash_report.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"

#include <fmt/format.h>

#include "build_info/build_info.hpp"

namespace crash_report {

const Build& this_build() {
    // Built on first use and kept until the program ends, so callers may hold the reference.
    static const Build build{std::string(build_info::version), std::string(platform::os_name), std::string(platform::arch_name),
                             TORVANE_ISSUE_FORM, TORVANE_TRACKER};
    return build;
}

std::string fault_text(const platform::Fault& fault) {
    return fmt::format("panicked at {}:{}:{}:\n{}", fault.file, fault.line, fault.column, fault.message);
}

// The first match wins, so the DXGI case is tested before the broader Direct3D words, which may
// stand in the same text. The search is case-sensitive. The views returned point to string
// literals and never dangle.
std::string_view advice_for(std::string_view text) {
    if (text.find("Creating DXGI factory") != std::string_view::npos)
        return "This version of Windows is too old for the launcher's window: it needs Windows 10 version 1803 "
               "or later (DXGI 1.6). Update Windows in Settings > Update & Security, then open the launcher again.";
    if (text.find("DirectX") != std::string_view::npos || text.find("Direct3D") != std::string_view::npos)
        return "The graphics driver couldn't start Direct3D 11 for the launcher's window. Update the graphics "
               "driver (from Intel, NVIDIA or AMD's site, not only Windows Update), then open the launcher again.";
    // Linux draws the window through OpenGL (GLX or EGL) where Windows uses Direct3D.
    if (text.find("OpenGL") != std::string_view::npos || text.find("GLX") != std::string_view::npos ||
        text.find("EGL") != std::string_view::npos)
        return "The graphics driver couldn't start OpenGL for the launcher's window, even with the software "
               "renderer. Update the graphics driver (Mesa, or your card maker's driver), then open the launcher again.";
    return {};
}

std::string report_text(const Build& build, std::string_view time, std::string_view fault,
                        std::string_view advice, const std::vector<std::string>& backtrace) {
    // The advice brings its own label and blank line, so without advice the backtrace heading
    // follows the fault directly, with no gap left over.
    std::string what_to_do = advice.empty() ? std::string() : fmt::format("What to do: {}\n\n", advice);
    std::string trace;
    for (size_t i = 0; i < backtrace.size(); ++i) {
        // Newlines go between frames only; the format below adds the ones after the last frame.
        if (i > 0) trace += '\n';
        trace += backtrace[i];
    }
    return fmt::format(
        "Torvane Offline Launcher {} crashed\nTime: {}\nSystem: {} {}\n\n{}\n\n{}Backtrace:\n{}\n\n"
        "Please attach this file to an issue: {}\n",
        build.version, time, build.os, build.arch, fault, what_to_do, trace, build.issue_form);
}

std::string message_text(std::string_view advice, const std::filesystem::path& report, std::string_view tracker) {
    std::string advice_part = advice.empty() ? std::string() : fmt::format("{}\n\n", advice);
    return fmt::format("Lumeric Launcher crashed.\n\n{}The report is in:\n{}\n\nPlease attach it to an issue on {}.",
                       advice_part, base::display(report), tracker);
}

base::Result<std::filesystem::path> write_report(const std::filesystem::path& launcher_root,
                                                     std::string_view text) {
    std::error_code error;
    // A folder that already exists is no error here. The error code keeps a failure from throwing
    // while a fault is being handled.
    std::filesystem::create_directories(launcher_root, error);
    if (error) return base::fail(base::file_error(launcher_root, error.value()));
    const auto path = launcher_root / file_name;
    // The default temporary name holds the process id and a counter, so each
    // faulting thread has its own and the rename makes one whole report win.
    TORVANE_TRY(platform::write_atomically(path, text));
    return path;
}

}  // namespace crash_report
