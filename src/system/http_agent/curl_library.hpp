// libcurl, opened on the first request rather than linked: mapping and
// relocating its dependency tree would otherwise cost every command's start,
// also the many that never go online. curl's headers give the types only.
#pragma once

#include <string_view>

#include <curl/curl.h>
#include <openssl/types.h>

#include "base/error.hpp"

namespace http_agent {

// The functions the agent calls, resolved from one opened library.
struct CurlApi {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_share_init) share_init;
    decltype(&::curl_share_setopt) share_setopt;
    decltype(&::curl_share_cleanup) share_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    // From the TLS library libcurl itself loaded: SSL_CERT_FILE's extra roots.
    X509_STORE* (*ssl_ctx_get_cert_store)(const SSL_CTX*);
    int (*x509_store_load_file)(X509_STORE*, const char*);
};

// The library names the agent loads; a test passes others.
struct CurlLibraryNames {
    std::string_view curl = "libcurl.so.4";
    std::string_view ssl = "libssl.so.3";
    std::string_view crypto = "libcrypto.so.3";
};

// Opens the libraries, resolves every function, checks the version and runs
// curl's global set-up. The failure is a whole sentence for the player.
base::Result<CurlApi> load_curl_api(const CurlLibraryNames& names);
// The process's table, loaded on the first call; a failure is kept and
// given again to every later caller.
base::Result<const CurlApi*> curl_api();

}  // namespace http_agent
