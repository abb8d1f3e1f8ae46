// The list steps inside reading and changing which packs are on: the entries
// of the resourcePacks option, the rows of one shader pack listed twice, and
// the lines of a key:value settings file with one key set.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packs/pack_records.hpp"

namespace packs {

// The text after "file/" of each entry that begins with it (letter case counts).
std::vector<std::string> enabled_resource_pack_names(std::vector<std::string> entries);
// Shader packs: the first row of each pack (a game pack by its id, any other
// by its name) stays, later ones go. Resource packs are left as they are.
void drop_repeated_shader_packs(std::vector<PackRow>& rows, PackKind kind);
// The lines with the first "{key}:..." line, while `found` is clear, made
// "{key}:{value}" and `found` set; every other line unchanged.
std::vector<std::string> replace_option_line(std::span<const std::string_view> lines, std::string_view key,
                                             std::string_view value, bool& found);

}  // namespace packs
