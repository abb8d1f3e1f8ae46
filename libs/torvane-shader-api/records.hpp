// The records of torvane-shaders.toml as decoded: kinds and presence checked,
// values not yet judged. Each field's absence gives what its default says.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toml/value.hpp"

namespace torvane_shader_api {

// Any TOML value, as an option's default and bounds hold it.
using TomlValue = torvane_toml::Value;

// One shape serves the sky, material, vertex, weather, tonemap and post entries of Raw, so nothing
// here says which fields suit which stage. The optionals keep an absent key apart from a given
// one: without a fog key the field is nullopt, while fog = false holds false.
struct Stage {
    std::string file;
    std::vector<std::string> files;
    std::optional<std::string> name;
    std::optional<bool> fog;
    std::optional<bool> clouds;
    std::optional<bool> sun;
    std::optional<bool> stars;
    std::optional<float> scale;
    std::optional<std::string> output;
};

struct RawFrame {
    std::optional<std::string> blend;
};

struct RawOption {
    std::string id;
    std::string name;
    std::string description;
    std::string type;
    // Kept as a TOML value, like min and max: nothing here ties its kind to the text in type, so a
    // reader has to check the kind first.
    TomlValue default_value;
    std::optional<TomlValue> min;
    std::optional<TomlValue> max;
    std::optional<double> step;
    std::optional<std::vector<std::string>> values;
};

struct RawPage {
    std::string id;
    std::string name;
    std::string description;
    // The type holds 0 to 255, so a larger number cannot be carried here.
    std::uint8_t columns = 2;
    std::vector<std::string> items;
};

struct SpriteTag {
    std::string id;
    std::vector<std::string> sprites;
};

struct Material {
    std::uint32_t id = 0;
    std::vector<std::string> sprites;
    std::vector<std::string> blocks;
    bool translucent = false;
};

struct RawTexture {
    std::string id;
    std::string file;
    std::optional<std::string> filter;
    std::optional<std::string> wrap;
};

using Color = std::array<float, 3>;

struct LightColor {
    // The braces zero all three floats; a bare std::array would leave them indeterminate in a
    // default-made record.
    Color color{};
    std::vector<std::string> blocks;
};

struct ParticleLight {
    std::vector<std::string> particles;
    Color color{};
    float reach = 0;
};

struct RawBudget {
    // Raw holds the budget as a plain member, so a missing budget shows only as this being empty,
    // which differs from 0.
    std::optional<double> gpu_ms;
};

struct Reflection {
    std::optional<std::string> option;
};

struct Shadow {
    // The defaults count only once a Shadow exists: Raw holds nullopt without one, while a Shadow
    // with no keys set gives 2048 and 128.
    std::uint32_t resolution = 2048;
    float distance = 128.0f;
    std::vector<std::uint32_t> solid_materials;
    std::optional<std::string> option;
    std::optional<std::string> resolution_option;
    std::optional<std::string> distance_option;
};

struct RawDisplacement {
    float distance = 12.0f;
    std::uint32_t cells = 16;
    std::optional<std::string> option;
    std::optional<std::string> cells_option;
    std::optional<std::string> steps_option;
};

// The whole manifest, its 27 keys in declared order.
struct Raw {
    std::uint32_t schema = 0;
    std::string id;
    std::string name;
    std::string version;
    std::string api;
    std::string description;
    std::vector<std::string> authors;
    std::optional<std::string> license;
    std::vector<std::string> shared;
    std::optional<Stage> sky;
    std::optional<Stage> material;
    std::optional<Stage> vertex;
    std::optional<Stage> weather;
    // Unlike the single stages this is a list: none given is an empty vector, not nullopt.
    std::vector<Stage> post;
    std::optional<Stage> tonemap;
    std::optional<RawFrame> frame;
    std::vector<RawOption> options;
    std::vector<RawPage> pages;
    std::vector<SpriteTag> tags;
    std::vector<Material> materials;
    std::vector<RawTexture> textures;
    std::vector<LightColor> lights;
    std::vector<ParticleLight> particle_lights;
    RawBudget budget;
    std::optional<Reflection> reflection;
    std::optional<Shadow> shadow;
    std::optional<RawDisplacement> displacement;
};

}  // namespace torvane_shader_api
