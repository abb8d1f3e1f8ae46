// The built-in preparer's pinned digest is the one the launcher computes for
// the sources it carries, so a version shipping them is prepared in-process.
#include <gtest/gtest.h>

#include "preparation/prepare_version.hpp"
#include "support/scoped.hpp"
#include "torvane-prepare/crate_digest.hpp"

TEST(PreparerPin, IsTheDigestOfTheCarriedSources) {
    support::ScopedEnv env{{"TORVANE_PREPARER_DIGEST", std::nullopt}};
    const auto digest = torvane_prepare::read_crate_sources(PREPARER_SOURCES);
    ASSERT_TRUE(digest);
    EXPECT_EQ(preparation::pinned_preparer_digest(), *digest);
    EXPECT_EQ(digest->size(), 64u);
}
