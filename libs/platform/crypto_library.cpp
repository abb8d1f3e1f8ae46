/*
 * Loads OpenSSL's digest functions at run time into one table for the process. The first api()
 * call runs load(), which opens the library and resolves each function; later calls return the
 * same table.
 */
#include "platform/crypto_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"
#include "platform/threads.hpp"

namespace platform::crypto {
namespace {

constexpr std::string_view library_name = "libcrypto.so.3";

// Stops at the first symbol that fails to resolve, so a half-filled table is not returned.
base::Result<Api> load() {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open(library_name));
    Api api{};
    TORVANE_TRY(library.resolve("EVP_sha1", api.sha1));
    TORVANE_TRY(library.resolve("EVP_sha256", api.sha256));
    TORVANE_TRY(library.resolve("EVP_sha512", api.sha512));
    TORVANE_TRY(library.resolve("EVP_MD_CTX_new", api.ctx_new));
    TORVANE_TRY(library.resolve("EVP_MD_CTX_free", api.ctx_free));
    TORVANE_TRY(library.resolve("EVP_DigestInit_ex", api.init));
    TORVANE_TRY(library.resolve("EVP_DigestUpdate", api.update));
    TORVANE_TRY(library.resolve("EVP_DigestFinal_ex", api.final));
    return api;
}

}  // namespace

const Api& api() {
    // The static runs the loader once, even with several threads calling. Failure goes to fault()
    // instead of an error value, so callers use the reference without a check.
    static const Api loaded = [] {
        auto api = load();
        if (!api)
            fault(fmt::format("the digest library could not be loaded ({}); the launcher needs OpenSSL 3 "
                              "(Debian's libssl3 package)",
                              api.error().message()));
        return *api;
    }();
    return loaded;
}

}  // namespace platform::crypto
