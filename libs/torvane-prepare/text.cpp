/*
 * Cuts text into lines, quotes text through the JSON writer and words an elapsed time. The line
 * splitter walks the bytes and asks at each whether a break starts there and how long it is.
 */
#include "torvane-prepare/text.hpp"

#include "torvane-prepare/pyjson.hpp"

#include <fmt/format.h>

namespace torvane_prepare {

std::string in_quotes(std::string_view text) {
    std::string out;
    pyjson::write_str(out, text);
    return out;
}

namespace {

// The length of the line break at `at`, or 0.
std::size_t break_length(std::string_view text, std::size_t at) {
    // Made unsigned because a plain char may be negative and would then miss the cases from 0xC2
    // up.
    const auto c = static_cast<unsigned char>(text[at]);
    switch (c) {
        // Taken as one break, so that a CR LF b gives two lines and no empty one between.
        case '\r': return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        case '\n': case 0x0B: case 0x0C: case 0x1C: case 0x1D: case 0x1E: return 1;
        case 0xC2: return at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85 ? 2 : 0;
        case 0xE2:
            // The size is tested first, so a sequence cut off at the end of the text is not read
            // past.
            return at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[at + 2]) == 0xA8 ||
                            static_cast<unsigned char>(text[at + 2]) == 0xA9)
                       ? 3
                       : 0;
        default: return 0;
    }
}

}  // namespace

std::vector<std::string_view> splitlines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = break_length(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        // The lines are views, so the text must outlive them.
        lines.push_back(text.substr(start, at - start));
        at += length;
        start = at;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string took(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return fmt::format(" in {:.1f} s", elapsed.count());
}

}  // namespace torvane_prepare
