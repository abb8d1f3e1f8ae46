/*
 * Converts launch options between text and values: a one-line summary, the environment as
 * NAME=value words, and memory amounts in MiB. Reading an environment leans on split_command_line
 * to remove quotes and escapes before names are checked, and writing one adds the double quotes
 * and backslashes which that splitter undoes. The functions share no state; bad input comes back
 * as an error or an invalid value.
 */
#include "launch_options/options.hpp"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "launch_options/hooks.hpp"
#include "platform/memory.hpp"

namespace launch_options {
namespace {

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

bool valid_name(std::string_view name) {
    if (name.empty() || !is_name_start(name.front())) return false;
    for (char c : name)
        if (!is_name_char(c)) return false;
    return true;
}

std::optional<std::uint64_t> decimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // For an unsigned type from_chars takes no sign and skips no blanks. The end check refuses
    // "12x", and the error code catches numbers beyond 64 bits.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

bool is_set(std::string_view text) { return !base::unicode::trim(text).empty(); }

std::optional<std::string> launch_options_summary(const Options& o) {
    std::vector<std::string> phrases;
    if (is_set(o.pre_launch))
        phrases.push_back(i18n::translate_with("runs {command} first", {{"command", base::unicode::trim(o.pre_launch)}}));
    if (is_set(o.wrapper))
        phrases.push_back(i18n::translate_with("through {wrapper}", {{"wrapper", base::unicode::trim(o.wrapper)}}));
    if (is_set(o.post_exit))
        phrases.push_back(i18n::translate_with("runs {command} after", {{"command", base::unicode::trim(o.post_exit)}}));
    if (o.gamemode) phrases.emplace_back(i18n::translate("with GameMode"));
    if (o.mangohud) phrases.emplace_back(i18n::translate("with MangoHud"));
    if (o.dedicated_gpu) phrases.emplace_back(i18n::translate("on the dedicated GPU"));
    // One variable has a whole phrase of its own, so a translation need not fit the plural
    // wording.
    if (o.env.size() == 1) phrases.emplace_back(i18n::translate("with 1 variable"));
    if (o.env.size() > 1)
        phrases.push_back(i18n::translate_with("with {count} variables", {{"count", std::to_string(o.env.size())}}));
    if (phrases.empty()) return std::nullopt;
    return fmt::format("{}", fmt::join(phrases, ", "));
}

base::Result<std::map<std::string, std::string>> parse_launch_env(std::string_view text) {
    std::map<std::string, std::string> env;
    for (const auto& word : split_command_line(text)) {
        // Only the first '=' divides the word: OPTS=-Da=b gives the name OPTS and the value -Da=b.
        auto eq = word.find('=');
        if (eq == std::string::npos) return base::fail(fmt::format("{}: write it as NAME=value", word));
        auto name = word.substr(0, eq);
        if (!valid_name(name))
            return base::fail(
                fmt::format("{}: a variable's name is letters, digits and _, not starting with a digit", name));
        // A repeated name keeps its last value, and NAME= stores an empty one. Blank text has no
        // words and gives an empty map, not an error.
        env[name] = word.substr(eq + 1);
    }
    return env;
}

std::string format_launch_env(const std::map<std::string, std::string>& env) {
    std::string out;
    // The map is sorted by name, so the order in which variables were typed is not kept.
    for (const auto& [name, value] : env) {
        if (!out.empty()) out += ' ';
        // An empty value counts as not plain and is written as NAME="".
        bool plain = !value.empty() && value.find_first_of(" \"'\\") == std::string::npos;
        if (plain) {
            out += fmt::format("{}={}", name, value);
            continue;
        }
        std::string escaped;
        for (char c : value) {
            // Inside double quotes the splitter unescapes just these two characters, so a single
            // quote goes out unescaped: it's "ok" becomes it's \"ok\".
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        out += fmt::format("{}=\"{}\"", name, escaped);
    }
    return out;
}

MemoryAmount parse_memory_mb(std::string_view typed) {
    std::string text(base::unicode::trim(typed));
    if (text.empty()) return std::monostate{};
    // Folds ASCII capitals so that "4GB" and "OFF" match the tests below.
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (text == "off") return std::monostate{};
    std::string_view number = text;
    std::uint64_t factor = 1;
    // "4gb" ends in b, so this test does not catch it. A number without a unit is taken as MiB.
    if (number.ends_with("g")) {
        number.remove_suffix(1);
        factor = 1024;
    } else if (number.ends_with("gb")) {
        number.remove_suffix(2);
        factor = 1024;
    } else if (number.ends_with("mb")) {
        number.remove_suffix(2);
    } else if (number.ends_with("m")) {
        number.remove_suffix(1);
    }
    // Taking the unit off "4 gb" leaves "4 ", so the blanks are trimmed again.
    number = base::unicode::trim(number);
    // A unit or sign alone is invalid, not "nothing set".
    if (number.empty() || number == "+" || number == "-") return InvalidMemory{};
    if (number.front() == '+') number.remove_prefix(1);
    auto value = decimal(number);
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    // The value is bounded before it is multiplied, so the product cannot wrap in 64 bits. "4g"
    // gives 4096; "4194304g" would be 2^32 MiB and is refused.
    if (!value || *value > most || *value * factor > most) return InvalidMemory{};
    return static_cast<std::uint32_t>(*value * factor);
}

std::uint32_t total_memory_mb() {
    auto bytes = platform::total_memory_bytes();
    // The shift divides by 2^20 and rounds down: 16 GiB gives 16384. An unknown size and one below
    // 1 MiB both come out as 0 and take the fallback.
    auto mb = bytes ? static_cast<std::uint32_t>(*bytes >> 20) : 0u;
    return mb == 0 ? 65536u : mb;
}

}  // namespace launch_options
