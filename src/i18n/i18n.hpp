#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Every text the launcher shows is looked up by its English source text in the
// current interface language, falling back to the source text itself.
namespace i18n {

// A position in the list of interface languages; 0 is English.
using Language = std::uint8_t;

inline constexpr std::size_t language_count = 87;
inline constexpr Language english = 0;

// Process-wide; English until the window sets another. The command line and
// the MCP server never set it, so their texts stay in English.
Language current_language();
// A value outside the list selects English.
void set_language(Language language);

// The text in that language, or the source text when the language has no entry
// for it. Never fails; the result lives as long as the source or the process.
std::string_view lookup_translation(Language language, std::string_view source);

// lookup_translation in the current language.
std::string_view translate(std::string_view source);

}  // namespace i18n
