// A preparation's start lets an earlier Cancel go: batches do not clear it
// themselves, so without this the next preparation would end at once.
#include <gtest/gtest.h>

#include <string>

#include "build_service/build_service.hpp"
#include "http_agent/http_agent.hpp"
#include "mojang/mojang.hpp"
#include "support/scoped.hpp"

namespace {

TEST(PrepareCancel, APreparationStartsWithNoCancelStandingFromAnEarlierOne) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    mojang::cancel_mojang_download();
    http_agent::Session session;
    const auto line = [](std::string_view) {};
    // No build installed: it ends before any download, but it has started.
    EXPECT_FALSE(build_service::prepare(folders, {}, session, {line, line, nullptr}));
    const mojang::DownloadItem item{std::nullopt, "https://example.invalid/a", mojang::bytes_sha1_hex("a"),
                                    dir / "a"};
    const auto fetch = [](std::string_view) -> base::Result<std::string> { return std::string("a"); };
    const auto done = mojang::download_batch({item}, fetch, {1, true, {}, std::chrono::milliseconds(1)});
    EXPECT_TRUE(done) << done.error().message();
}

}  // namespace
