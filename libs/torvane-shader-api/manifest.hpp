// torvane-shaders.toml: decoded into `Raw` (form only: keys, kinds,
// presence), then checked into `Manifest`, the one record the rest of the
// launcher reads. Both stop at the first fault.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "toml/value.hpp"
#include "torvane-shader-api/records.hpp"

namespace torvane_shader_api {

inline constexpr std::string_view manifest_file = "torvane-shaders.toml";

// The first fault of decoding: where it stands and the keys that lead to it.
struct DecodeError {
    std::string message;
    std::optional<torvane_toml::Range> range;
    std::vector<std::string> path;  // outermost first; array elements add nothing
    std::shared_ptr<const std::string> text;  // the whole manifest, shared by copies

    // With a range and the text: the position line, the line itself with
    // carets under the fault, then the message, each line ended by a line
    // feed. Otherwise the message and, for a non-empty path, "in `a.b`".
    std::string display() const;
};

base::expected<Raw, DecodeError> decode_manifest(std::string_view text);

enum class ShaderApi : std::uint8_t { V0_1, V0_2 };
std::string_view to_text(ShaderApi api);

enum class FrameBlend : std::uint8_t { Gamma, Linear };

struct BoolOption {
    bool default_value = false;
};
struct FloatOption {
    float default_value = 0, min = 0, max = 0, step = 0;
};
struct IntOption {
    std::int32_t default_value = 0, min = 0, max = 0;
};
struct ChoiceOption {
    std::vector<std::string> values;
    std::uint32_t default_index = 0;
};
using OptionKind = std::variant<BoolOption, FloatOption, IntOption, ChoiceOption>;

struct ShaderOption {
    std::string id;
    std::string name;
    std::string description;
    OptionKind kind;
};

struct PageItem {
    enum class Kind : std::uint8_t { Option, Page, Blank };
    Kind kind = Kind::Blank;
    std::size_t index = 0;  // into `Manifest::options` or `Manifest::pages`
};

struct Page {
    std::string id;
    std::string name;
    std::string description;
    std::uint8_t columns = 2;
    std::vector<PageItem> items;
};

struct Texture {
    std::string id;
    std::string file;
    bool linear = true;
    bool repeat = true;
};

struct Displacement {
    std::optional<std::string> option;
    std::optional<std::string> steps_option;
    std::optional<std::string> cells_option;
    float distance = 12.0f;
    std::uint32_t cells = 16;
};

struct Manifest {
    std::string id;
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> authors;
    std::optional<std::string> license;
    ShaderApi api = ShaderApi::V0_1;
    FrameBlend blend = FrameBlend::Gamma;
    std::vector<std::string> shared;
    std::optional<Stage> sky;
    std::optional<Stage> material;
    std::optional<Stage> vertex;
    std::optional<Stage> weather;
    std::vector<Stage> post;
    std::optional<Stage> tonemap;
    std::vector<ShaderOption> options;
    std::vector<Page> pages;
    std::vector<SpriteTag> tags;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<LightColor> lights;
    std::vector<ParticleLight> particle_lights;
    std::optional<float> gpu_ms;
    std::optional<Reflection> reflection;
    std::optional<Shadow> shadow;
    std::optional<Displacement> displacement;

    // Every source path once, at its first place: `shared`, then sky,
    // material, vertex, weather, each post pass, tonemap; a stage's `files`
    // before its `file`.
    std::vector<std::string_view> source_files() const;
};

// The manifest checked; a failure reads "torvane-shaders.toml: {first broken rule}".
base::Result<Manifest> parse_manifest(std::string_view text);

// Not empty; split at "/", no component empty or starting with ".", and only
// ASCII letters, digits, ".", "_" and "-".
bool is_plain_path(std::string_view path);
// 1 to 64 bytes, a letter then letters, digits or "_", not starting "torvane_".
bool is_wgsl_identifier(std::string_view text);

}  // namespace torvane_shader_api
