// `java install` against a fake Mojang: a refused index, manifest or runtime
// file reaches the player in the HTTP client's own words, asked once, and the
// whole download goes through one fetch.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

TEST_F(JavaCommand, ARefusedManifestOrRuntimeFileEndsTheInstallWithTheHttpClientsText) {
    struct Case {
        std::string url;
        int status;
        std::string err;  // a file's failure has the batch's URL in front of the client's text
    };
    const std::string file = mojang.java_file_url("release");
    const Case cases[] = {
        {mojang.java_manifest_url(), 404, fmt::format("error: {} answered 404\n", mojang.java_manifest_url())},
        {file, 503, fmt::format("error: {} {} answered 503\n", file, file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        support::FakeMojang fresh;
        const std::string refused = c.url == file ? fresh.java_file_url("release") : fresh.java_manifest_url();
        fresh.fail(refused, c.status);
        cli_test::TempDir root;
        Ran r = support::run_program(cli_test::launcher_path(), {"java", "install", "17"},
                                     {{"HOME", root.path().string()},
                                      {"TORVANE_HOME", (root / "game").string()},
                                      {"TORVANE_LAUNCHER_HOME", (root / "launcher").string()},
                                      {"TORVANE_ENDPOINT_OVERRIDES", fresh.overrides_file(root.path()).string()}});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
        EXPECT_EQ(fresh.requests_for(refused), 1u);  // asked once, as the index is
    }
}

TEST_F(JavaCommand, TheIndexManifestAndFilesComeThroughOneFetch) {
    Ran r = run({"java", "install", "17"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto asked = mojang.http().requests();
    ASSERT_EQ(asked.size(), 5u);  // the index, the manifest and three files
    std::set<std::string> agents;
    for (const auto& request : asked) agents.insert(request.header("user-agent").value_or(""));
    EXPECT_EQ(agents, std::set<std::string>{asked.front().header("user-agent").value_or("")});
    EXPECT_TRUE(asked.front().header("user-agent")->starts_with("torvane-launcher/"));
    // The files reuse the connections the index and the manifest opened.
    EXPECT_LT(mojang.http().connections(), asked.size());
}

}  // namespace
