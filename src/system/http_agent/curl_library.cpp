/*
 * Opens libcurl and the two OpenSSL libraries at run time and fills a table of function pointers
 * that stands in for linking against them. curl_api is the entry for the process: its first call
 * runs load_curl_api, which has resolve_all do the work and wraps a failure in advice for the
 * player. The order inside resolve_all matters, because curl's global set-up runs only once the
 * symbols are found and the version is accepted. Later calls share the one stored result, success
 * or failure.
 */
#include "http_agent/curl_library.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace http_agent {
namespace {

// The oldest libcurl with everything the agent asks for ("http,https" as
// protocol names came last).
constexpr unsigned oldest_version = 0x075500;  // 7.85.0

// The reason lands inside the brackets, so it should be a fragment without a full stop, such as
// "libcurl.so.4 is version 7.84.0".
std::string unusable(std::string_view why) {
    return fmt::format("The HTTP client library could not be loaded ({}). Install libcurl 7.85 or later "
                       "(Debian's libcurl4 package) to go online.",
                       why);
}

base::Result<CurlApi> resolve_all(const CurlLibraryNames& names) {
    TORVANE_TRY_ASSIGN(auto curl, platform::DynamicLibrary::open(names.curl));
    // Value-initialised, so each pointer is null until its resolve succeeds. A step that fails
    // leaves the function with an error, so a half-filled table is not handed out.
    CurlApi api{};
    TORVANE_TRY(curl.resolve("curl_easy_init", api.easy_init));
    TORVANE_TRY(curl.resolve("curl_easy_setopt", api.easy_setopt));
    TORVANE_TRY(curl.resolve("curl_easy_getinfo", api.easy_getinfo));
    TORVANE_TRY(curl.resolve("curl_easy_pause", api.easy_pause));
    TORVANE_TRY(curl.resolve("curl_easy_strerror", api.easy_strerror));
    TORVANE_TRY(curl.resolve("curl_easy_cleanup", api.easy_cleanup));
    TORVANE_TRY(curl.resolve("curl_multi_init", api.multi_init));
    TORVANE_TRY(curl.resolve("curl_multi_setopt", api.multi_setopt));
    TORVANE_TRY(curl.resolve("curl_multi_add_handle", api.multi_add_handle));
    TORVANE_TRY(curl.resolve("curl_multi_remove_handle", api.multi_remove_handle));
    TORVANE_TRY(curl.resolve("curl_multi_perform", api.multi_perform));
    TORVANE_TRY(curl.resolve("curl_multi_poll", api.multi_poll));
    TORVANE_TRY(curl.resolve("curl_multi_info_read", api.multi_info_read));
    TORVANE_TRY(curl.resolve("curl_multi_cleanup", api.multi_cleanup));
    TORVANE_TRY(curl.resolve("curl_share_init", api.share_init));
    TORVANE_TRY(curl.resolve("curl_share_setopt", api.share_setopt));
    TORVANE_TRY(curl.resolve("curl_share_cleanup", api.share_cleanup));
    TORVANE_TRY(curl.resolve("curl_slist_append", api.slist_append));
    TORVANE_TRY(curl.resolve("curl_slist_free_all", api.slist_free_all));

    // Needed only while loading, so these two stay local instead of joining the table.
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    TORVANE_TRY(curl.resolve("curl_version_info", version_info));
    TORVANE_TRY(curl.resolve("curl_global_init", global_init));
    const auto* version = version_info(CURLVERSION_NOW);
    // curl packs the version as one byte each for major, minor and patch, so a plain comparison
    // orders releases: 7.84.0 is 0x075400 and is refused, 8.0.0 is 0x080000 and passes.
    if (!version || version->version_num < oldest_version)
        return base::fail(fmt::format("{} is version {}", names.curl, version ? version->version : "unknown"));

    // Already mapped as libcurl's own dependencies, so opening them is cheap.
    TORVANE_TRY_ASSIGN(auto ssl, platform::DynamicLibrary::open(names.ssl));
    TORVANE_TRY_ASSIGN(auto crypto, platform::DynamicLibrary::open(names.crypto));
    TORVANE_TRY(ssl.resolve("SSL_CTX_get_cert_store", api.ssl_ctx_get_cert_store));
    TORVANE_TRY(crypto.resolve("X509_STORE_load_file", api.x509_store_load_file));

    // Last on purpose: a library that is too old or lacks a symbol is turned away before any
    // global state is set up. easy_strerror is already resolved here, so the failure can be put in
    // words.
    if (auto code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        return base::fail(fmt::format("curl_global_init failed: {}", api.easy_strerror(code)));
    return api;
}

}  // namespace

base::Result<CurlApi> load_curl_api(const CurlLibraryNames& names) {
    auto api = resolve_all(names);
    if (!api) return base::fail(unusable(api.error().message()));
    return api;
}

base::Result<const CurlApi*> curl_api() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait for the first to finish.
    static const base::Result<CurlApi> loaded = load_curl_api(CurlLibraryNames{});
    if (!loaded) return base::fail(loaded.error());
    // Points into the static above, so callers borrow the table and must not free it.
    return &*loaded;
}

}  // namespace http_agent
