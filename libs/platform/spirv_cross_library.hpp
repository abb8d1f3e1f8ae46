// SPIRV-Cross's C API, opened on the first shader pack check rather than
// linked: it writes Metal and HLSL from SPIR-V, and nothing else needs it.
// Its header gives the types only.
#pragma once

#include <spirv_cross/spirv_cross_c.h>

#include <string_view>

#include "base/error.hpp"

namespace platform::spirv_cross {

// The functions the launcher calls.
struct Api {
    decltype(&::spvc_context_create) context_create;
    decltype(&::spvc_context_destroy) context_destroy;
    decltype(&::spvc_context_get_last_error_string) last_error;
    decltype(&::spvc_context_parse_spirv) parse_spirv;
    decltype(&::spvc_context_create_compiler) create_compiler;
    decltype(&::spvc_compiler_create_compiler_options) create_options;
    decltype(&::spvc_compiler_options_set_uint) options_set_uint;
    decltype(&::spvc_compiler_install_compiler_options) install_options;
    decltype(&::spvc_compiler_compile) compile;
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<Api> load_api(std::string_view library = "libspirv-cross-c-shared.so.0");

// Loaded once for the process, on first use.
base::Result<const Api*> api();

}  // namespace platform::spirv_cross
