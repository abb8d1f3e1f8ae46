// An instance's native build refused before anything is locked or logged.
#include <gtest/gtest.h>

#include <filesystem>

#include "native_build/instance_build.hpp"
#include "settings/settings.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(InstanceNativeBuild, AnArm64GameChosenOnAnArm64ComputerIsRefusedFirst) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir.path(), dir / "game"}};
    support::lay_out_build(folders.versions(), "v1.4.0");
    settings::Settings chosen;
    chosen.game_architecture = shared_enums::GameArchitecture::Arm64;
    settings::save_settings_to(dir.path(), chosen).value();
    fs::create_directories(dir / "mods");

    const auto build = [&](std::optional<std::string> host, std::optional<fs::path> server_output = std::nullopt) {
        native_build::NativeBuildAsk ask{.folder = dir / "mods",
                                         .server_output = std::move(server_output),
                                         .instance = std::nullopt,
                                         .version = std::nullopt,
                                         .update = false,
                                         .allow_version_mismatch = false,
                                         .ignore_pins = false,
                                         .profile = shared_enums::Profile::Performance,
                                         .no_base = std::nullopt};
        const native_build::NativeBuildServices services{folders, nullptr, {}, {}, std::move(host)};
        return native_build::build_natively(ask, services);
    };
    const auto refused = build("aarch64");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.");
    EXPECT_FALSE(fs::exists(folders.build_root() / "native")) << "no lock taken, no log started";

    // An x64 computer has no ARM64 game to choose, and a standalone server
    // export plays no installed game: both go on to the mods.
    for (const auto& goes_on : {build("x86_64"), build("aarch64", dir / "engine")}) {
        ASSERT_FALSE(goes_on);
        EXPECT_NE(goes_on.error().message(),
                  "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.");
    }
}

}  // namespace
