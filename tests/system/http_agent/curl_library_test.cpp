// libcurl is opened on the first request: a missing or wrong library is a
// sentence for the player, and the launcher maps none of it to start (nor
// libcrypto, opened on the first digest).
#include <gtest/gtest.h>

#include "http_agent/curl_library.hpp"
#include "support/process.hpp"

using namespace http_agent;

namespace {

TEST(CurlLibrary, AMissingOrWrongLibraryFailsWithASentence) {
    const std::string start = "The HTTP client library could not be loaded (";
    const std::string end = "). Install libcurl 7.85 or later (Debian's libcurl4 package) to go online.";
    struct Case {
        CurlLibraryNames names;
        std::string reason;  // a piece of the loader's reason
    };
    const Case cases[] = {
        {{.curl = "libtorvane-missing.so.4"}, "libtorvane-missing.so.4: cannot open shared object file"},
        {{.curl = "libz.so.1"}, "libz.so.1 has no symbol curl_easy_init"},
        {{.ssl = "libz.so.1"}, "libz.so.1 has no symbol SSL_CTX_get_cert_store"},
        {{.crypto = "libz.so.1"}, "libz.so.1 has no symbol X509_STORE_load_file"},
    };
    for (const auto& c : cases) {
        auto api = load_curl_api(c.names);
        ASSERT_FALSE(api) << c.reason;
        const auto& message = api.error().message();
        EXPECT_TRUE(message.starts_with(start)) << message;
        EXPECT_TRUE(message.ends_with(end)) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_TRUE(load_curl_api(CurlLibraryNames{})) << "the system's libcurl";
}

TEST(CurlLibrary, TheLauncherStartsWithoutMappingTheHttpClientOrTheDigests) {
    // The dynamic loader lists what it would map, then exits without running main.
    auto listed = support::run_program(support::launcher_path(), {"--version"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    ASSERT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
    for (const char* heavy : {"libcurl", "libssl", "libcrypto", "libnghttp2", "libgnutls", "libldap", "libgssapi"})
        EXPECT_EQ(listed.out.find(heavy), std::string::npos) << heavy << " in\n" << listed.out;
}

}  // namespace
