// Unicode rules for the launcher's texts: case mapping, White_Space, Alphabetic, the
// identifier characters and the number categories. The tables are generated from the
// Unicode character database at build time, so the result never depends on the locale the process was started in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base::unicode {

// ---- Properties of one code point (values above U+10FFFF have none) ----

bool is_whitespace(char32_t c);  // White_Space
bool is_alphabetic(char32_t c);  // Alphabetic
enum class Number { none, decimal_digit /* Nd */, letter /* Nl */, other /* No */ };
Number number_kind(char32_t c);
// A number of the categories Nd, Nl or No.
bool is_numeric(char32_t c);
bool is_alphanumeric(char32_t c);
bool is_cased(char32_t c);
bool is_case_ignorable(char32_t c);
// XID_Start and XID_Continue: the characters of identifiers (UAX #31).
bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// ---- Simple case mapping: one code point to one ----

char32_t simple_lower(char32_t c);
char32_t simple_upper(char32_t c);

// ---- Full case mapping of UTF-8 text ----
// The simple mapping with the unconditional special casings (U+0130 lowers to "i" and
// U+0307, "ß" uppers to "SS"), and Σ lowers to ς at the end of a word. Language rules
// (Turkish, Lithuanian) are not applied. Invalid sequences become U+FFFD first, so the
// result is always UTF-8; it may be longer than the input.

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
// The capitals of a text that stands for a name on its own (an initial on a
// tile or a badge) or of a heading set in capitals: `to_upper`, except that
// Georgian Mkhedruli letters keep their form. Their Mtavruli capitals are a
// titling style that ordinary Georgian writing never uses, and the window's
// fonts draw none of them.
std::string to_upper_initial(std::string_view text);

// ---- White space in UTF-8 text ----

std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
// The pieces between runs of white space, empty pieces left out.
std::vector<std::string_view> split_whitespace(std::string_view text);

}  // namespace base::unicode
