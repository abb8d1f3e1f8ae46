#include <gtest/gtest.h>

#include "platform/dynamic_library.hpp"

namespace {

TEST(DynamicLibrary, OpensResolvesAndCallsAFunction) {
    auto libm = platform::DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(libm) << libm.error().message();
    EXPECT_EQ(libm->name(), "libm.so.6");
    auto cosine = libm->function<double (*)(double)>("cos");
    ASSERT_TRUE(cosine) << cosine.error().message();
    EXPECT_EQ((*cosine)(0.0), 1.0);
}

TEST(DynamicLibrary, AMissingLibraryOrSymbolIsNamedInTheFailure) {
    auto missing = platform::DynamicLibrary::open("libtorvane-missing.so.7");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message().find("libtorvane-missing.so.7"), std::string::npos)
        << missing.error().message();

    auto libm = platform::DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(libm) << libm.error().message();
    auto none = libm->symbol("torvane_no_such_symbol");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "libm.so.6 has no symbol torvane_no_such_symbol");
}

}  // namespace
