#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "http_agent/receive.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using http_agent::ReceiveFault;
using Kind = ReceiveFault::Kind;
using platform::digest::Algorithm;

// Serves `body` in pieces of at most `piece` bytes; fails once `fail_at`
// bytes have been served.
struct Source {
    std::string_view body;
    std::size_t piece = 40000;
    std::size_t fail_at = std::string::npos;
    std::size_t served = 0;

    http_agent::ReadSome reader() {
        return [this](std::span<char> buffer) -> base::Result<std::size_t> {
            if (served >= fail_at) return base::fail("connection reset");
            const auto n = std::min({buffer.size(), piece, body.size() - served});
            std::copy_n(body.data() + served, n, buffer.data());
            served += n;
            return n;
        };
    }
};

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(Receive, PlacesOnlyWhatMatchesAndLeavesNothingHalfWritten) {
    const std::string body = support::generated_body(300000);
    const std::string sha1 = platform::digest::hex_of(Algorithm::sha1, body);
    support::TempDir dir;
    const auto target = dir / "file.jar";
    const auto part = http_agent::part_path_for(target);

    Source good{body};
    const std::string shouted_pin = upper(sha1);
    std::vector<std::uint64_t> seen;
    auto placed = http_agent::receive_verified(
        good.reader(), part, target, {.algorithm = Algorithm::sha1, .digest = shouted_pin, .size = body.size()},
        {.progress = [&](std::uint64_t received) {
             seen.push_back(received);
             EXPECT_TRUE(fs::exists(part));
             EXPECT_FALSE(fs::exists(target));
         }});
    ASSERT_TRUE(placed) << static_cast<int>(placed.error().kind);
    EXPECT_EQ(*placed, body.size());
    EXPECT_EQ(platform::read_bytes(target).value(), body);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"file.jar"});
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), body.size());

    ASSERT_TRUE(platform::write_atomically(target, "the old good file"));
    std::atomic<bool> cancel{false};
    const std::string zeros(40, '0'), shouted = upper(sha1);
    struct Case {
        const char* what;
        http_agent::Expected expected;
        std::size_t cut_at;  // 0: never
        bool cancel_after_first;
        Kind kind;
        std::uint64_t received;
    };
    const Case cases[] = {
        {"wrong digest", {.algorithm = Algorithm::sha1, .digest = zeros}, 0, false, Kind::digest,
         body.size()},
        {"letter case counts", {.algorithm = Algorithm::sha1, .digest = shouted, .digest_case_counts = true},
         0, false, Kind::digest, body.size()},
        {"longer than listed", {.algorithm = Algorithm::sha1, .digest = sha1, .size = 100000}, 0, false,
         Kind::too_large, 120000},
        {"over the limit", {.algorithm = Algorithm::sha1, .digest = sha1, .limit = 50000}, 0, false,
         Kind::too_large, 80000},
        {"shorter than listed", {.algorithm = Algorithm::sha1, .digest = sha1, .size = body.size() + 1}, 0, false,
         Kind::short_size, body.size()},
        {"cut off", {.algorithm = Algorithm::sha1, .digest = sha1}, 120000, false, Kind::read, 120000},
        {"cancelled", {.algorithm = Algorithm::sha1, .digest = sha1}, 0, true, Kind::cancelled, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cancel = false;
        Source source{body, 40000, c.cut_at != 0 ? c.cut_at : std::string::npos};
        auto refused = http_agent::receive_verified(
            source.reader(), part, target, c.expected,
            {.progress = [&](std::uint64_t) { cancel = c.cancel_after_first; },
             .cancel = &cancel});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, c.kind);
        EXPECT_EQ(refused.error().received, c.received);
        if (c.kind == Kind::digest) {
            EXPECT_EQ(refused.error().actual, sha1);
        }
        if (c.kind == Kind::read) {
            EXPECT_EQ(refused.error().cause->message(), "connection reset");
        }
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"file.jar"});
        EXPECT_EQ(platform::read_text(target).value(), "the old good file");
    }
}

TEST(Receive, FailedWritesAndRenamesAreWriteFaults) {
    const std::string body = "contents";
    const std::string sha256 = platform::digest::hex_of(Algorithm::sha256, body);
    support::TempDir dir;
    Source source{body};
    auto missing = http_agent::receive_verified(source.reader(), dir / "no-such-folder" / "x.part",
                                                dir / "no-such-folder" / "x", {.digest = sha256});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::write);
    EXPECT_NE(missing.error().cause->message().find("no-such-folder"), std::string::npos);

    // A folder in the destination's place: the rename fails and the part file goes.
    fs::create_directories(dir / "taken" / "inside");
    Source again{body};
    auto taken = http_agent::receive_verified(again.reader(), dir / "taken.part", dir / "taken", {.digest = sha256});
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().kind, Kind::write);
    EXPECT_NE(taken.error().cause->os_code(), 0);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
}

// Reads ask for at most 64 KiB, and progress tells only bytes already in the
// part file, whether the size is listed or not and however big the file is.
TEST(Receive, ProgressFollowsTheWrittenChunks) {
    const std::string body = support::generated_body((5 << 20) + 777);
    const std::string sha256 = platform::digest::hex_of(Algorithm::sha256, body);
    for (const std::optional<std::uint64_t> listed : {std::optional<std::uint64_t>(body.size()), std::optional<std::uint64_t>()}) {
        SCOPED_TRACE(listed ? "size listed" : "size unknown");
        support::TempDir dir;
        const auto part = dir / "big.part";
        Source source{body, 1 << 20};
        std::size_t largest_ask = 0;
        auto read = [&, inner = source.reader()](std::span<char> buffer) {
            largest_ask = std::max(largest_ask, buffer.size());
            return inner(buffer);
        };
        std::uint64_t reports = 0, last = 0;
        auto placed = http_agent::receive_verified(read, part, dir / "big", {.digest = sha256, .size = listed},
                                                   {.progress = [&](std::uint64_t received) {
                                                        ++reports;
                                                        last = received;
                                                        ASSERT_EQ(fs::file_size(part), received);
                                                    }});
        ASSERT_TRUE(placed) << static_cast<int>(placed.error().kind);
        EXPECT_EQ(largest_ask, 65536u);
        EXPECT_EQ(reports, (body.size() + 65535) / 65536);
        EXPECT_EQ(last, body.size());
        EXPECT_EQ(platform::read_bytes(dir / "big", body.size()).value(), body);
    }
}

TEST(Receive, UniquePartNamesDifferOnEveryCall) {
    const fs::path target = "/x/lib.jar";
    const auto a = http_agent::unique_part_path_for(target);
    const auto b = http_agent::unique_part_path_for(target);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.filename().string().starts_with("lib.jar.part-")) << a;
    EXPECT_TRUE(http_agent::part_path_for(target).filename().string().starts_with("lib.jar.part-"));
}

}  // namespace
