// A WOFF (1.0) font unpacked into the plain font file it wraps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace window_fonts {

// The font's tables in their directory's order, each inflated when stored
// compressed and padded to four bytes; none when `woff` is not a whole WOFF
// file (wrong signature, a table outside the file, a table that does not
// inflate to its stated size).
std::optional<std::string> sfnt_from_woff(std::string_view woff);

}  // namespace window_fonts
