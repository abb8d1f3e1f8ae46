// Marks (accents and the like) by the Unicode character database's general
// categories and canonical decompositions.
#pragma once

#include <string>
#include <string_view>

namespace base::unicode {

bool is_mark(char32_t c);  // general category Mn, Mc or Me

// Letters with marks as their base letters ("Été" gives "Ete", "Ǖ" gives "U"),
// marks that stand alone dropped, everything else kept. Invalid sequences
// become U+FFFD first.
std::string fold_marks(std::string_view text);

}  // namespace base::unicode
