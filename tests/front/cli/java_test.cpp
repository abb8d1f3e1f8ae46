// `java install` against a fake Mojang whose runtime index is refused: the
// player reads the HTTP client's own words, and the index is asked once.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "process.hpp"
#include "support/fake_mojang.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

const std::string index_url =
    "https://launchermeta.mojang.com/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";

struct JavaCommand : ::testing::Test {
    cli_test::TempDir dir;
    support::FakeMojang mojang;
    fs::path home = dir / "launcher";

    Ran run(const std::vector<std::string>& args) const {
        return support::run_program(cli_test::launcher_path(), args,
                                    {{"HOME", dir.path().string()},
                                     {"TORVANE_HOME", (dir / "game").string()},
                                     {"TORVANE_LAUNCHER_HOME", home.string()},
                                     {"TORVANE_ENDPOINT_OVERRIDES", mojang.overrides_file(dir.path()).string()}});
    }
};

TEST_F(JavaCommand, AnIndexAnsweringAnErrorEndsTheInstallWithTheHttpClientsText) {
    for (int status : {404, 503}) {
        SCOPED_TRACE(status);
        const auto before = mojang.requests();
        const auto asked = mojang.requests_for(index_url);
        mojang.fail(index_url, status);
        Ran r = run({"java", "install", "java-runtime-gamma"});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, fmt::format("error: {} answered {}\n", index_url, status));
        // Neither asked again nor followed by the manifest.
        EXPECT_EQ(mojang.requests_for(index_url), asked + 1);
        EXPECT_EQ(mojang.requests(), before + 1);
        EXPECT_FALSE(fs::exists(home / "minecraft/runtime/java-runtime-gamma"));
    }
}

}  // namespace
