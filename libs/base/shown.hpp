// Text from outside (a file's names, a service's titles) made safe to print
// on a terminal line: control characters and the bidirectional formatting
// characters are written as escapes, so a name can neither break a line nor
// move the cursor, recolour the terminal or reorder what follows it.
#pragma once

#include <string>
#include <string_view>

namespace base {

// "\n", "\r" and "\t" as those two characters; other C0 controls, DEL and
// bytes that are not UTF-8 as "\x1b"; C1 controls and the bidirectional
// embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069) as
// "\u202e"; everything else as it is.
std::string shown_text(std::string_view text);

// The same but for "\n", kept: for a message whose line breaks are its own,
// every name and path in it escaped by `shown_text` when it was put in.
std::string shown_lines(std::string_view text);

}  // namespace base
