/*
 * Turns the text of the Windows process tools into ids and rows, and decides from such rows
 * whether a move must wait. The decision compares normalised names first and looks at paths only
 * for general tools such as java, so it works the same on rows from any system. Nothing here
 * starts a process or reads the system.
 */
#include "desktop_seams/desktop_seams.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "json/reader.hpp"

namespace desktop_seams {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The whole field must be a number: from_chars stops at the first other character, so "12a" is
// caught by the end check, and 4294967296 by the range error. A leading plus is removed because
// from_chars does not accept one.
std::optional<std::uint32_t> parse_pid(std::string_view text) {
    text = base::trim_ascii(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A missing member and one that is not a string, such as null, both become empty text, so a row
// without a path is still kept.
std::string string_member(const json::Value& value, std::string_view name) {
    const json::Value* member = value.find(name);
    const json::String* text = member ? member->as_string() : nullptr;
    return text ? *text : std::string();
}

}  // namespace

std::vector<std::uint32_t> parse_tasklist(std::string_view output, std::string_view program, std::uint32_t own_pid) {
    const std::string text = base::lossy_text(output);
    std::vector<std::uint32_t> pids;
    for (const auto raw : base::split_lines(text)) {
        std::string_view line = base::trim_ascii(raw);
        while (!line.empty() && line.front() == '"') line.remove_prefix(1);
        while (!line.empty() && line.back() == '"') line.remove_suffix(1);
        // With the outer quotes gone, a line reads a.exe","42","Console. Splitting at
        // quote-comma-quote gives a.exe and then 42, and leaves commas inside a field alone.
        const size_t first = line.find("\",\"");
        if (first == std::string_view::npos) continue;
        if (!base::ascii_iequal(line.substr(0, first), program)) continue;
        std::string_view second = line.substr(first + 3);
        // When no further field follows, find() gives npos and the whole rest is taken.
        second = second.substr(0, second.find("\",\""));
        auto pid = parse_pid(second);
        if (!pid || *pid == own_pid) continue;
        pids.push_back(*pid);
    }
    std::sort(pids.begin(), pids.end());
    // unique() drops only neighbouring duplicates, so it relies on the sort above.
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    return pids;
}

base::Result<std::vector<ProcessRow>> parse_process_rows(std::string_view output) {
    auto parsed = json::parse(output);
    if (!parsed) return base::fail(json::to_error(parsed.error(), "Could not read running processes: {}"));
    std::vector<ProcessRow> rows;
    auto add = [&rows](const json::Value& element) {
        rows.push_back({string_member(element, "Name"),
                        fmt::format("{} {}", string_member(element, "ExecutablePath"),
                                    string_member(element, "CommandLine"))});
    };
    if (const auto* array = parsed->as_array()) {
        for (const auto& element : *array) add(element);
    } else {
        add(*parsed);  // PowerShell prints a lone object when one process matches
    }
    return rows;
}

// Both kinds of slash end a folder part: "C:\Games\Torvane-Client.EXE" becomes "torvane-client".
// Lower-casing comes before the suffix test so that ".EXE" is cut as well.
std::string normalised_name(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name = name.substr(slash + 1);
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ascii_lower);
    if (lowered.ends_with(".exe")) lowered.resize(lowered.size() - 4);
    return lowered;
}

// Names in the first list block wherever they run; those in the second are common tools and block
// only when their text mentions one of the roots.
std::optional<std::string> blocking_process(const std::vector<ProcessRow>& rows,
                                            std::span<const std::filesystem::path> roots) {
    static constexpr std::string_view always[] = {"torvane-client", "torvane-server", "torvane-prepare"};
    static constexpr std::string_view when_in_root[] = {"java", "javaw", "cargo", "rustc", "torvane-mixins"};
    // Roots and process text go through the same change, so "C:\Data" and "c:/data" compare equal.
    auto with_slashes = [](std::string text) {
        std::replace(text.begin(), text.end(), '\\', '/');
        return base::lower_text(text);
    };
    std::vector<std::string> normalised_roots;
    for (const auto& root : roots) normalised_roots.push_back(with_slashes(root.string()));

    for (const auto& row : rows) {
        const auto name = normalised_name(row.name);
        if (std::find(std::begin(always), std::end(always), name) != std::end(always)) return name;
        if (std::find(std::begin(when_in_root), std::end(when_in_root), name) == std::end(when_in_root)) continue;
        const auto text = with_slashes(row.text);
        for (const auto& root : normalised_roots) {
            // Searches the path and the command line together, so a java started from elsewhere
            // blocks when an argument names a root.
            if (text.find(root) != std::string::npos) return name;
        }
    }
    return std::nullopt;
}

std::string blocking_message(std::string_view name) {
    return fmt::format("Close games, servers and native builds before moving data ({} is running).", name);
}

}  // namespace desktop_seams
