// A stage's module: the prelude, the pack's sources in their order, the
// entry points, each part with its byte range.
#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "torvane-shader-api/prelude/library.hpp"
#include "torvane-shader-api/prelude.hpp"

namespace torvane_shader_api {
namespace {

// Builds the WGSL text of one stage as a row of named parts, and turns an offset in that text back
// into a part, line and column. compose_stage makes the first part from stage_prelude and
// append_pack_resources, then adds the pack's files and the entry points. push_part does the
// appending and records each range, which is what lets locate_in_stage find the part by a plain
// search. post_outputs fixes the order in which pass outputs get their binding numbers.
void append_struct(std::string& out, const DocumentedStruct& record) {
    out += fmt::format("struct {} {{\n", record.name);
    for (const auto& field : record.fields) out += fmt::format("    {}: {},\n", field.name, field.type);
    out += "}\n";
}

// Returns a pointer into the manifest, so it lasts no longer than the manifest does, or null when
// the stage is absent. Post leaves the switch because its passes sit in a list; the first one with
// this file is taken.
const Stage* stage_of(const Manifest& manifest, StageKind kind, std::string_view file) {
    // The parameter has to stay a reference, or the pointer would lead to a dead copy.
    auto present = [](const std::optional<Stage>& stage) { return stage ? &*stage : nullptr; };
    switch (kind) {
        case StageKind::Sky: return present(manifest.sky);
        case StageKind::Material: return present(manifest.material);
        case StageKind::Vertex: return present(manifest.vertex);
        case StageKind::Weather: return present(manifest.weather);
        case StageKind::Tonemap: return present(manifest.tonemap);
        case StageKind::Post: break;
    }
    auto pass = std::ranges::find(manifest.post, file, &Stage::file);
    return pass == manifest.post.end() ? nullptr : &*pass;
}

bool listed(const std::vector<std::string>& paths, std::string_view path) {
    return std::ranges::find(paths, path) != paths.end();
}

void push_source(ComposedStage& stage, const PackFiles& files, const std::string& path) {
    auto found = files.find(path);
    bool usable = found != files.end() && base::is_utf8(found->second);
    push_part(stage, path, usable ? std::string_view(found->second) : std::string_view());
}

// Appended to every stage's prelude: the pack's textures, and a post stage's
// outputs of other passes.
void append_pack_resources(std::string& out, const Manifest& manifest, StageKind kind) {
    for (std::size_t i = 0; i < manifest.textures.size(); ++i) {
        const auto& id = manifest.textures[i].id;
        // Textures count from 16 and their samplers from 24, so texture 2 gets 18 and 26. That
        // leaves room for eight textures before the two ranges meet.
        out += fmt::format("@group(3) @binding({}) var {}: texture_2d<f32>;\n", 16 + i, id);
        out += fmt::format("@group(3) @binding({}) var {}_sampler: sampler;\n", 24 + i, id);
    }
    if (kind != StageKind::Post) return;
    auto outputs = post_outputs(manifest);
    for (std::size_t j = 0; j < outputs.size(); ++j)
        out += fmt::format("@group(3) @binding({}) var {}: texture_2d<f32>;\n", 32 + j, outputs[j].first);
}

}  // namespace

std::string stage_prelude(StageKind kind, bool api_0_2) {
    std::string out = api_0_2 ? "// Torvane shader API 0.2 prelude (docs/api/shaders-reference-0.2.md)\n"
                              : "// Torvane shader API prelude (docs/api/shaders-reference.md)\n";
    append_struct(out, frame_struct(api_0_2));
    append_struct(out, input_struct(kind));
    // The material module also holds the vertex stage's code and the displacement entry, which
    // name these structs.
    if (kind == StageKind::Material) {
        append_struct(out, surface_struct());
        append_struct(out, vertex_input_struct());
        append_struct(out, displacement_input_struct());
    }
    for (const auto& binding : prelude_bindings(kind))
        out += fmt::format("@group(3) @binding({}) {};\n", binding.binding, binding.declaration);
    if (api_0_2) out += colour_functions();
    switch (kind) {
        case StageKind::Material:
            append_material_functions(out, api_0_2);
            out += shadow_library();
            break;
        case StageKind::Vertex: out += shadow_library(); break;
        case StageKind::Post:
            out += post_library();
            out += shadow_library();
            break;
        case StageKind::Sky:
        case StageKind::Weather:
        case StageKind::Tonemap: break;
    }
    return out;
}

void push_part(ComposedStage& stage, std::string name, std::string_view text) {
    std::uint64_t start = stage.text.size();
    // `text` must not view stage.text itself: growing it can move the bytes, and text.back() is
    // read afterwards. Pushing "ab" at offset 10 records 10 to 13, and an empty text still records
    // one byte.
    stage.text += text;
    if (text.empty() || text.back() != '\n') stage.text += '\n';
    stage.parts.push_back({std::move(name), start, stage.text.size()});
}

ComposedStage compose_stage(const ShaderPack& pack, StageKind kind, std::string_view file) {
    const Manifest& manifest = pack.manifest;
    bool api_0_2 = manifest.api == ShaderApi::V0_2;
    ComposedStage stage;
    std::string prelude = stage_prelude(kind, api_0_2);
    append_pack_resources(prelude, manifest, kind);
    push_part(stage, std::string(prelude_part), prelude);

    for (const auto& path : manifest.shared)
        if (path != file) push_source(stage, pack.files, path);
    static const std::vector<std::string> no_files;
    const Stage* own = stage_of(manifest, kind, file);
    const auto& files = own ? own->files : no_files;
    for (const auto& path : files)
        if (path != file && !listed(manifest.shared, path)) push_source(stage, pack.files, path);
    // The loops above skip this path, so this is its one copy even when a list names it too.
    push_source(stage, pack.files, std::string(file));

    // The material module holds the vertex stage's code too. Its own file is
    // skipped as well: a second copy of it could only clash with the first.
    if (kind == StageKind::Material && manifest.vertex) {
        // A copy, since the vertex stage's own file is appended. With shared [lib], vertex files
        // [lib, wave] and vertex file bend, only wave and bend are added.
        std::vector<std::string> vertex_paths = manifest.vertex->files;
        vertex_paths.push_back(manifest.vertex->file);
        for (const auto& path : vertex_paths)
            if (path != file && !listed(files, path) && !listed(manifest.shared, path))
                push_source(stage, pack.files, path);
    }

    std::string entries(entry_text(kind, api_0_2));
    // This text calls the pack's `displacement` function, so a module that lacks one would not
    // validate with it.
    if (kind == StageKind::Material && manifest.displacement) entries += displacement_entry();
    push_part(stage, std::string(entries_part), entries);
    return stage;
}

StageLocation locate_in_stage(const ComposedStage& stage, std::uint64_t offset) {
    if (stage.parts.empty()) return {"", 1, 1};
    // The ranges are half-open, so an offset on a boundary belongs to the later part.
    auto part = std::ranges::find_if(stage.parts, [&](const StagePart& p) { return p.start <= offset && offset < p.end; });
    if (part == stage.parts.end()) part = std::prev(stage.parts.end());
    offset = std::clamp(offset, part->start, part->end);
    std::string_view before = std::string_view(stage.text).substr(part->start, offset - part->start);
    auto line = 1 + static_cast<std::uint64_t>(std::ranges::count(before, '\n'));
    auto last_feed = before.rfind('\n');
    std::uint64_t column = last_feed == std::string_view::npos ? before.size() + 1 : before.size() - last_feed;
    return {part->name, line, column};
}

std::vector<std::pair<std::string, float>> post_outputs(const Manifest& manifest) {
    std::vector<std::pair<std::string, float>> outputs;
    for (const auto& pass : manifest.post) {
        if (!pass.output) continue;
        // The first scale is kept: passes a at 0.5, b without a scale and a at 1.0 give a 0.5 and
        // b 1.
        if (std::ranges::find(outputs, *pass.output, &std::pair<std::string, float>::first) != outputs.end()) continue;
        outputs.emplace_back(*pass.output, pass.scale.value_or(1.0f));
    }
    return outputs;
}

}  // namespace torvane_shader_api
