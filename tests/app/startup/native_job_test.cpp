// The window's "native-build-start" job through the job table: its one
// answer says why no build starts. The "native-panel" call: what
// the played native build is said to have been pinned by.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "shell_messages/job_message.hpp"
#include "support/scoped.hpp"
#include "window_jobs/window_jobs.hpp"

namespace {

namespace sm = shell_messages;
namespace fs = std::filesystem;

TEST(NativeBuildJob, WithNothingInstalledTheStartSaysSo) {
    support::TempDir home;
    support::ScopedEnv env({{"HOME", home.path().string()}, {"TORVANE_LAUNCHER_HOME", (home / "launcher").string()}});
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const auto* job = window_jobs::find(window_jobs::jobs(), "native-build-start");
    ASSERT_NE(job, nullptr);
    std::vector<sm::JobMessage> posted;
    const window_jobs::Post post([&](std::string_view, const std::string& json) {
        posted.push_back(sm::decode(json).value());
        return true;
    });
    // Installed builds that are neither chosen nor a release or Nightly are
    // no base: v1.0.1 is an old tag that counts as neither.
    const struct {
        std::vector<std::string> installed;
        std::optional<std::string> selected;
    } cases[] = {{{}, std::nullopt}, {{"v1.0.1"}, std::nullopt}, {{"v1.0.1"}, "v1.0.0"}};
    for (const auto& c : cases) {
        fs::remove_all(home / "launcher");
        fs::remove_all(home / "game");
        for (const auto& tag : c.installed) {
            fs::create_directories(folders.versions() / tag);
            ASSERT_TRUE(platform::write_atomically(folders.versions() / tag / ".installed", ""));
        }
        if (c.selected) {
            fs::create_directories(home / "launcher");
            ASSERT_TRUE(platform::write_atomically(home / "launcher" / "settings.json",
                                                   "{\"selected\": \"" + *c.selected + "\"}"));
        }
        posted.clear();
        job->run(window_jobs::Context{folders}, json::Value(json::Object{}), post);
        ASSERT_EQ(posted.size(), 1u);
        const auto* decided = std::get_if<sm::NativeStartDecided>(&posted[0]);
        ASSERT_NE(decided, nullptr);
        EXPECT_EQ(decided->error, "Install Torvane first.") << c.installed.size() << c.selected.value_or("");
        EXPECT_FALSE(decided->log_error);
        EXPECT_EQ(platform::read_text(folders.build_root() / "native" / "build.log").value_or(""),
                  "Install Torvane first.\n");
    }
}

// A record that names no pinning mods for a build off its Nightly's own
// commit: the bundles that are on, without hooks, and pin the build's commit
// are named, and the build's base is offered again. A record's own names win, and
// a build on its Nightly's commit was pinned by nobody.
TEST(NativePanelCall, TheModsThatPinnedTheBuildsCommit) {
    const std::string base = "nightly-2026-10-01-abc1234", off(40, 'b'), on_base = "abc1234" + std::string(33, 'e');
    struct Case {
        std::string torvane;
        std::string pinned_by;  // the record's, JSON
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {off, "[]", {"a"}},
        {off, R"(["z"])", {"z"}},
        {on_base, "[]", {}},
    };
    for (const auto& c : cases) {
        support::TempDir home;
        support::ScopedEnv env({{"HOME", home.path().string()}, {"TORVANE_LAUNCHER_HOME", (home / "launcher").string()}});
        const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
        const auto bundles = home / "game" / "torvane-native-mods";
        fs::create_directories(bundles);
        registry_fixture::write_native_bundle(bundles / "a.tvnmod", "a", off);
        registry_fixture::write_native_bundle(bundles / "b.tvnmod", "b", off);  // off
        registry_fixture::write_native_bundle(bundles / "c.tvnmod", "c", std::string(40, 'c'));
        registry_fixture::write_native_bundle(bundles / "h.tvnmod", "h", off, {}, 2);  // hooks
        platform::write_atomically(home / "game" / "torvane-mods.txt", "mod.a:true\nmod.c:true\nmod.h:true\n").value();
        for (const auto& tag : {std::string("native-x"), base}) {
            fs::create_directories(folders.version(tag));
            platform::write_atomically(folders.version(tag) / ".installed", "").value();
        }
        platform::write_atomically(folders.version("native-x") / "native-mods.json",
                                   R"({"base": ")" + base + R"(", "torvane": ")" + c.torvane +
                                       R"(", "pinned_by": )" + c.pinned_by + R"(, "mods": [{"id": "c", "version": "1.0"}]})")
            .value();

        const auto* call = window_jobs::find_call(window_jobs::calls(), "native-panel");
        ASSERT_NE(call, nullptr);
        const auto answer = call->run(window_jobs::Context{folders}, json::parse(R"({"instance": "torvane", "tag": "native-x"})").value());
        ASSERT_TRUE(answer) << answer.error().message();
        std::vector<std::string> named;
        const auto* build = answer->find("build");
        ASSERT_NE(build, nullptr) << c.torvane;
        for (const auto& name : *build->find("pinned_by")->as_array()) named.emplace_back(name.as_string()->view());
        EXPECT_EQ(named, c.named) << c.torvane << " " << c.pinned_by;
        const auto* offer = answer->find("offer");
        EXPECT_EQ(offer ? std::string(offer->as_string()->view()) : "", c.named.empty() ? "" : base) << c.pinned_by;
    }
}

}  // namespace
