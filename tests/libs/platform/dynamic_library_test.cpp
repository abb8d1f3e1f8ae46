/*
 * Checks loading shared libraries at run time: opening one by name, looking up a symbol and
 * calling it, and the messages when either step fails. The PNG, signature, zip and archive
 * wrappers build on this, and each is made to fail in two ways before the real library is loaded.
 * The last checks need those system libraries to be installed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/archive_library.hpp"
#include "platform/dynamic_library.hpp"
#include "platform/png_library.hpp"
#include "platform/sodium_library.hpp"
#include "platform/zip_library.hpp"

namespace {

TEST(DynamicLibrary, OpensResolvesAndCallsAFunction) {
    auto libm = platform::DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(libm) << libm.error().message();
    EXPECT_EQ(libm->name(), "libm.so.6");
    // A symbol carries no type, so the signature given here must match the C function; nothing
    // checks it at run time. The cosine of 0 is exactly 1, so plain equality is enough.
    auto cosine = libm->function<double (*)(double)>("cos");
    ASSERT_TRUE(cosine) << cosine.error().message();
    EXPECT_EQ((*cosine)(0.0), 1.0);
}

TEST(DynamicLibrary, AMissingLibraryOrSymbolIsNamedInTheFailure) {
    auto missing = platform::DynamicLibrary::open("libtorvane-missing.so.7");
    ASSERT_FALSE(missing);
    // Only the library name is looked for, as the rest of the sentence comes from the system's
    // loader.
    EXPECT_NE(missing.error().message().find("libtorvane-missing.so.7"), std::string::npos)
        << missing.error().message();

    auto libm = platform::DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(libm) << libm.error().message();
    auto none = libm->symbol("torvane_no_such_symbol");
    ASSERT_FALSE(none);
    // This message is compared whole: it names the library as it was opened, then the symbol.
    EXPECT_EQ(none.error().message(), "libm.so.6 has no symbol torvane_no_such_symbol");
}

// The libraries opened on first use: a missing or wrong one is a sentence that
// names the loader's reason and the Debian package to install.
TEST(DynamicLibrary, ALibraryOpenedOnFirstUseFailsWithASentence) {
    // The wrappers drop the loaded table and pass on just success or the error, so that the four
    // loaders fit one function type in the case table.
    auto png = [](std::string_view name) -> base::Result<void> {
        TORVANE_TRY(platform::png::load_api(name));
        return {};
    };
    auto sodium = [](std::string_view name) -> base::Result<void> {
        TORVANE_TRY(platform::sodium::load_api(name));
        return {};
    };
    auto zip = [](std::string_view name) -> base::Result<void> {
        TORVANE_TRY(platform::zip::load_api(name));
        return {};
    };
    auto archive = [](std::string_view name) -> base::Result<void> {
        TORVANE_TRY(platform::archive::load_api(name));
        return {};
    };
    // One message is checked in three parts: how it starts, the loader's reason somewhere inside,
    // and the package advice. The advice is searched for rather than matched at the end, so text
    // may follow it.
    struct Case {
        std::function<base::Result<void>(std::string_view)> load;
        std::string library, start, reason, end;
    };
    // Each library has two cases: a file that does not exist, and libm, which opens but has none
    // of the wanted functions. In the second, the symbol in the message is the one the loader
    // reports as missing, so a change to which one it reports first changes the expected text.
    const Case cases[] = {
        {png, "libtorvane-missing.so.16", "The PNG library could not be loaded (",
         "libtorvane-missing.so.16: cannot open shared object file", "Install Debian's libpng16-16 package"},
        {png, "libm.so.6", "The PNG library could not be loaded (", "libm.so.6 has no symbol png_create_read_struct",
         "Install Debian's libpng16-16 package"},
        {sodium, "libtorvane-missing.so.23", "The signature library could not be loaded (",
         "libtorvane-missing.so.23: cannot open shared object file", "Install Debian's libsodium23 package"},
        {sodium, "libm.so.6", "The signature library could not be loaded (", "libm.so.6 has no symbol sodium_init",
         "Install Debian's libsodium23 package"},
        {zip, "libtorvane-missing.so.4", "The zip library could not be loaded (",
         "libtorvane-missing.so.4: cannot open shared object file", "Install Debian's libzip4 package"},
        {zip, "libm.so.6", "The zip library could not be loaded (", "libm.so.6 has no symbol zip_open",
         "Install Debian's libzip4 package"},
        {archive, "libtorvane-missing.so.13", "The archive library could not be loaded (",
         "libtorvane-missing.so.13: cannot open shared object file", "Install Debian's libarchive13 package"},
        {archive, "libm.so.6", "The archive library could not be loaded (", "libm.so.6 has no symbol archive_read_new",
         "Install Debian's libarchive13 package"},
    };
    for (const auto& c : cases) {
        auto loaded = c.load(c.library);
        // The message is read next, and error() has a meaning only on a failed result, so the test
        // stops here if the load worked.
        ASSERT_FALSE(loaded) << c.reason;
        const auto& message = loaded.error().message();
        EXPECT_TRUE(message.starts_with(c.start)) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(c.end), std::string::npos) << message;
    }
    // These run after the failed loads, so they also show that a failure under another name does
    // not stick to the real library.
    EXPECT_TRUE(platform::png::api()) << "the system's libpng";
    EXPECT_TRUE(platform::sodium::api()) << "the system's libsodium";
    EXPECT_TRUE(platform::archive::api()) << "the system's libarchive";
    auto zip_api = platform::zip::api();
    ASSERT_TRUE(zip_api) << "the system's libzip";
    // Calls through the loaded table, which shows that its entries work and are not merely found.
    EXPECT_EQ((*zip_api)->code_text(ZIP_ER_NOZIP), "Not a zip archive");
}

}  // namespace
