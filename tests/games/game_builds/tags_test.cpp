/*
 * Pins down how tags are classified, dated, labelled and ordered, using tables of cases that run
 * in a loop. Each table holds the accepted forms next to near misses, so a loosened or tightened
 * rule fails on a named tag. The ordering table matters most, since it mixes calendar versions,
 * three-part versions, nightlies and launcher tags in one comparison.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_builds/tags.hpp"

using namespace game_builds;

TEST(Tags, Kinds) {
    struct Case {
        std::string_view tag;
        bool release, nightly;
        std::optional<std::string> launcher_version;
    };
    // After "v" a digit is enough, so v0 and v9x count as releases, yet v1.0.0 and v1.0.1 are
    // refused while v1.0.2 passes. "nightly-" needs something after its dash, and a launcher
    // version has to start with a digit, which rules out launcher-vx1.
    const Case cases[] = {
        {"v1.0.0", false, false, {}},
        {"v1.0.1", false, false, {}},
        {"v1.0.2", true, false, {}},
        {"v0", true, false, {}},
        {"v9x", true, false, {}},
        {"version-2", false, false, {}},
        {"v", false, false, {}},
        {"nightly", false, true, {}},
        {"nightly-", false, false, {}},
        {"nightly-x", false, true, {}},
        {"launcher@", false, false, {}},
        {"launcher-v", false, false, {}},
        {"launcher-vx1", false, false, {}},
        {"launcher@1.5.0", false, false, "1.5.0"},
        {"launcher-v0.13.0", false, false, "0.13.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(is_game_release_tag(c.tag), c.release);
        EXPECT_EQ(is_nightly_tag(c.tag), c.nightly);
        EXPECT_EQ(launcher_tag_version(c.tag), c.launcher_version);
        // is_launcher_tag must agree with launcher_tag_version: true exactly when a version could
        // be read.
        EXPECT_EQ(is_launcher_tag(c.tag), c.launcher_version.has_value());
    }
}

TEST(Tags, NightlyDatesAndLabels) {
    struct Case {
        std::string_view tag;
        std::optional<std::string> date, label;
    };
    // The day must be zero-padded and dashed, so 2026-1-14 yields neither date nor label. A hash
    // is added to the label after a dot; a trailing dash with no hash adds nothing.
    const Case cases[] = {
        {"nightly-2026-10-14", "2026-10-14", "Nightly"},
        {"nightly-2026-10-14-", "2026-10-14", "Nightly"},
        {"nightly-2026-10-14-a1b2c3d", "2026-10-14", "Nightly · a1b2c3d"},
        {"nightly-2026-1-14", {}, {}},
        {"nightly-2026x10-14", {}, {}},
        {"nightly", {}, {}},
        {"v2026.10.14", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(nightly_date(c.tag), c.date);
        EXPECT_EQ(nightly_label(c.tag), c.label);
    }
}

TEST(Tags, Order) {
    using std::strong_ordering;
    struct Case {
        std::string_view a, b;
        strong_ordering order;
    };
    // Calendar versions pad missing parts with zero, so v2026.10 equals v2026.10.0, while v1.2
    // ranks below v1.2.0. Pre-release parts compare as numbers where they can: 10 beats 9, and a
    // number ranks below a word. Nightlies beat releases and compare by day alone, so aaa and bbb
    // on one day are equal. The launcher@ spelling outranks launcher-v whatever the numbers.
    const Case cases[] = {
        {"v2026.10.14.5", "v2026.10.14", strong_ordering::greater},
        {"v2026.10.14.5", "v2026.10.14.5.0", strong_ordering::equal},
        {"v2026.10", "v2026.10.0", strong_ordering::equal},
        {"v2026.10.1", "v2026.1.2", strong_ordering::greater},
        {"v1.2.0", "v1.2", strong_ordering::greater},
        {"launcher@1.4.4", "launcher-v9.9.9", strong_ordering::greater},
        {"v1.2.3", "v1.2.3-beta.1", strong_ordering::greater},
        {"v1.2.3-beta.2", "v1.2.3-beta.1", strong_ordering::greater},
        {"v1.2.3-1", "v1.2.3-alpha", strong_ordering::less},
        {"v1.2.3-beta", "v1.2.3-beta.1", strong_ordering::less},
        {"v1.2.3-10", "v1.2.3-9", strong_ordering::greater},
        {"v1.2.3.4", "v1.2.3", strong_ordering::greater},
        {"v1000.0.0", "v999.0.0", strong_ordering::less},  // calendar-sized majors are dotted
        {"nightly-2026-01-01", "v2026.12.31", strong_ordering::greater},
        {"nightly-2026-01-01", "v1.2.3", strong_ordering::greater},
        {"nightly-2026-10-14-aaa", "nightly-2026-10-14-bbb", strong_ordering::equal},
        {"nightly-2026-10-15", "nightly-2026-10-14-zzz", strong_ordering::greater},
        {"launcher@1.5.0", "launcher@1.4.4", strong_ordering::greater},
        {"launcher-v0.13.0", "launcher-v0.9.0", strong_ordering::greater},
        {"v99999999999999999999.1", "v1", strong_ordering::less},  // an unreadable first part is no number
        {"v1.+2.3-+4", "v1.2.3-4", strong_ordering::equal},  // one leading plus is still a number
        {"v1.++2.3", "v1.2.3", strong_ordering::less},
        {"v1.+.3", "v1.0.3", strong_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " against " + std::string(c.b));
        EXPECT_EQ(compare_versions(c.a, c.b), c.order);
        // Swapping the arguments must mirror the result: 0 <=> order turns greater into less and
        // leaves equal alone.
        EXPECT_EQ(compare_versions(c.b, c.a), 0 <=> c.order);
    }
}

TEST(Tags, LauncherTagNotNewer) {
    EXPECT_TRUE(launcher_tag_not_newer("1.4.4", "launcher@1.4.4"));
    EXPECT_TRUE(launcher_tag_not_newer("1.5.0", "launcher@1.4.4"));
    EXPECT_FALSE(launcher_tag_not_newer("1.4.3", "launcher@1.4.4"));
    // An unknown installed version, like a tag that is no launcher tag, gives false; an equal
    // version gives true.
    EXPECT_FALSE(launcher_tag_not_newer(std::nullopt, "launcher@1.4.4"));
    EXPECT_FALSE(launcher_tag_not_newer("9.9.9", "v1.0.2"));
}
