#include "base/text.hpp"
#include "base/counted.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <vector>

#include "base/unicode.hpp"

namespace base {

bool ascii_iequal(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string lower_text(std::string_view text) { return unicode::to_lower(text); }

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
    std::string out = std::to_string(n);
    out += ' ';
    if (n == 1) {
        out += one;
    } else if (many.empty()) {
        out += one;
        out += 's';
    } else {
        out += many;
    }
    return out;
}

std::string lossy_text(std::string_view text) {
    if (is_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    while (!text.empty()) append_utf8(out, take_code_point(text));
    return out;
}

bool path_within(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto parts = [](const std::filesystem::path& path) {
        std::vector<std::string> out;
        for (const auto& part : path) {
            if (!part.empty()) out.push_back(lower_text(part.native()));
        }
        return out;
    };
    const auto inner = parts(a);
    const auto outer = parts(b);
    if (outer.size() > inner.size()) return false;
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

}  // namespace base
