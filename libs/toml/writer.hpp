// TOML text from a tree, every table's keys in byte order: what a rewritten
// manifest looks like (its comments and layout are not kept).
#pragma once

#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace torvane_toml {

// `table` as a document: plain keys first, then each table under its header
// ([a.b], [[bin]] for an array of tables), keys bare where TOML allows and
// quoted otherwise (target."cfg(windows)".build-dependencies).
std::string write_document(const Value& table);
// Which control characters a basic string writes in their short escapes; the
// others are written \uXXXX.
enum class ShortEscapes {
    All,             // \b \t \n \f \r
    TabAndLineEnds,  // \t \n \r
    None,
};
// A text as a TOML basic string: quotes, backslashes and control characters escaped.
std::string basic_string_text(std::string_view text, ShortEscapes short_escapes = ShortEscapes::All);

}  // namespace torvane_toml
