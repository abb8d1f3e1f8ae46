// The optional parts a prepared build may lack (the built-in packs, the title
// panorama, the Unifont glyphs, the languages, the sounds), filled from the
// Minecraft folders found here, and the prepared state as the versions page
// says it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_context/folders.hpp"
#include "base/error.hpp"

namespace preparation {

// One line of progress or warning text.
using Lines = std::function<void(std::string_view line)>;
// Writes the line and a line end on standard error.
void print_progress_line(std::string_view line);

// A part's copier: the build folder, one Minecraft folder, the progress lines.
using Copier = base::Result<std::filesystem::path> (*)(const std::filesystem::path& build,
                                                          const std::optional<std::filesystem::path>& minecraft,
                                                          const std::function<void(std::string_view)>& progress);

struct ResourcePart {
    std::string_view label;   // "The sounds", ...
    std::string_view folder;  // "sounds", ...
    Copier copy;
};
const std::vector<ResourcePart>& resource_parts();

// The parts a prepared resources folder lacks, in table order; nothing for a
// folder that is not prepared (without torvane-resources.json).
std::vector<ResourcePart> missing_resource_rows(const std::filesystem::path& resources);

// Fills the parts versions/<tag> lacks, each from the first candidate
// Minecraft folder whose copy succeeds; a part that no folder gives is one
// line "{tag}: {label} not added: {reason}". Each build is repaired at most
// once per process, and one repair runs at a time. Never fails.
void add_missing_resource_parts(const run_context::Folders& folders, std::string_view tag,
                                const Lines& lines = print_progress_line);
// The same with the build's prepared resources folder already found.
void add_missing_resource_parts(const run_context::Folders& folders, std::string_view tag,
                                const std::filesystem::path& resources, const Lines& lines);

// The versions page's line for a build (translated).
std::string prepared_status_text(bool prepared, bool with_sounds, std::string_view version);

}  // namespace preparation
