// A whole pack checked: every stage, whether shader code can read every
// option, and every texture, with all the problems found at once.
#include <algorithm>

#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/manifest/texts.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace torvane_shader_api {
namespace {

// `stage` points into the manifest, which must outlive the list.
struct StageToCheck {
    StageKind kind;
    const Stage* stage;
};

// Absent stages are skipped and post passes keep the manifest's order. This order carries through
// to the issues and to `VerifiedShaderPack::stages`.
std::vector<StageToCheck> stages_in_order(const Manifest& manifest) {
    std::vector<StageToCheck> out;
    auto add = [&](StageKind kind, const std::optional<Stage>& stage) {
        if (stage) out.push_back({kind, &*stage});
    };
    add(StageKind::Sky, manifest.sky);
    add(StageKind::Vertex, manifest.vertex);
    add(StageKind::Material, manifest.material);
    add(StageKind::Weather, manifest.weather);
    for (const auto& pass : manifest.post) out.push_back({StageKind::Post, &pass});
    add(StageKind::Tonemap, manifest.tonemap);
    return out;
}

// Must give the same types as `option_type` in interface.cpp; otherwise the declaration suggested
// here would be refused by the interface check.
std::string_view override_type(const OptionKind& kind) {
    switch (kind.index()) {
        case 0: return "bool";
        case 1: return "f32";
        case 2: return "i32";
        default: return "u32";
    }
}

// Needs every stage of the manifest in `stages`: one left out would make the options it alone
// declares look unused.
void check_options(const Manifest& manifest, const std::vector<CompiledStage>& stages, std::vector<Issue>& issues) {
    // These set the shadow map itself and need no shader code.
    std::vector<std::string_view> map_options;
    if (manifest.shadow) {
        if (manifest.shadow->resolution_option) map_options.push_back(*manifest.shadow->resolution_option);
        if (manifest.shadow->distance_option) map_options.push_back(*manifest.shadow->distance_option);
    }
    for (const auto& option : manifest.options) {
        // An option that sets the shadow's resolution or distance is excused even when no stage
        // declares it.
        if (std::ranges::find(map_options, option.id) != map_options.end()) continue;
        // One stage is enough, and only the name is compared: a wrong type has already failed that
        // stage in `check_stage_interface`.
        bool declared = std::ranges::any_of(stages, [&](const CompiledStage& stage) {
            return std::ranges::find(stage.module.overrides, option.id, &wgsl::Override::name) != stage.module.overrides.end();
        });
        if (!declared)
            issues.push_back({std::string(manifest_file),
                              fmt::format("option {}: no stage declares `override {}: {}`", texts::quote(option.id),
                                          option.id, override_type(option.kind))});
    }
}

}  // namespace

base::expected<VerifiedShaderPack, std::vector<Issue>> check_shader_pack(const ShaderPack& pack) {
    auto folder = translator_folder();
    if (!folder)
        return base::unexpected(std::vector<Issue>{
            {std::string(manifest_file), "the shader translator could not start: no wgsl-translator folder holds "
                                         "translate.mjs (TORVANE_SHADER_TRANSLATOR names one)"}});
    // One translator serves every stage and lives until the check returns.
    Translator translator(*folder);
    return check_shader_pack(pack, translator);
}

// Stages and textures are both gone through to the end, adding to one issue list; the pack passes
// only if that list is still empty.
base::expected<VerifiedShaderPack, std::vector<Issue>> check_shader_pack(const ShaderPack& pack, Translator& translator) {
    const Manifest& manifest = pack.manifest;
    std::vector<Issue> issues;
    std::vector<CompiledStage> stages;
    for (const auto& [kind, stage] : stages_in_order(manifest)) {
        auto compiled = compile_stage(pack, kind, stage->file, translator);
        if (!compiled) {
            // A translator that cannot start fails every stage alike: said once.
            const auto& found = compiled.error();
            // Recognised by its shape alone: a single issue on the manifest file, as
            // `compile_stage` makes for translator errors. A stage problem reported that way would
            // also end the whole check here, and the issues of earlier stages would not be
            // returned.
            if (found.size() == 1 && found.front().file == manifest_file) return base::unexpected(found);
            issues.insert(issues.end(), found.begin(), found.end());
            continue;
        }
        // `compile_stage` sets the label to the file; the stage's name, when given, replaces it.
        compiled->label = stage->name.value_or(stage->file);
        stages.push_back(std::move(*compiled));
    }
    // A failed stage's overrides are unknown, so options are judged only
    // when every stage passed.
    if (issues.empty()) check_options(manifest, stages, issues);

    std::vector<VerifiedTexture> textures;
    for (const auto& texture : manifest.textures) {
        auto bytes = pack.files.find(texture.file);
        // A texture missing from the pack is passed on as empty bytes, so `check_texture` words
        // that error as well, and it lands under the texture's file.
        auto image = check_texture(bytes == pack.files.end() ? std::string_view() : std::string_view(bytes->second));
        if (!image) {
            issues.push_back({texture.file, image.error()});
            continue;
        }
        textures.push_back({texture.id, texture.file, texture.linear, texture.repeat, std::move(*image)});
    }
    // Past this point nothing was skipped, so `stages` and `textures` match the manifest entry for
    // entry.
    if (!issues.empty()) return base::unexpected(std::move(issues));
    // False only when a material stage sets fog to false; no material stage, or one that leaves
    // fog unset, gives true.
    bool fog = !manifest.material || manifest.material->fog.value_or(true);
    // The manifest is copied because the pack is only borrowed; stages and textures are moved.
    return VerifiedShaderPack{std::move(stages), std::move(textures), manifest, fog};
}

}  // namespace torvane_shader_api
