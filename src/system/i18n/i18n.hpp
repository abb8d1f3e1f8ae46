#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// Every text the launcher shows is looked up by its English source text in the
// current interface language, falling back to the source text itself.
namespace i18n {

// A position in the list of interface languages; 0 is English.
using Language = std::uint8_t;

inline constexpr std::size_t language_count = 87;
inline constexpr Language english = 0;
inline constexpr Language brazilian_portuguese = 8;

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

// A placeholder name (without braces) and its value.
using Argument = std::pair<std::string_view, std::string_view>;
// The translation with each "{name}" replaced by the value of its first
// argument of that name, in one pass: a value is never filled itself. A
// placeholder without an argument stays as written.
std::string translate_with(std::string_view source, std::initializer_list<Argument> arguments);
std::string translate_with(std::string_view source, std::span<const Argument> arguments);

// The code ("en", "pt-br", "haw"), the language's own name and its catalogue
// (a JSON object from English source texts to translations); a value outside
// the list gives English's.
std::string_view language_code(Language language);
std::string_view native_name(Language language);
std::string_view catalogue(Language language);

// Every code in list order joined by `separator`, with `last` before the final
// one: "en, fr, …, szl or vec" for a refusal, "en|fr|…|vec" for a help text.
std::string joined_codes(std::string_view separator, std::string_view last);

// A language code or a locale name: "fr_CA.UTF-8" is French, "pt_BR" Brazilian
// Portuguese, "pt-BR-x" Portuguese, "nb-NO" Norsk; none when nothing matches.
std::optional<Language> language_from_code(std::string_view text);

// The language the system's preferences select: the colon list of LANGUAGE,
// then the first set of LC_ALL, LC_MESSAGES and LANG; English when none matches.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
Language detect_system_language(const EnvironmentLookup& environment);
Language detect_system_language();

namespace testing {
// Test builds only: use `json` as the language's catalogue from now on. Texts
// handed out earlier stay valid.
void replace_catalogue(Language language, std::string json);
}  // namespace testing

}  // namespace i18n
