/*
 * Takes single numbers out of the text files that Linux keeps under /proc. Each reading loads its
 * file whole, cuts the text at white space and parses one or two words strictly. A step that fails
 * ends in nullopt, so a missing reading is not mistaken for zero. Nothing is kept between calls.
 */
#include "torvane-bench/readings.hpp"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "base/lines.hpp"
#include "platform/files.hpp"

namespace bench {
namespace {

// The size limit handed to read_bytes, 1048576 bytes.
constexpr std::uint64_t small_file = 1 << 20;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        const auto start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::optional<double> parse_double(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "1.5x" gives nothing rather than 1.5.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view word) {
    // from_chars takes no leading plus, so one is removed: "+5" gives 5, while "+" and "++5" give
    // nothing.
    if (word.starts_with('+')) word.remove_prefix(1);
    if (word.empty() || word.front() == '+' || word.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<std::string> read(const std::filesystem::path& path) {
    auto text = platform::read_bytes(path, small_file);
    if (!text) return std::nullopt;
    return std::move(*text);
}

}  // namespace

std::optional<double> process_cpu_seconds(std::uint32_t pid, const std::filesystem::path& proc) {
    const auto text = read(proc / std::to_string(pid) / "stat");
    if (!text) return std::nullopt;
    // The name in parentheses may hold ")" and spaces itself: only what follows the last ")" is split.
    const auto close = text->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    const auto pieces = words(std::string_view(*text).substr(close + 1));
    // The name was the second field, so pieces[0] is the third, the state. The user and system
    // times, fields 14 and 15, are therefore at 11 and 12, and 13 pieces are the fewest that hold
    // both.
    if (pieces.size() < 13) return std::nullopt;
    const auto user = parse_double(pieces[11]);
    const auto system = parse_double(pieces[12]);
    if (!user || !system) return std::nullopt;
    // Ticks are counted as hundredths of a second: 250 and 50 give 3.0.
    return (*user + *system) / 100.0;
}

std::optional<std::uint64_t> process_rss_bytes(std::uint32_t pid, const std::filesystem::path& proc) {
    const auto text = read(proc / std::to_string(pid) / "status");
    if (!text) return std::nullopt;
    for (const auto line : base::split_lines(*text)) {
        if (!line.starts_with("VmRSS:")) continue;
        const auto pieces = words(line);
        if (pieces.size() < 2) return std::nullopt;
        const auto kib = parse_unsigned(pieces[1]);
        // The file counts in units of 1024 bytes, so 2048 gives 2097152. The limit is tested
        // before multiplying, as an unsigned product would wrap round silently.
        if (!kib || *kib > UINT64_MAX / 1024) return std::nullopt;
        return *kib * 1024;
    }
    return std::nullopt;
}

std::optional<double> load_average_1m(const std::filesystem::path& proc) {
    const auto text = read(proc / "loadavg");
    if (!text) return std::nullopt;
    const auto pieces = words(*text);
    if (pieces.empty()) return std::nullopt;
    // The first word of the file is the average over one minute.
    return parse_double(pieces[0]);
}

}  // namespace bench
