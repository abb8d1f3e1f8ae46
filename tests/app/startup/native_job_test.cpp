// The window's "native-build" job through the job table: its end is one
// NativeDone that says why nothing was built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_messages/job_message.hpp"
#include "support/scoped.hpp"
#include "window_jobs/window_jobs.hpp"

namespace {

namespace sm = shell_messages;

TEST(NativeBuildJob, WithNothingInstalledItEndsSayingSo) {
    support::TempDir home;
    support::ScopedEnv env({{"HOME", home.path().string()}, {"TORVANE_LAUNCHER_HOME", (home / "launcher").string()}});
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const auto* job = window_jobs::find(window_jobs::jobs(), "native-build");
    ASSERT_NE(job, nullptr);
    std::vector<sm::JobMessage> posted;
    const window_jobs::Post post([&](std::string_view, const std::string& json) {
        posted.push_back(sm::decode(json).value());
        return true;
    });
    job->run(window_jobs::Context{folders}, json::Value(json::Object{{"allow_version_mismatch", false}}), post);
    ASSERT_EQ(posted.size(), 1u);
    const auto* done = std::get_if<sm::NativeDone>(&posted[0]);
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->tag);
    EXPECT_EQ(done->error, "Install Torvane first.");
}

}  // namespace
