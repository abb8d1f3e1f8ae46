// A stage's whole WGSL module put together: the game's prelude (the frame
// uniform, the stage's input structs, its bindings and library functions),
// the pack's sources, then the entry points the game wraps around the pack's
// function. Every part keeps its byte range so a position in the module maps
// back to a pack file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "torvane-shader-api/torvane-shader-api.hpp"

namespace torvane_shader_api {

enum class StageKind : std::uint8_t { Sky, Material, Vertex, Weather, Post, Tonemap };

struct StagePart {
    std::string name;  // "<prelude>", "<entries>" or a pack path
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// The parts tile `text` from 0 without gaps and each ends with a line feed.
struct ComposedStage {
    std::string text;
    std::vector<StagePart> parts;
};

struct StageLocation {
    std::string part;
    std::uint64_t line = 0;    // from 1
    std::uint64_t column = 0;  // from 1, in bytes
};

inline constexpr std::string_view prelude_part = "<prelude>";
inline constexpr std::string_view entries_part = "<entries>";

// The reference tables the prelude is written from; the docs are the pack
// authors' reference and never reach the WGSL.
struct StructField {
    std::string_view name;
    std::string_view type;
    std::string_view doc;
};
struct DocumentedStruct {
    std::string_view name;
    std::string_view doc;
    std::span<const StructField> fields;
};
struct PreludeBinding {
    std::string_view name;
    std::string_view declaration;
    std::string_view doc;
    std::uint32_t binding = 0;
};

// Fields 0 to 48 are the 0.1 interface; 0.2 appends the display's.
const DocumentedStruct& frame_struct(bool api_0_2);
// The kind's input struct (for the material stage: MaterialInput).
const DocumentedStruct& input_struct(StageKind kind);
// The material prelude's further structs.
const DocumentedStruct& surface_struct();
const DocumentedStruct& vertex_input_struct();
const DocumentedStruct& displacement_input_struct();
std::span<const PreludeBinding> prelude_bindings(StageKind kind);

// The comment line, `Frame`, the input structs, the bindings and the
// library functions; the pack's own resources are not in it.
std::string stage_prelude(StageKind kind, bool api_0_2);
// The entry points the game adds, without the displacement one.
std::string_view entry_text(StageKind kind, bool api_0_2);
// Appended to the material entry text when the pack asks for displacement.
std::string_view displacement_entry();
// The block atlas readers a material stage is parsed with before its entry
// part is there (the entry part begins with the same text).
std::string_view block_stubs();

// Appends one part, ending it with a line feed when it lacks one.
void push_part(ComposedStage& stage, std::string name, std::string_view text);
// `file` is the stage's `file`; for a post stage it picks the first pass
// reading it. A missing or non-UTF-8 source adds an empty part.
ComposedStage compose_stage(const ShaderPack& pack, StageKind kind, std::string_view file);
// An offset past every part falls into the last one.
StageLocation locate_in_stage(const ComposedStage& stage, std::uint64_t offset);
// The post passes' distinct outputs at their first appearance, with that
// pass's scale (1 when it sets none).
std::vector<std::pair<std::string, float>> post_outputs(const Manifest& manifest);

}  // namespace torvane_shader_api
