// A release's Markdown notes as plain text for a terminal, and the one line of
// them the home page shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace game_builds {

// CommonMark without extensions, as text: headings and paragraphs end in an
// empty line, list items keep "- " or their number, links show their address.
// Always ends in exactly one line break. Fails only when the Markdown reader
// can't be loaded.
base::Result<std::string> release_notes_text(std::string_view markdown);
// The first line of the text with at least 25 bytes that is not a rule, without
// leading "- ", cut to 140 characters (or the room given) and "…"; none when
// every line is short (or the notes can't be read).
std::optional<std::string> release_notes_headline(std::string_view markdown, std::size_t characters = 140);

}  // namespace game_builds
