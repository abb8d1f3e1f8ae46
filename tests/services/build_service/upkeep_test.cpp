// The upkeep after a Nightly install moves the nightly channel's instance on.
#include <gtest/gtest.h>

#include <filesystem>

#include "build_service/build_service.hpp"
#include "game_builds/pruning.hpp"
#include "instances/edit.hpp"
#include "instances/file.hpp"
#include "instances/manage.hpp"
#include "support/scoped.hpp"

namespace {

constexpr std::string_view new_nightly = "nightly-2026-10-20-bbbbbbb";

TEST(BuildUpkeep, FollowsNightlyMovesTheInstanceWhoseIdIsNightly) {
    struct Case {
        const char* name;                 // the instance's display name, as created
        std::optional<std::string> pin;   // its pinned version before the install
        const char* id;                   // the folder the name gives
        std::optional<std::string> after;
        const char* renamed = nullptr;    // a name given afterwards
    } cases[] = {
        // `instance create nightly` keeps no name: the name equals the folder.
        {"nightly", "nightly-2026-10-14-a1b2c3d", "nightly", std::string(new_nightly)},
        {"Nightly", "nightly-2026-10-14-a1b2c3d", "nightly", std::string(new_nightly)},
        // Pinned to a release, or following the selection: left alone.
        {"nightly", "v2026.1.1", "nightly", "v2026.1.1"},
        {"nightly", std::nullopt, "nightly", std::nullopt},
        // Only the id counts: another folder is never the channel's.
        {"nightly!!", "nightly-2026-10-14-a1b2c3d", "nightly", std::string(new_nightly)},
        {"Nightly Two", "nightly-2026-10-14-a1b2c3d", "nightly-two", "nightly-2026-10-14-a1b2c3d"},
        {"Other", "nightly-2026-10-14-a1b2c3d", "other", "nightly-2026-10-14-a1b2c3d", "nightly"},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        const run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
        const instances::Roots roots{dir / "game", dir / "launcher"};
        auto made = instances::create_instance(roots, c.name, std::nullopt);
        ASSERT_TRUE(made) << made.error().message();
        ASSERT_EQ(made->id, c.id);
        ASSERT_TRUE(instances::set_instance_version(roots, made->id, c.pin));
        if (c.renamed) {
            ASSERT_TRUE(instances::rename_instance(roots, made->id, c.renamed));
        }

        game_builds::retire_old_nightlies(build_service::upkeep(folders, {}), new_nightly);

        const auto records = instances::read_instances_file(roots.launcher_home);
        ASSERT_TRUE(records.contains(c.id)) << c.name;
        EXPECT_EQ(records.at(c.id).version, c.after) << c.name;
    }
}

}  // namespace
