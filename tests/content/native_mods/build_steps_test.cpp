// The mixins tool built once per whole revision: a cargo stand-in that
// counts its installs and leaves the program where cargo install would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "native_mods/build_steps.hpp"
#include "platform/files.hpp"
#include "platform/log_file.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(MixinsTool, BuiltOncePerWholeRevisionAndAgainForAnyOtherRoot) {
    support::TempDir dir;
    const auto root = dir / "build";
    native_mods::InstalledToolchain toolchain{dir / "toolchain", {}};
    fs::create_directories(toolchain.bin_dir());
    // Appends a line per install and makes <root>/bin/torvane-mixins.
    platform::write_atomically(toolchain.cargo_path(),
                               "#!/bin/sh\necho install >> \"$(dirname \"$0\")/installs\"\n"
                               "while [ \"$1\" != --root ]; do shift; done\n"
                               "mkdir -p \"$2/bin\" && echo tool > \"$2/bin/torvane-mixins\"\n")
        .value();
    fs::permissions(toolchain.cargo_path(), fs::perms::owner_all);
    fs::create_directories(root / "native");
    auto log = platform::open_log_for_appending(root / "native" / "build.log").value();
    const std::string revision = "0123456789abcdef0123456789abcdef01234567";
    const std::string sibling = "0123456789abffffffffffffffffffffffffffff";  // the same twelve characters
    int built = 0;
    const native_mods::ProgressSink sink = [&](const native_mods::BuildProgress& step) {
        if (std::holds_alternative<native_mods::BuildProgress::BuildingMixinsTool>(step.value)) ++built;
    };
    const auto install = [&](const std::string& rev) {
        auto program = native_mods::install_mixins_tool(root, toolchain, rev, "git://127.0.0.1/tool", log.get(), sink);
        EXPECT_TRUE(program) << program.error().message();
        return program ? *program : fs::path();
    };
    const auto tool_root = native_mods::mixins_tool_root(root, revision);

    EXPECT_EQ(install(revision), tool_root / "bin" / "torvane-mixins");
    EXPECT_EQ(platform::read_text(tool_root / ".torvane-revision").value(), revision);
    install(revision);
    EXPECT_EQ(built, 1) << "a root that names the revision is used as it is";
    install(sibling);
    EXPECT_EQ(built, 2) << "another revision with the same folder";
    // An interrupted install: bin/ without the program.
    fs::remove(tool_root / "bin" / "torvane-mixins");
    install(sibling);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(platform::read_text(toolchain.bin_dir() / "installs").value(), "install\ninstall\ninstall\n");
    const auto logged = platform::read_text(root / "native" / "build.log").value();
    EXPECT_NE(logged.find("\"install\" \"--locked\" \"--git\" \"git://127.0.0.1/tool\" \"--rev\" \"" + sibling + "\""),
              std::string::npos)
        << logged;
}

}  // namespace
