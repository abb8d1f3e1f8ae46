/*
 * Looks up libcmark functions by name at run time and hands them out as one table of typed
 * pointers. cmark_api() is the shared entry: its first call goes through load_cmark_api() and
 * resolve_all(), and later calls reuse that outcome.
 */
#include "cmark_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace game_builds::detail {
namespace {

// The first symbol that does not resolve ends the lookup with its error, so a half-filled table is
// not returned.
base::Result<CmarkApi> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open(name));
    CmarkApi api{};
    TORVANE_TRY(library.resolve("cmark_parse_document", api.parse_document));
    TORVANE_TRY(library.resolve("cmark_node_free", api.node_free));
    TORVANE_TRY(library.resolve("cmark_iter_new", api.iter_new));
    TORVANE_TRY(library.resolve("cmark_iter_free", api.iter_free));
    TORVANE_TRY(library.resolve("cmark_iter_next", api.iter_next));
    TORVANE_TRY(library.resolve("cmark_iter_get_node", api.iter_get_node));
    TORVANE_TRY(library.resolve("cmark_node_get_type", api.node_get_type));
    TORVANE_TRY(library.resolve("cmark_node_get_list_type", api.node_get_list_type));
    TORVANE_TRY(library.resolve("cmark_node_get_list_start", api.node_get_list_start));
    TORVANE_TRY(library.resolve("cmark_node_get_url", api.node_get_url));
    TORVANE_TRY(library.resolve("cmark_node_get_literal", api.node_get_literal));
    return api;
}

}  // namespace

base::Result<CmarkApi> load_cmark_api(std::string_view library) {
    auto api = resolve_all(library);
    if (api) return api;
    return base::fail(fmt::format("The Markdown reader could not be loaded ({}). Install Debian's libcmark0.30.2 "
                                      "package to read release notes.",
                                      api.error().message()));
}

base::Result<const CmarkApi*> cmark_api() {
    // A function static is initialised once, even when threads race here. A failure is kept too:
    // installing the package helps only after a restart.
    static const base::Result<CmarkApi> loaded = load_cmark_api();
    if (!loaded) return base::fail(loaded.error());
    // Points into the static above, so callers must not free it.
    return &*loaded;
}

}  // namespace game_builds::detail
