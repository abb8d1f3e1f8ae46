/*
 * Checks how a Java instance's game version and loader shape a content search, and how a new
 * instance is built from a target, either bare or modelled on an existing one. The loader matters
 * for mods only.
 */
#include <gtest/gtest.h>

#include "content/installs.hpp"
#include "content_shared/java_instances.hpp"
#include "instances/mod_target.hpp"

namespace {

using content::JavaTarget;
using installed::Kind;
using shared_enums::LoaderKind;

TEST(JavaInstances, SearchesForWhatTheInstancePlays) {
    instances::JavaGame quilt;
    quilt.minecraft = "1.21.1";
    quilt.loader = instances::Loader{LoaderKind::Quilt, "0.26"};
    const auto target = instances::mod_target(quilt);
    EXPECT_EQ(target.minecraft, "1.21.1");
    EXPECT_EQ(target.loader, "quilt");
    // An instance without a loader gives a target without one, not an empty name.
    EXPECT_EQ(instances::mod_target(instances::JavaGame{"1.20", {}, {}, {}, {}, {}}).loader, std::nullopt);

    auto mods = content::new_java_mod_search(target, " \tstone tools\n", Kind::Mod);
    auto expected = content::new_mod_search("stone tools", Kind::Mod);
    expected.game_version = "1.21.1";
    expected.loader = "quilt";
    EXPECT_EQ(mods, expected);
    // Packs have no loader to match.
    auto packs = content::new_java_mod_search(target, "x", Kind::ResourcePack);
    EXPECT_EQ(packs.game_version, "1.21.1");
    EXPECT_EQ(packs.loader, std::nullopt);
    EXPECT_EQ(packs.limit, 20u);
}

TEST(JavaInstances, NewInstanceRecords) {
    const JavaTarget fabric{"1.21.4", "fabric"};
    auto made = content_shared::new_java_instance_for(fabric, Kind::Mod, "  My pack \n");
    EXPECT_EQ(made.name, "My pack");
    ASSERT_TRUE(made.java);
    EXPECT_EQ(made.java->minecraft, "1.21.4");
    // The empty version means that the target names a loader but no particular release of it.
    EXPECT_EQ(made.java->loader, (instances::Loader{LoaderKind::Fabric, ""}));
    EXPECT_EQ(made.version, std::nullopt);
    EXPECT_EQ(content_shared::new_java_instance_for(fabric, Kind::ResourcePack, "p").java->loader, std::nullopt);
    // A loader name without a counterpart among the known kinds yields an instance with no loader
    // rather than a failure.
    EXPECT_EQ(content_shared::new_java_instance_for({"1.21.4", "liteloader"}, Kind::Mod, "p").java->loader, std::nullopt);

    instances::Meta like;
    like.name = "Old";
    like.group = "Group";
    like.version = "26.1";
    like.launch.wrapper = "prime-run";
    like.java = instances::JavaGame{"1.20.1", std::filesystem::path("/jdk"), 4096u, "-Xss2m",
                                    instances::Loader{LoaderKind::Forge, "47"}, std::pair{1280u, 720u}};
    // Java path, memory, arguments, window size and launch settings come from the old instance,
    // while game version and loader come from the target: 1.20.1 with Forge 47 becomes 1.21.4 with
    // Fabric. The group is not carried over.
    auto copied = content_shared::new_java_instance_like(fabric, Kind::Mod, "New", like);
    EXPECT_EQ(copied.name, "New");
    EXPECT_EQ(copied.group, std::nullopt);
    EXPECT_EQ(copied.launch.wrapper, "prime-run");
    const instances::JavaGame want{"1.21.4", std::filesystem::path("/jdk"), 4096u, "-Xss2m",
                                   instances::Loader{LoaderKind::Fabric, ""}, std::pair{1280u, 720u}};
    EXPECT_EQ(copied.java, want);

    EXPECT_EQ(content_shared::pinned_version(like), "26.1");
    EXPECT_EQ(content_shared::pinned_version(made), std::nullopt);
}

}  // namespace
