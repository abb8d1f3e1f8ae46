// The rules a decoded manifest must keep, in the order they run; each gives
// the first broken rule's sentence (without the file name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-shader-api/manifest.hpp"

namespace torvane_shader_api::checking {

base::Result<std::vector<ShaderOption>> check_options(const std::vector<RawOption>& raw);
base::Result<std::vector<Page>> check_pages(const std::vector<RawPage>& raw, const std::vector<ShaderOption>& options);

// Option queries by exact id; an id naming no option gives false.
bool has_option(const std::vector<ShaderOption>& options, std::string_view id);
bool is_bool_option(const std::vector<ShaderOption>& options, std::string_view id);
bool is_resolution_option(const std::vector<ShaderOption>& options, std::string_view id);
bool is_distance_option(const std::vector<ShaderOption>& options, std::string_view id);
bool is_cell_count_option(const std::vector<ShaderOption>& options, std::string_view id);

// Tags, materials with the shadow's solid ids, textures, lights, then the
// budget, reflection, shadow and displacement, into `out`.
base::Result<void> check_tags(const Raw& raw);
base::Result<void> check_materials(const Raw& raw);
base::Result<std::vector<Texture>> check_textures(const std::vector<RawTexture>& raw);
base::Result<void> check_lights(const Raw& raw);
base::Result<void> check_effects(const Raw& raw, Manifest& out);

// A TOML value written as TOML ("x" quoted, 3.5, true), for messages.
std::string written(const TomlValue& v);
// Any white space of Unicode in the text.
bool has_whitespace(std::string_view text);

}  // namespace torvane_shader_api::checking
