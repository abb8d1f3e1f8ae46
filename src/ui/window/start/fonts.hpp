// The bundled typefaces, registered before the first page is built.
#pragma once

#include <optional>
#include <string>

namespace window {

// Registers every embedded font file and the display family's substitution;
// the file that could not be registered, if one could not.
std::optional<std::string> register_fonts();

struct Start;
// A typeface that could not be registered ends the program in its crash
// report ("bundled fonts: {error}") once the window's entry returns.
void fonts_failed(const Start& start, const std::string& error);

}  // namespace window
