/*
 * Finds the default browser and the program to start for a private window. The desktop file id
 * from `xdg-settings` gives the browser's kind, and the first such file found in the application
 * folders gives its Exec line, which is unescaped and cut down to the program. A doubt at any step
 * ends in no browser instead of a guess. The outcome, found or not, is worked out once per process
 * and shared between threads.
 */
#include "private_window/private_window.hpp"
#include "base/lines.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"

#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "base/text.hpp"

namespace private_window {
namespace {

// Changes ASCII letters only and keeps the length, so that offsets found in the result also fit
// the original text.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The Exec value of the [Desktop Entry] group.
std::optional<std::string> entry_exec(std::string_view text) {
    bool in_entry = false;
    for (const auto line : base::split_lines(text)) {
        // Other groups, such as "[Desktop Action new-window]", may have Exec lines of their own;
        // these are passed over.
        if (line.starts_with('[')) in_entry = line == "[Desktop Entry]";
        else if (in_entry && line.starts_with("Exec")) {
            auto rest = base::trim_ascii(line.substr(4));
            // A longer key that merely begins with "Exec" has no '=' at this point and is skipped,
            // while "Exec = firefox %u" gives "firefox %u".
            if (rest.starts_with('=')) return std::string(base::trim_ascii(rest.substr(1)));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view private_switch(BrowserKind kind) {
    switch (kind) {
    case BrowserKind::Edge: return "--inprivate";
    case BrowserKind::Opera: return "--private";
    case BrowserKind::Firefox: return "--private-window";
    // Covers the Chromium-based kinds not named above; a kind added to the enum also lands here
    // unless it gets its own case.
    default: return "--incognito";
    }
}

std::optional<BrowserKind> browser_kind(std::string_view name) {
    const std::string lower = ascii_lower(name);
    constexpr std::array<std::pair<std::string_view, BrowserKind>, 7> order = {{
        {"edge", BrowserKind::Edge},
        {"brave", BrowserKind::Brave},
        {"vivaldi", BrowserKind::Vivaldi},
        {"opera", BrowserKind::Opera},
        {"firefox", BrowserKind::Firefox},
        {"chromium", BrowserKind::Chromium},
        {"chrome", BrowserKind::Chrome},
    }};
    // The first word in the table's order wins, not the first in the name: a name with both
    // "chrome" and "edge" is taken as Edge.
    for (const auto& [word, kind] : order)
        if (lower.find(word) != std::string::npos) return kind;
    return std::nullopt;
}

std::optional<std::string> command_program(std::string_view command) {
    command = base::trim_ascii(command);
    if (command.starts_with('"')) {
        command.remove_prefix(1);
        // Without a closing quote, `find` gives npos and the whole remainder is taken.
        auto program = command.substr(0, command.find('"'));
        if (program.empty()) return std::nullopt;
        return std::string(program);
    }
    auto at = ascii_lower(command).find(".exe");
    if (at == std::string::npos) return std::nullopt;
    // The position comes from the lowered copy, but the text is cut from the original; the 4 keeps
    // ".exe" itself.
    return std::string(command.substr(0, at + 4));
}

std::optional<std::string> exec_program(std::string_view exec) {
    // String escapes first...
    std::string text;
    // Two layers of escaping are undone in turn, so four backslashes inside quotes become two here
    // and one in the quoted part below. An unknown escape yields its second character, and a lone
    // backslash at the end stays.
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            char c = exec[++i];
            text += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            text += exec[i];
        }
    }
    // ...then the first argument, quoted or not.
    std::string_view rest = base::trim_ascii(text);
    std::string program;
    if (rest.starts_with('"')) {
        std::size_t i = 1;
        for (; i < rest.size() && rest[i] != '"'; ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            program += rest[i];
        }
        // The loop ran out without meeting a closing quote, so the line is malformed.
        if (i == rest.size()) return std::nullopt;
    } else {
        program = std::string(rest.substr(0, rest.find_first_of(" \t")));
    }
    // A '%' starts a field code such as %u, and these are not expanded here, so a program
    // containing one is refused.
    if (program.empty() || program.find('%') != std::string::npos) return std::nullopt;
    return program;
}

BrowserSource system_browser_source() {
    BrowserSource source;
    source.default_browser = []() -> std::optional<std::string> {
        platform::Command command;
        command.argv = {"xdg-settings", "get", "default-web-browser"};
        command.environment = platform::inherited_environment();
        command.out = platform::Stdio::Pipe;
        // A desktop that does not answer must not hold the look-up up for long.
        auto ran = platform::run(std::move(command), std::chrono::seconds(10));
        if (!ran || ran->timed_out || !ran->status.success()) return std::nullopt;
        auto id = base::trim_ascii(ran->out);
        if (id.empty()) return std::nullopt;
        return std::string(id);
    };
    // The user's own folder goes first, so a desktop file there takes precedence over a system one
    // of the same name.
    if (auto data = platform::data_folder()) source.application_folders.push_back(*data / "applications");
    const auto dirs = platform::env::bytes("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
    std::string_view list = dirs;
    while (!list.empty()) {
        auto cut = list.find(':');
        auto dir = list.substr(0, cut);
        // Empty and relative entries are dropped: "/a::b:/c" adds only "/a/applications" and
        // "/c/applications".
        if (!dir.empty() && dir.front() == '/') source.application_folders.push_back(std::filesystem::path(dir) / "applications");
        list = cut == std::string_view::npos ? std::string_view() : list.substr(cut + 1);
    }
    return source;
}

std::optional<PrivateBrowser> find_private_browser(const BrowserSource& source) {
    auto id = source.default_browser ? source.default_browser() : std::nullopt;
    if (!id) return std::nullopt;
    auto kind = browser_kind(*id);
    if (!kind) return std::nullopt;
    // A desktop file id names no folder: anything with a slash is not one.
    if (id->find('/') != std::string::npos || !id->ends_with(".desktop")) return std::nullopt;
    for (const auto& folder : source.application_folders) {
        auto text = platform::read_text(folder / *id);
        if (!text) continue;
        auto exec = entry_exec(*text);
        // The first readable file decides. If it has no usable Exec line, later folders are not
        // tried, since it hides any file of the same name there.
        if (!exec) return std::nullopt;
        auto program = exec_program(*exec);
        if (!program) return std::nullopt;
        return PrivateBrowser{*program, *kind};
    }
    return std::nullopt;
}

namespace {

// The process's one answer; `known` is set once `answer` holds it.
struct KeptBrowser {
    std::once_flag once;
    std::optional<PrivateBrowser> answer;
    std::atomic<bool> known{false};
};

KeptBrowser& kept_browser() {
    static KeptBrowser kept;
    return kept;
}

}  // namespace

std::optional<PrivateBrowser> private_window_browser() {
    auto& kept = kept_browser();
    // Callers arriving during the look-up wait for it to finish. If it throws, nothing is kept and
    // the next call tries again.
    std::call_once(kept.once, [&kept] {
        kept.answer = find_private_browser(system_browser_source());
        kept.known.store(true, std::memory_order_release);
    });
    return kept.answer;
}

std::optional<std::optional<PrivateBrowser>> known_private_window_browser() {
    auto& kept = kept_browser();
    // Pairs with the release store: whoever sees true also sees the finished `answer`. The outer
    // none means not known yet, the inner none that no suitable browser was found.
    if (!kept.known.load(std::memory_order_acquire)) return std::nullopt;
    return kept.answer;
}

}  // namespace private_window
