// How values are written inside the manifest's messages.
#pragma once

#include <string>
#include <string_view>

namespace torvane_shader_api::texts {

// In double quotes; backslash, quote, tab, CR, LF and NUL escaped with a
// backslash, other non-printable characters as \u{hex}.
std::string quote(std::string_view text);

// Shortest digits that read back, never an exponent; inf, -inf, NaN.
// `point` appends ".0" to a whole number.
std::string plain(double value, bool point = false);
std::string plain(float value, bool point = false);

// A number inside a list or a range: whole numbers keep ".0", magnitudes
// from 1e16 up or below 1e-4 take an exponent (1e20, 1e-5).
std::string listed(float value);

}  // namespace torvane_shader_api::texts
