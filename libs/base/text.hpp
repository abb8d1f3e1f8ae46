// Text and path comparisons.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Invalid UTF-8 sequences replaced by U+FFFD, then the full lower-case mapping
// (unicode::to_lower).
std::string lower_text(std::string_view text);
// Equal but for the case of ASCII letters (header names, digests, program names).
bool ascii_iequal(std::string_view a, std::string_view b);
// Invalid UTF-8 sequences replaced by U+FFFD.
std::string lossy_text(std::string_view text);

// The six ASCII white-space bytes (space, \t, \n, \v, \f, \r).
inline constexpr std::string_view ascii_blanks = " \t\n\v\f\r";
// Without the `blanks` bytes at either end, byte by byte: for text that may
// not be UTF-8 or whose format only knows ASCII blanks. UTF-8 text trimmed by
// the Unicode rule uses `unicode::trim`.
std::string_view trim_ascii(std::string_view text, std::string_view blanks = ascii_blanks);

// A lies within B when B's components, as text and lower-cased, are a prefix of
// A's; equal paths lie within each other.
bool path_within(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace base
