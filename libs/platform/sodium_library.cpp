/*
 * Resolves the libsodium functions the launcher calls into a table of pointers. Lookups stop at
 * the first symbol that can't be found, and the library is initialised after all of them succeed.
 * The shared table is built on first use, and callers get a pointer to it.
 */
#include "platform/sodium_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace platform::sodium {
namespace {

base::Result<Api> resolve_all(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(name));
    TORVANE_TRY_ASSIGN(auto init, library.function<decltype(&::sodium_init)>("sodium_init"));
    Api api{};
    TORVANE_TRY(library.resolve("sodium_base642bin", api.base642bin));
    TORVANE_TRY(library.resolve("crypto_sign_verify_detached", api.sign_verify_detached));
    TORVANE_TRY(library.resolve("crypto_generichash_blake2b_init", api.blake2b_init));
    TORVANE_TRY(library.resolve("crypto_generichash_blake2b_update", api.blake2b_update));
    TORVANE_TRY(library.resolve("crypto_generichash_blake2b_final", api.blake2b_final));
    // sodium_init returns 1 when the library was already initialised, so only a negative result is
    // a failure.
    if (init() < 0) return base::fail("it could not start");
    return api;
}

}  // namespace

base::Result<Api> load_api(std::string_view library) {
    auto api = resolve_all(library);
    if (api) return api;
    return base::fail(fmt::format("The signature library could not be loaded ({}). Install Debian's libsodium23 package "
                            "to check signatures.",
                            api.error().message()));
}

base::Result<const Api*> api() {
    // A failure is kept as well: installing the package helps only after a restart.
    static const base::Result<Api> loaded = load_api();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace platform::sodium
