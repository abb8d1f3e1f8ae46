/*
 * Runs one program of a native build and turns its failure into a message for the user.
 * run_logged_process reads standard error line by line, sending each line to the log in cleaned
 * form and to the observer as read, while keeping the first error lines and a short tail. Standard
 * output, when a reader is given, is read on a second thread that produces the CompilerReport.
 * After both streams end, the step's text is built first, then the compiler's errors and culprits
 * go in front, and the Smart App Control explanation goes above everything if it applies.
 */
#include "native_mods/step_runner.hpp"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "native_mods/staging.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t tail_lines = 12;
constexpr std::size_t first_error_lines = 4;

// A member that is absent and one that isn't a string both give none, so callers treat them alike.
std::optional<std::string> text_member(const json::Value& value, std::string_view name) {
    const auto* member = value.find(name);
    if (!member || !member->as_string()) return std::nullopt;
    return std::string(member->as_string()->view());
}

// The mixins tool's structured error at the end of the tail, worded; else the tail itself.
std::string failure_detail(const std::string& tail) {
    // The tool may print plain lines before its error, so parsing starts at the first brace. Text
    // that doesn't parse to an object, or lacks a code or message, is returned unchanged, so no
    // output is lost.
    const auto brace = tail.find('{');
    if (brace == std::string::npos) return tail;
    auto parsed = json::parse(std::string_view(tail).substr(brace));
    if (!parsed || !parsed->is_object()) return tail;
    const auto code = text_member(*parsed, "code");
    const auto message = text_member(*parsed, "message");
    if (!code || !message) return tail;
    const auto file = text_member(*parsed, "file");
    auto mod = text_member(*parsed, "mod_id");
    // With code "E1", message "no target", no mod_id and file "/w/mixins.incoming/abc/a.rs", the
    // id "abc" comes from the path and the result is "abc: E1: no target
    // (/w/mixins.incoming/abc/a.rs)". An injection_id "i1" would make the prefix "abc (i1): ".
    if (!mod && file) mod = staged_mod_id(*file);
    std::string prefix;
    if (const auto injection = text_member(*parsed, "injection_id")) {
        if (mod) prefix = fmt::format("{} ({}): ", *mod, *injection);
    } else if (mod) {
        prefix = *mod + ": ";
    }
    auto detail = fmt::format("{}{}: {}", prefix, *code, *message);
    if (file) detail += fmt::format(" ({})", *file);
    return detail;
}

}  // namespace

fs::path build_log_path(const fs::path& build_root) { return build_root / "native" / "build.log"; }

base::Result<void> reset_build_log(const fs::path& build_root) {
    std::error_code ec;
    fs::create_directories(build_root / "native", ec);
    if (ec) return base::fail(base::system_text(ec.value()));
    auto log = platform::open_log(build_log_path(build_root));
    // The descriptor closes on return; run_logged_process writes through the one its caller passes
    // in.
    if (!log) return base::fail(std::move(log).error());
    return {};
}

// "ESC[1;31merror" becomes "error": the scan stops at "m" and the loop's own step moves past it. A
// sequence with no closing letter swallows the rest of the text.
std::string strip_terminal_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\x1b') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < text.size() && !((text[j] >= 'A' && text[j] <= 'Z') || (text[j] >= 'a' && text[j] <= 'z'))) ++j;
            i = j;  // the letter too (or the end)
        }
    }
    return out;
}

// The pieces are views into `text`, so its storage must outlive them. "Building [=> ] 3/9", a
// carriage return and "error: x" give just "error: x".
std::vector<std::string_view> cargo_output_lines(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto cr = text.find('\r');
        const auto piece = text.substr(0, cr);
        const auto trimmed = base::trim_ascii(piece);
        if (!trimmed.empty() && !trimmed.starts_with("Building [")) pieces.push_back(piece);
        if (cr == std::string_view::npos) break;
        text.remove_prefix(cr + 1);
    }
    return pieces;
}

std::optional<std::string> clean_tool_output(std::string_view chunk) {
    // Held in a local because `pieces` points into it. Escapes go first, since a coloured progress
    // bar would not start with "Building [" otherwise.
    const auto text = strip_terminal_escapes(chunk);
    const auto pieces = cargo_output_lines(text);
    if (pieces.empty()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '\n';
        out += pieces[i];
    }
    return out;
}

std::string exit_code_text(std::uint32_t code) {
    if (code & 0x80000000u) return fmt::format("exit code: 0x{:x}", code);
    return fmt::format("exit code: {}", code);
}

std::string exit_status_text(const platform::ExitStatus& status) {
    if (status.signal != 0) return platform::status_text(status);
    return exit_code_text(static_cast<std::uint32_t>(status.code));
}

// The views point into `first`, which must outlive the result. Each line is searched for in all of
// `second`, which suits the few lines kept here.
std::vector<std::string_view> lines_not_in(std::span<const std::string> first, std::span<const std::string> second) {
    std::vector<std::string_view> fresh;
    for (const auto& line : first)
        if (std::find(second.begin(), second.end(), line) == second.end()) fresh.push_back(line);
    return fresh;
}

std::string step_failure_text(std::string_view step, std::string_view status, std::span<const std::string> first_errors,
                              std::span<const std::string> tail, const fs::path& log) {
    std::string joined;
    for (std::size_t i = 0; i < tail.size(); ++i) joined += (i ? "\n" : "") + tail[i];
    // An error line still in the tail would be shown twice, so only the others go on top, with an
    // ellipsis marking the gap. First errors e1, e2 and tail e2, x print as e1, the ellipsis, e2,
    // x. With nothing left over, the label speaks only of the end of the output.
    const auto fresh = lines_not_in(first_errors, tail);
    std::string errors;
    for (auto line : fresh) errors += fmt::format("{}\n", line);
    if (!fresh.empty()) errors += "\u2026\n";
    const std::string_view label = fresh.empty() ? "The end of its output" : "Its first errors and the end of its output";
    return fmt::format("{} failed ({}). {}, the whole of it in {}:\n{}{}", step, status, label, base::display(log), errors,
                       failure_detail(joined));
}

bool mentions_smart_app_control(std::string_view text) { return text.find("os error 4551") != std::string_view::npos; }

std::string smart_app_control_message(std::string_view detail) {
    const auto explanation = i18n::translate(
        "Windows' Smart App Control is blocking the build (os error 4551). It only lets signed programs run, and a "
        "native build runs programs no one has signed: the ones it compiles on this computer and some of the "
        "compiler's own. To build native mods, turn it off in Windows Security > App & browser control > Smart App "
        "Control settings, then build again. On some Windows versions it can't be turned back on without reinstalling "
        "Windows. Content mods (.tvmod) need no build and work with it on.");
    return fmt::format("{}\n\n{}", explanation, detail);
}

std::vector<std::string> culprit_list(const CompilerReport& report) {
    auto culprits = report.culprits;
    std::sort(culprits.begin(), culprits.end());
    // unique drops only neighbouring repeats, so it depends on the sort above.
    culprits.erase(std::unique(culprits.begin(), culprits.end()), culprits.end());
    return culprits;
}

std::string compile_failure_text(const CompilerReport& report, std::string_view message) {
    const auto culprits = culprit_list(report);
    std::string header;
    // Culprits "b 2", "a 1", "b 2" give the header "a 1, b 2:". With none there is no header line.
    for (std::size_t i = 0; i < culprits.size(); ++i) header += (i ? ", " : "") + culprits[i];
    if (!header.empty()) header += ":\n";
    std::string body;
    // Nothing is put between errors, so each one has to bring its own final line feed.
    for (const auto& error : report.errors) body += error;
    return header + body + std::string(message);
}

base::expected<void, StepFailure> run_logged_process(platform::Command command, int log_fd, std::string_view step,
                                                     const fs::path& log_path, const MessageReader& reader,
                                                     const LineObserver& observer) {
    command.err = platform::Stdio::Pipe;
    if (reader) command.out = platform::Stdio::Pipe;
    auto started = platform::start(std::move(command));
    // The last value marks that the program never ran, which callers can tell from a program that
    // ran and failed.
    if (!started) return base::unexpected(StepFailure{started.error().message(), {}, {}, false});
    auto& child = *started;

    CompilerReport report;
    std::jthread reading;
    // A thread of its own, because a child blocked on a full output pipe would stop writing
    // standard error and both sides would wait forever. `report` is declared before the thread, so
    // on an early exit the thread is joined before `report` is destroyed.
    if (reader) reading = std::jthread([&report, &reader, out = child.take_output()]() mutable { report = reader(std::move(out)); });

    std::vector<std::string> first_errors;
    std::deque<std::string> tail;
    bool refused = false;
    auto err = child.take_error();
    // Read to the end: stopping early would lose the rest of the log and
    // end the child with a broken pipe.
    platform::LineReader lines(err.get());
    while (auto raw = lines.next()) {
        auto line = base::lossy_text(*raw);
        if (auto cleaned = clean_tool_output(line)) (void)platform::write_all(log_fd, *cleaned + "\n");
        // The observer gets the line with its escapes and progress bars, not the cleaned text that
        // goes to the log.
        if (observer) observer(line);
        if (mentions_smart_app_control(line)) refused = true;
        // The line as read: one that cargo's progress bar leads is shown among
        // the last lines, not twice.
        if (line.starts_with("error") && first_errors.size() < first_error_lines) first_errors.push_back(line);
        if (tail.size() == tail_lines) tail.pop_front();
        // Moves the line away, so it must stay the last use of it. Dropping the oldest first keeps
        // the tail at 12 lines.
        tail.push_back(std::move(line));
    }
    err = platform::FileDescriptor{};
    const auto finished = child.wait();
    // `report` belongs to the reading thread until this join; using it earlier would be a data
    // race.
    if (reading.joinable()) reading.join();
    // Waiting fails only when something else reaped the child: its status is lost.
    if (!finished || (finished->status.code < 0 && finished->status.signal == 0))
        return base::unexpected(StepFailure{base::system_text(ECHILD), {}, {}});
    if (finished->status.success()) return {};

    // The helpers take spans, which need contiguous storage that a deque doesn't have.
    const std::vector<std::string> tail_list(tail.begin(), tail.end());
    const auto text = step_failure_text(step, exit_status_text(finished->status), first_errors, tail_list, log_path);
    auto message = compile_failure_text(report, text);
    // The message is searched too, because compiler errors arrive through standard output and
    // never pass the line check in the loop.
    if (refused || mentions_smart_app_control(message)) message = smart_app_control_message(message);
    std::string joined;
    for (std::size_t i = 0; i < tail_list.size(); ++i) joined += (i ? "\n" : "") + tail_list[i];
    // The tail is handed on as read, even where the message shows the tool's error reworded.
    return base::unexpected(StepFailure{std::move(message), std::move(joined), culprit_list(report)});
}

}  // namespace native_mods
