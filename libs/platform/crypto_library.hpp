// libcrypto, opened on the first digest rather than linked: relocating it
// costs every start of the launcher about as much as the rest of the start-up,
// and most commands never hash anything. OpenSSL's headers give the types only.
#pragma once

#include <openssl/evp.h>

namespace platform::crypto {

// The EVP functions the digests call.
struct Api {
    decltype(&::EVP_sha1) sha1;
    decltype(&::EVP_sha256) sha256;
    decltype(&::EVP_sha512) sha512;
    decltype(&::EVP_MD_CTX_new) ctx_new;
    decltype(&::EVP_MD_CTX_free) ctx_free;
    decltype(&::EVP_DigestInit_ex) init;
    decltype(&::EVP_DigestUpdate) update;
    decltype(&::EVP_DigestFinal_ex) final;
};

// The process's table, loaded on the first call. A system without the
// library cannot hash at all: that is a fault, named with the loader's reason.
const Api& api();

}  // namespace platform::crypto
