// Names hidden where they stand as whole words, letter case ignored: a log
// writes a player's name in any case ("Alex", "ALEX"), and the exact pass
// before this one finds only the case it was given.
#include <optional>
#include <string>
#include <vector>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "torvane-telemetry/scrub.hpp"

namespace telemetry {
namespace {

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Lower-casing keeps every character's byte length, so positions found in
// the lowered text are positions in the text itself.
bool lowering_keeps_positions(std::string_view text) {
    while (!text.empty()) {
        const auto before = text.size();
        const char32_t c = base::take_code_point(text);
        const std::size_t length = before - text.size();
        if (c == 0xFFFD && length != 3) return false;  // a bad byte lowers to three
        if (c == 0x130 || utf8_length(base::unicode::simple_lower(c)) != length) return false;
    }
    return true;
}

bool word_character(char32_t c) { return c == U'_' || base::unicode::is_alphanumeric(c); }

// The character that ends just before `at`.
std::optional<char32_t> before(std::string_view text, std::size_t at) {
    if (at == 0) return std::nullopt;
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::string_view rest = text.substr(start, at - start);
    return base::take_code_point(rest);
}

std::optional<char32_t> after(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    std::string_view rest = text.substr(at);
    return base::take_code_point(rest);
}


// Masks `needle` (lowered) where it stands as a whole word of `text`, whose
// lowered form `lowered` has the same byte positions; both are rewritten, so
// the next name needs no fresh lowering.
void mask_lowered(std::string& text, std::string& lowered, std::string_view needle, std::string_view mask) {
    if (needle.empty()) return;
    std::string out, lowered_out;
    std::size_t copied = 0;
    for (auto found = lowered.find(needle); found != std::string::npos; found = lowered.find(needle, found + needle.size())) {
        const auto end = found + needle.size();
        auto left = before(text, found);
        auto right = after(text, end);
        if ((left && word_character(*left)) || (right && word_character(*right))) continue;
        out.append(text, copied, found - copied);
        lowered_out.append(lowered, copied, found - copied);
        out.append(mask);
        lowered_out.append(mask);
        copied = end;
    }
    if (copied == 0) return;
    out.append(text, copied);
    lowered_out.append(lowered, copied);
    text = std::move(out);
    lowered = std::move(lowered_out);
}

bool positions_kept(std::string_view text, std::string_view lowered) {
    return lowered.size() == text.size() && lowering_keeps_positions(text);
}

std::string mask_one(std::string_view text, std::string_view name, std::string_view mask) {
    std::string out(text);
    std::string lowered = base::unicode::to_lower(text);
    if (!positions_kept(text, lowered)) {
        return replace_known(out, {std::string(name)}, mask);
    }
    mask_lowered(out, lowered, base::unicode::to_lower(name), mask);
    return out;
}

}  // namespace

std::string mask_words(std::string_view text, const std::vector<std::string>& names, std::string_view mask) {
    std::string out(text);
    if (names.empty()) return out;
    // A mask is plain ASCII, so the lowered text can follow the masking along
    // instead of being made again for every name, except where a capital
    // sigma's lowering hangs on what follows it.
    std::string lowered = base::unicode::to_lower(out);
    if (!positions_kept(out, lowered) || out.find("\xCE\xA3") != std::string::npos) {
        for (const auto& name : names) out = mask_one(out, name, mask);
        return out;
    }
    for (const auto& name : names) mask_lowered(out, lowered, base::unicode::to_lower(name), mask);
    return out;
}

}  // namespace telemetry
