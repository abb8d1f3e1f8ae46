/*
 * Formats the strings and numbers that go into messages. Numbers start as the shortest scientific
 * digits from std::to_chars; plain_of then moves the point so that no exponent is left, and listed
 * uses it for middling magnitudes but keeps a trimmed exponent for very large or small ones. NaN
 * and the infinities are turned into words first, because the later steps look for digits and an
 * exponent.
 */
#include "torvane-shader-api/manifest/texts.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "base/quoting.hpp"

namespace torvane_shader_api::texts {

namespace {

template <class F>
std::string shortest(F value, std::chars_format format) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

template <class F>
std::string special(F value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-inf" : "inf";
}

// The shortest digits, laid out without an exponent: fixed notation would
// print all digits of a large value's binary expansion (1e39 as 9999...112).
template <class F>
std::string plain_of(F value, bool point) {
    if (!std::isfinite(value)) return special(value);
    std::string s = shortest(value, std::chars_format::scientific);  // "-1.2345e+03"
    std::string out;
    std::size_t at = 0;
    if (s[0] == '-') {
        out = "-";
        at = 1;
    }
    auto e = s.find('e');
    std::string digits;
    for (std::size_t i = at; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    int exponent = std::stoi(s.substr(e + 1));
    // 1234.5 arrives as 1.2345e+03: digits 12345, whole 4, giving 1234.5. For 1e39 whole is 40, so
    // 39 zeros follow the 1. For 0.05 whole is -1, so one zero goes between the point and the 5.
    int whole = exponent + 1;  // digits before the point
    if (whole >= static_cast<int>(digits.size())) out += digits + std::string(static_cast<std::size_t>(whole) - digits.size(), '0');
    else if (whole > 0) out += digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
    else out += "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
    if (point && out.find('.') == std::string::npos) out += ".0";
    return out;
}

}  // namespace

std::string quote(std::string_view text) { return base::debug_quoted(text, {.all_unprintable = true}); }

std::string plain(double value, bool point) { return plain_of(value, point); }
// Not widened to double: 0.1f would then print as 0.10000000149011612.
std::string plain(float value, bool point) { return plain_of(value, point); }

std::string listed(float value) {
    if (!std::isfinite(value)) return special(value);
    float magnitude = std::fabs(value);
    // Zero is kept out: its exponent is all zeros, and the trimming below needs a nonzero digit to
    // find.
    if (magnitude >= 1e16f || (magnitude != 0 && magnitude < 1e-4f)) {
        std::string s = shortest(value, std::chars_format::scientific);  // "1e+20", "1.5e-05"
        auto e = s.find('e');
        std::string exponent = s.substr(e + 1);
        bool negative = exponent[0] == '-';
        std::size_t digits = exponent.find_first_not_of("+-0");
        return s.substr(0, e) + "e" + (negative ? "-" : "") + exponent.substr(digits);
    }
    return plain_of(value, true);
}

}  // namespace torvane_shader_api::texts
