// The checks of a pack's stages: each problem an `Issue`, all of them
// reported at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "torvane-shader-api/prelude.hpp"
#include "wgsl/wgsl.hpp"

namespace torvane_shader_api {

struct Issue {
    std::string file;
    std::string message;
    std::uint64_t line = 0;  // from 1; 0 when the problem has no position
    std::uint64_t column = 0;

    // "{file}:{line}:{column}: {message}", or "{file}: {message}" without a position.
    std::string text() const;
};

// 8-bit RGBA, rows top to bottom; each side 1 to 2048.
struct TextureImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One texture file, a PNG, decoded; the error is the text shown under its file.
base::expected<TextureImage, std::string> check_texture(std::string_view bytes);

// `module` is the stage parsed without its entry part (a material stage
// with the block stubs after it); `composed` is the stage without its
// entry part. The issues come in the checks' order; none stops the others.
std::vector<Issue> check_stage_interface(const wgsl::Module& module, const ComposedStage& composed,
                                         const Manifest& manifest, StageKind kind, std::string_view file);

}  // namespace torvane_shader_api

namespace torvane_shader_api {

class Translator;

// The composed text parsed by the translator; a failure is one issue, at
// the first label's place when it has one, its text added unless empty or
// already said. Our own reader goes first, as the guard whose limits keep
// text nested too deep from the translator, and gives the declarations the
// interface checks read.
base::expected<wgsl::Module, Issue> parse_stage_source(const ComposedStage& composed, Translator& translator);

// A stage's source before its validation: composed, parsed without and then
// with its entry part, and its interface checked. The module of the whole
// text, or every issue found.
base::expected<wgsl::Module, std::vector<Issue>> check_stage_source(const ShaderPack& pack, StageKind kind,
                                                                    std::string_view file, Translator& translator);

}  // namespace torvane_shader_api

namespace torvane_shader_api {

// A stage whose source passed its checks.
struct CompiledStage {
    std::string file;
    std::string label;  // the stage's `name`, else its file
    StageKind kind = StageKind::Sky;
    wgsl::Module module;  // of the whole text, entry part included
    std::string source;   // the composed text without its entry part
    std::uint64_t expressions = 0;
    std::uint64_t texture_reads = 0;
};

// What one stage may hold, counted over all its functions, the game's own included.
inline constexpr std::uint64_t stage_expression_limit = 20000;
inline constexpr std::uint64_t stage_texture_read_limit = 64;

struct VerifiedTexture {
    std::string id;
    std::string file;
    bool linear = true;
    bool repeat = true;
    TextureImage image;
};

struct VerifiedShaderPack {
    std::vector<CompiledStage> stages;  // sky, vertex, material, weather, each post pass, tonemap
    std::vector<VerifiedTexture> textures;
    Manifest manifest;
    bool material_fog = true;
};

// Every stage, the options' overrides and the textures; every problem found,
// stages' first, then options', then textures'.
base::expected<VerifiedShaderPack, std::vector<Issue>> check_shader_pack(const ShaderPack& pack);

}  // namespace torvane_shader_api

namespace torvane_shader_api {

class Translator;

enum class ConstantSet : std::uint8_t { Defaults, Minimums, Maximums };
std::string_view to_text(ConstantSet set);  // "defaults", "minimums", "maximums"
// An option's value in a set: a bool 0 or 1, a choice its index.
double option_value(const ShaderOption& option, ConstantSet set);

// The override step: every `override` becomes a `const` of its value here
// (else its initializer; with `zero_fallback` else zero), and when `entry`
// is named every other entry point is cut out; all else stays as it was.
// A failure is "missing value for override `{name}`".
base::expected<std::string, std::string> specialise(std::string_view text, const wgsl::Module& module,
                                                   const std::vector<std::pair<std::string, double>>& values,
                                                   std::optional<std::string_view> entry, bool zero_fallback);

// One stage through its checks and, with every option set at its defaults,
// minimums and maximums, through the translator for every entry point and
// target. A translator that cannot start is the one issue on the manifest.
base::expected<CompiledStage, std::vector<Issue>> compile_stage(const ShaderPack& pack, StageKind kind,
                                                                std::string_view file, Translator& translator);

}  // namespace torvane_shader_api

namespace torvane_shader_api {

// The translator's folder: TORVANE_SHADER_TRANSLATOR, else wgsl-translator/
// beside the program, else where scripts/setup.sh put it; none when no such
// folder holds translate.mjs.
std::optional<std::filesystem::path> translator_folder();

// The same with a translator of the caller's (a test's time limit, say).
base::expected<VerifiedShaderPack, std::vector<Issue>> check_shader_pack(const ShaderPack& pack, Translator& translator);

}  // namespace torvane_shader_api
