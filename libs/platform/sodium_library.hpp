// libsodium, opened on the first signature or base64 text that needs it rather
// than linked: every command that never checks a signature starts without
// mapping it. Its header gives the types only.
#pragma once

#include <sodium.h>

#include <string_view>

#include "base/error.hpp"

namespace platform::sodium {

// The functions the launcher calls. sodium_init has already run on a loaded table.
struct Api {
    decltype(&::sodium_base642bin) base642bin;
    decltype(&::crypto_sign_verify_detached) sign_verify_detached;
    decltype(&::crypto_generichash_blake2b_init) blake2b_init;
    decltype(&::crypto_generichash_blake2b_update) blake2b_update;
    decltype(&::crypto_generichash_blake2b_final) blake2b_final;
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<Api> load_api(std::string_view library = "libsodium.so.23");

// Loaded once for the process, on first use.
base::Result<const Api*> api();

}  // namespace platform::sodium
