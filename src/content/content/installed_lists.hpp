// The list steps that keep an instance's records of installed content in
// step: entries of mod-browser.json, files set aside by automatic replacement,
// the lines of torvane-mods.txt, and the numbers of a version text. Locking
// the folder and writing a changed list back are the callers' business.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "installed/auto.hpp"
#include "installed/entries.hpp"

namespace content {

// Removes the entries of one project of one source; the rest keep their order.
void drop_entries_of_project(std::vector<installed::Entry>& entries, shared_enums::SourceId source,
                             std::string_view project);
// Removes the registry's entries of a project id, whatever their kind.
void drop_registry_entries(std::vector<installed::Entry>& entries, std::string_view project);
// Removes the set-aside records of a project id, whatever their source.
void drop_kept_of_project(std::vector<installed::auto_::Kept>& kept, std::string_view project);

// The lines of torvane-mods.txt that do not set "mod.{id}" (the text before
// the first ':' trimmed), in file order, each without its line break.
std::vector<std::string_view> mods_file_lines_except(std::string_view text, std::string_view mod_id);

// One number per '.'-separated part; a part that is not an unsigned 32-bit
// decimal (one leading '+' allowed) gives 0.
std::vector<std::uint32_t> version_number_parts(std::string_view text);

}  // namespace content
