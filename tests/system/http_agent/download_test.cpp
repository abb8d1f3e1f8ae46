#include <gtest/gtest.h>

#include "fixture.hpp"
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"

using namespace http_agent;
using support::Reply;

namespace {
constexpr std::string_view empty_sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
}

class Download : public HttpTest {
protected:
    Download() {
        settings.launcher_home = home / "launcher";
        settings.read_timeout = std::chrono::seconds(1);
    }
    std::filesystem::path part_of(const std::filesystem::path& target) const {
        auto part = target;
        part += ".part-" + std::to_string(platform::own_pid());
        return part;
    }
    // Every file in the download folder, to see that nothing is left behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    support::FakeHttp fake;
    WebSettings settings;
    std::filesystem::path folder = home.path();
    std::filesystem::path target = home / "game.zip";
    std::string body = support::generated_body(200000);
    std::string digest = platform::digest::hex_of(platform::digest::Algorithm::sha256, body);
};

TEST_F(Download, StreamsIntoThePartFileAndReportsProgress) {
    fake.route("GET", "/files/game.zip", Reply{.body = body});
    std::vector<float> seen;
    auto result = download_with_sha256(session, fake.url("/files/game.zip"), 0, digest, target, [&](const base::ProgressReport& r) {
        const float f = *r.fraction;
        seen.push_back(f);
        EXPECT_TRUE(std::filesystem::exists(part_of(target)));
        EXPECT_FALSE(std::filesystem::exists(target));
    }, settings);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(platform::read_bytes(target).value(), body);
    EXPECT_EQ(files(), std::vector<std::string>{"game.zip"});
    ASSERT_GE(seen.size(), 4u) << "at most 64 KiB per chunk";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_LT(seen.front(), 0.9f * 65536 / 200000 + 1e-6);
}

TEST_F(Download, ExpectedSizeWinsAndDigestCaseIsIgnored) {
    fake.route("GET", "/a", Reply{.body = body});
    std::vector<float> seen;
    std::string upper = digest;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(download_with_sha256(session, fake.url("/a"), 400000, upper, target, [&](const base::ProgressReport& r) { seen.push_back(*r.fraction); },
                                     settings));
    EXPECT_NEAR(seen.back(), 0.45f, 1e-6);
    std::filesystem::resize_file(target, 10);
    ASSERT_TRUE(download_with_sha256(session, fake.url("/a"), 0, digest, target, {}, settings)) << "replaces the file";
    EXPECT_EQ(std::filesystem::file_size(target), body.size());
}

TEST_F(Download, WithoutContentLengthShowsNinetyPercent) {
    fake.route("GET", "/c", Reply{.body = body, .chunked = true});
    std::vector<float> seen;
    ASSERT_TRUE(download_with_sha256(session, fake.url("/c"), 0, digest, target, [&](const base::ProgressReport& r) { seen.push_back(*r.fraction); }, settings));
    ASSERT_FALSE(seen.empty());
    for (float f : seen) EXPECT_FLOAT_EQ(f, 0.9f);
}

TEST_F(Download, EmptyBody) {
    fake.route("GET", "/empty", Reply{});
    int calls = 0;
    ASSERT_TRUE(download_with_sha256(session, fake.url("/empty"), 0, empty_sha256, target, [&](const base::ProgressReport&) { ++calls; }, settings));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(download_with_sha256(session, fake.url("/empty"), 0, digest, target, {}, settings));
}

TEST_F(Download, FailuresLeaveNothingBehind) {
    fake.route("GET", "/dl/good.zip", Reply{.body = body});
    fake.route("GET", "/dl/cut.zip", Reply{.body = body, .cut_after = 100000});
    fake.route("GET", "/dl/slow.zip", Reply{.body = body, .chunk = 70000, .delay = std::chrono::milliseconds(1500)});
    ASSERT_TRUE(platform::write_atomically(target, "the old good file"));
    const std::string mismatch =
        "good.zip doesn't match its signed checksum (corrupted or tampered with), so it was not installed. Try again.";
    struct Case {
        std::string path, sha, message_start;
    };
    const Case cases[] = {
        {"/dl/good.zip", std::string(64, '0'), mismatch},
        {"/dl/good.zip", digest.substr(1), mismatch},
        {"/dl/cut.zip", digest, "Download interrupted: "},
        {"/dl/slow.zip", digest, "Download interrupted: "},
        {"/dl/missing.zip", digest, fake.url("/dl/missing.zip") + " answered 404"},
    };
    for (const auto& c : cases) {
        auto result = download_with_sha256(session, fake.url(c.path), 0, c.sha, target, {}, settings);
        ASSERT_FALSE(result) << c.path;
        EXPECT_TRUE(result.error().message().starts_with(c.message_start)) << result.error().message();
        EXPECT_EQ(files(), std::vector<std::string>{"game.zip"}) << c.path;
        EXPECT_EQ(platform::read_text(target).value(), "the old good file");
    }
}

TEST_F(Download, ALinkInThePartFilesPlaceIsNotWrittenThrough) {
    fake.route("GET", "/a", Reply{.body = body});
    const auto victim = home / "victim.txt";
    ASSERT_TRUE(platform::write_atomically(victim, "keep"));
    std::filesystem::create_symlink(victim, part_of(target));
    ASSERT_TRUE(download_with_sha256(session, fake.url("/a"), 0, digest, target, {}, settings));
    EXPECT_EQ(platform::read_text(victim).value(), "keep");
    EXPECT_EQ(platform::read_bytes(target).value(), body);
    EXPECT_FALSE(std::filesystem::is_symlink(part_of(target)));
}

TEST_F(Download, UnwritablePartFileIsReported) {
    fake.route("GET", "/a", Reply{.body = body});
    auto result = download_with_sha256(session, fake.url("/a"), 0, digest, home / "no-such-folder" / "x.zip", {}, settings);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message().find("no-such-folder"), std::string::npos) << result.error().message();
}
