/*
 * Hooks into the process's faults and turns each into a report file. Install puts one function in
 * as the fault hook and another as the terminate handler; the latter passes escaped exceptions to
 * platform::report_fault. From a fault, handle_fault builds the text, writes it, calls the earlier
 * hook and, for the main thread, shows the message.
 */
#include "crash_report/crash_report.hpp"
#include "platform/threads.hpp"

#include <cstdio>
#include <ctime>
#include <execinfo.h>
#include <cstdlib>
#include <exception>
#include <memory>

namespace crash_report {
namespace {

void standard_error_sink(std::string_view, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

std::terminate_handler previous_terminate = nullptr;

// Exceptions that escape outside a guarded thread body (or a noexcept
// boundary) end here: they get a report too before the process aborts.
[[noreturn]] void on_terminate() {
    // If reporting itself ends in terminate on this thread, the second entry skips the report and
    // goes straight on to the abort.
    static thread_local bool reporting = false;
    if (!reporting) {
        reporting = true;
        try {
            platform::report_fault(platform::fault_of_current_exception());
        } catch (...) {
        }
    }
    if (previous_terminate != nullptr) previous_terminate();
    // Reached when there is no earlier handler or it returns; a terminate handler must not return.
    std::abort();
}

}  // namespace

std::string local_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The format yields 19 characters for a four-digit year, plus the terminator.
    char buffer[32];
    const size_t size = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, size);
}

std::vector<std::string> backtrace_lines(const std::vector<void*>& frames) {
    std::vector<std::string> lines;
    if (frames.empty()) return lines;
    std::unique_ptr<char*, decltype(&std::free)> symbols(
        ::backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
    for (size_t i = 0; i < frames.size(); ++i) {
        lines.push_back(symbols ? std::string(symbols.get()[i]) : std::string("??"));
    }
    return lines;
}

void handle_fault(const platform::Fault& fault, const Options& options, const platform::FaultHook& previous) {
    const auto text = fault_text(fault);
    const auto advice = advice_for(text);
    const auto time = options.now ? options.now() : local_time_text();
    const auto report = report_text(this_build(), time, text, advice, backtrace_lines(fault.frames));

    // Starts as a failure, so a missing callback or an empty root leaves no report and therefore
    // no message either.
    base::Result<std::filesystem::path> written = base::fail("no launcher data root");
    if (options.launcher_root) {
        if (auto root = options.launcher_root(); !root.empty()) written = write_report(root, report);
    }
    // Called after the write, so the report is already on disk if the earlier hook doesn't return.
    // It runs for every thread, and also when writing failed.
    if (previous) previous(fault);
    if (written && fault.thread == "main") {
        const auto message = message_text(advice, *written, this_build().tracker);
        (options.sink ? options.sink : MessageSink(standard_error_sink))(caption, message);
        if (options.on_desktop && options.on_desktop()) {
            if (options.desktop) options.desktop(caption, message);
            else (void)show_desktop_dialog(caption, message);
        }
    }
}

void install(Options options) {
    auto shared = std::make_shared<Options>(std::move(options));
    // The hook needs its predecessor, which is known only once set_fault_hook returns. The shared
    // pointer lets the lambda hold the slot first and see it filled afterwards.
    auto previous = std::make_shared<platform::FaultHook>();
    *previous = platform::set_fault_hook(
        [shared, previous](const platform::Fault& fault) { handle_fault(fault, *shared, *previous); });
    previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace crash_report
