// The prelude's library texts, for the prelude writer.
#pragma once

#include <string>
#include <string_view>

#include "torvane-shader-api/prelude.hpp"

namespace torvane_shader_api {

std::string_view colour_functions();
void append_material_functions(std::string& out, bool api_0_2);
std::string_view shadow_library();
std::string_view post_library();

}  // namespace torvane_shader_api
