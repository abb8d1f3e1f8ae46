/*
 * Resolves the SPIRV-Cross C functions used for checking shader packs into a table of pointers. A
 * load attempt ends at the first symbol that can't be found, and the loader's reason is wrapped in
 * a sentence naming the package to install. The process-wide table is built on first use and
 * shared by pointer.
 */
#include "platform/spirv_cross_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace platform::spirv_cross {
namespace {

base::Result<Api> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(name));
    // Filled completely or not returned at all, so callers need not test single pointers for null.
    Api api{};
    TORVANE_TRY(library.resolve("spvc_context_create", api.context_create));
    TORVANE_TRY(library.resolve("spvc_context_destroy", api.context_destroy));
    TORVANE_TRY(library.resolve("spvc_context_get_last_error_string", api.last_error));
    TORVANE_TRY(library.resolve("spvc_context_parse_spirv", api.parse_spirv));
    TORVANE_TRY(library.resolve("spvc_context_create_compiler", api.create_compiler));
    TORVANE_TRY(library.resolve("spvc_compiler_create_compiler_options", api.create_options));
    TORVANE_TRY(library.resolve("spvc_compiler_options_set_uint", api.options_set_uint));
    TORVANE_TRY(library.resolve("spvc_compiler_install_compiler_options", api.install_options));
    TORVANE_TRY(library.resolve("spvc_compiler_compile", api.compile));
    return api;
}

}  // namespace

base::Result<Api> load_api(std::string_view library) {
    auto api = resolve_all(library);
    if (api) return api;
    return base::fail(fmt::format("The shader cross-compiler could not be loaded ({}). Install Debian's "
                                  "libspirv-cross-c-shared0 package to check shader packs.",
                                  api.error().message()));
}

base::Result<const Api*> api() {
    // Initialisation of a local static runs once even when threads race here. A failed load is
    // remembered too and is not tried again in this process.
    static const base::Result<Api> loaded = load_api();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace platform::spirv_cross
