// JSON text components flattened to plain text, and pack descriptions as one line.
#pragma once

#include <string>

#include "json/value.hpp"

namespace packs {

// Strings as they are, arrays element by element, objects by `text` (else
// `translate`, its key untranslated) followed by `extra`; nothing else adds text.
void flatten_text_component(const json::Value& value, std::string& out);

// Flattened, each "§" dropped with the character after it, line feeds as
// spaces, white space trimmed at both ends.
std::string pack_description_line(const json::Value& description);

}  // namespace packs
