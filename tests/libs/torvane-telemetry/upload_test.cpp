#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "platform/dynamic_library.hpp"
#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/upload.hpp"

namespace fs = std::filesystem;
using telemetry::Item;

namespace {

constexpr std::uint64_t day = 20437;
constexpr std::uint64_t noon = day * 86'400 + 43'200;

std::string decompress(const std::string& frame) {
    using Size = unsigned long long (*)(const void*, std::size_t);
    using Decompress = std::size_t (*)(void*, std::size_t, const void*, std::size_t);
    static auto size = platform::required_function<Size>("libzstd.so.1", "ZSTD_getFrameContentSize");
    static auto decompress = platform::required_function<Decompress>("libzstd.so.1", "ZSTD_decompress");
    std::string out(size(frame.data(), frame.size()), '\0');
    out.resize(decompress(out.data(), out.size(), frame.data(), frame.size()));
    return out;
}

// A service that answers each request from a script (then 200), keeping what came.
struct Service {
    std::deque<base::Result<int>> script;
    std::vector<telemetry::Exchange> seen;
    telemetry::Send send() {
        return [this](const telemetry::Exchange& e) -> base::Result<int> {
            seen.push_back(e);
            if (script.empty()) return 200;
            auto next = script.front();
            script.pop_front();
            return next;
        };
    }
};

void queue_bugs(const fs::path& root, int n, std::uint64_t now) {
    for (int i = 0; i < n; ++i) {
        Item bug{telemetry::telemetry_day(now), telemetry::Source::Launcher, "1", telemetry::Bug{{}, fmt::format("b{}", i), {}}};
        ASSERT_TRUE(telemetry::queue_item(root, bug, now).value());
    }
}

TEST(Upload, TheEndpointFromTheEnvironment) {
    struct Case {
        std::optional<std::string_view> value;
        std::optional<std::string> endpoint;
    };
    const Case cases[] = {{std::nullopt, "https://d"}, {"off", std::nullopt},     {"0", std::nullopt},
                          {"none", std::nullopt},      {"Off", "Off"},            {" ", "https://d"},
                          {"", "https://d"},           {" http://h/x// ", "http://h/x"}};
    for (const auto& c : cases)
        EXPECT_EQ(telemetry::telemetry_endpoint(c.value, "https://d"), c.endpoint) << c.value.value_or("(unset)");
}

TEST(Upload, CompressedBatchesWithinTheDailyLimit) {
    support::TempDir root;
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {false, false, true, false}, noon));
    const auto id = telemetry::load_telemetry_consent(root.path()).install_id;
    // More items than one day's limit lets a run queue: spread over days.
    for (int d = 0; d < 13; ++d) queue_bugs(root.path(), 5, noon - 86'400 * (13 - d));
    telemetry::save_state(root.path(), {static_cast<std::uint32_t>(day), 7, 3, 0});
    Service service;
    const auto outcome = telemetry::upload_outbox(root.path(), "http://h", service.send(), noon);
    ASSERT_TRUE(std::holds_alternative<telemetry::Sent>(outcome));
    EXPECT_EQ(std::get<telemetry::Sent>(outcome).items, 64u);
    EXPECT_EQ(std::get<telemetry::Sent>(outcome).batches, 1u);
    ASSERT_EQ(service.seen.size(), 1u);
    const auto& post = service.seen[0];
    EXPECT_EQ(post.url, "http://h/v1/batch");
    EXPECT_EQ(post.headers, (decltype(post.headers){{"Content-Type", "application/json"}, {"Content-Encoding", "zstd"}}));
    const auto body = decompress(post.body);
    EXPECT_TRUE(body.starts_with(R"({"schema":1,"install_id":")" + id + R"(","items":[{"day":)")) << body.substr(0, 80);
    EXPECT_EQ(telemetry::outbox_items(root.path()).size(), 1u);
    EXPECT_EQ(telemetry::load_state(root.path()), (telemetry::State{static_cast<std::uint32_t>(day), 8, 0, 0}));
    // Today's batches are used up: nothing is asked.
    EXPECT_TRUE(std::holds_alternative<telemetry::Later>(telemetry::upload_outbox(root.path(), "http://h", service.send(), noon)));
    EXPECT_EQ(service.seen.size(), 1u);
}

TEST(Upload, FailuresBackOffAndRefusalsDeleteForGood) {
    support::TempDir root;
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {false, false, true, false}, noon));
    queue_bugs(root.path(), 2, noon);
    Service service;
    // A redirect is not taken: the items would be lost, never delivered.
    for (base::Result<int> answer : {base::Result<int>(503), base::Result<int>(302), base::Result<int>(429),
                                     base::Result<int>(base::fail(base::Error("connection refused")))}) {
        telemetry::save_state(root.path(), {});
        service.script = {answer};
        const auto outcome = telemetry::upload_outbox(root.path(), "http://h", service.send(), noon);
        ASSERT_TRUE(std::holds_alternative<telemetry::Failed>(outcome));
        EXPECT_EQ(telemetry::load_state(root.path()), (telemetry::State{static_cast<std::uint32_t>(day), 0, 1, noon + 60}));
        EXPECT_EQ(telemetry::outbox_items(root.path()).size(), 2u);
    }
    const auto asked = service.seen.size();
    EXPECT_TRUE(std::holds_alternative<telemetry::Later>(
        telemetry::upload_outbox(root.path(), "http://h", service.send(), noon + 59)));
    EXPECT_EQ(service.seen.size(), asked);

    std::uint64_t now = noon + 60;
    for (int i = 1; i < 20; ++i) {
        service.script = {503};
        (void)telemetry::upload_outbox(root.path(), "http://h", service.send(), now);
        now = telemetry::load_state(root.path()).retry_at;
    }
    const auto state = telemetry::load_state(root.path());
    EXPECT_EQ(state.failures, 16u);
    EXPECT_EQ(telemetry::wait_after(state.failures), 86'400u);

    telemetry::save_state(root.path(), {});
    service.script = {413};
    EXPECT_TRUE(std::holds_alternative<telemetry::Later>(telemetry::upload_outbox(root.path(), "http://h", service.send(), noon)));
    EXPECT_TRUE(telemetry::outbox_items(root.path()).empty());
    EXPECT_EQ(telemetry::load_state(root.path()).batches, 1u);
    EXPECT_TRUE(std::holds_alternative<telemetry::Nothing>(telemetry::upload_outbox(root.path(), "http://h", service.send(), noon)));
}

// Two runs at once: the second waits for the first and finds its items gone.
TEST(Upload, TwoRunsAtOnceSendEachItemOnce) {
    support::TempDir root;
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {false, false, true, false}, noon));
    queue_bugs(root.path(), 3, noon);
    std::atomic<int> posts = 0;
    const telemetry::Send slow = [&](const telemetry::Exchange&) -> base::Result<int> {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ++posts;
        return 200;
    };
    telemetry::UploadOutcome a, b;
    std::thread first([&] { a = telemetry::upload_outbox(root.path(), "http://h", slow, noon); });
    std::thread second([&] { b = telemetry::upload_outbox(root.path(), "http://h", slow, noon); });
    first.join();
    second.join();
    EXPECT_EQ(posts.load(), 1);
    const auto* sent = std::holds_alternative<telemetry::Sent>(a) ? &std::get<telemetry::Sent>(a) : std::get_if<telemetry::Sent>(&b);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->items, 3u);
}

// Whoever queued an item, its free texts leave through the scrubber, and the
// preview shows them the same; the machine's description leaves as it is.
TEST(Upload, EveryItemLeavesScrubbed) {
    support::TempDir root;
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {false, true, false, false}, noon));
    const std::string secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
    telemetry::Crash crash;
    crash.system.gpu = "Radeon 10.0.0.12";
    crash.error = "panicked at /srv/kim/torvane/src/game.rs with " + secret;
    crash.stack = "ghp_16C7e42F292c6912E7710c838347Ae178B4a";
    crash.thread = "Render thread";
    crash.details = {{"Graphics", "kim@example.org"}};
    ASSERT_TRUE(telemetry::queue_item(root.path(), Item{day, telemetry::Source::Game, "v1", crash}, noon).value());
    telemetry::Scrubber scrubber;
    scrubber.with_home("/srv/kim");
    const auto preview = telemetry::preview_batch(root.path(), scrubber);
    Service service;
    ASSERT_TRUE(std::holds_alternative<telemetry::Sent>(telemetry::upload_outbox(root.path(), "http://h", service.send(), noon, scrubber)));
    ASSERT_EQ(service.seen.size(), 1u);
    const auto sent = json::parse(decompress(service.seen[0].body)).value();
    const auto& data = *sent.find("items")->as_array()->front().find("data");
    EXPECT_EQ(*data.find("error"), json::Value("panicked at ~/torvane/src/game.rs with <token>"));
    EXPECT_EQ(*data.find("stack"), json::Value("<token>"));
    EXPECT_EQ(*data.find("thread"), json::Value("Render thread"));
    EXPECT_EQ(*data.find("details"), json::Value(json::Array{json::Array{"Graphics", "<email>"}}));
    EXPECT_EQ(*data.find("system")->find("gpu"), json::Value("Radeon 10.0.0.12"));
    for (std::string_view kept : {std::string_view(secret), std::string_view("/srv/kim"), std::string_view("kim@example.org")})
        EXPECT_EQ(preview.find(kept), std::string::npos) << kept << " in " << preview;
    EXPECT_NE(preview.find("panicked at ~/torvane/src/game.rs with <token>"), std::string::npos) << preview;
}

TEST(Upload, NothingLeavesWithoutConsent) {
    support::TempDir root;
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {false, false, true, false}, noon));
    queue_bugs(root.path(), 1, noon);
    ASSERT_TRUE(telemetry::save_consent_choices(root.path(), {}, noon));
    Service service;
    EXPECT_TRUE(std::holds_alternative<telemetry::Nothing>(telemetry::upload_outbox(root.path(), "http://h", service.send(), noon)));
    EXPECT_TRUE(service.seen.empty());
    EXPECT_FALSE(fs::exists(root / "telemetry" / "upload.json"));
    EXPECT_EQ(telemetry::preview_batch(root.path()), "{\n  \"schema\": 1,\n  \"install_id\": \"" +
                                                         telemetry::load_telemetry_consent(root.path()).install_id +
                                                         "\",\n  \"items\": []\n}");
    for (std::string_view id : {"", "../../x", "0123456789ABCDEF0123456789ABCDEF"}) {
        auto deleted = telemetry::delete_sent_data("http://h", id, service.send());
        ASSERT_FALSE(deleted);
        EXPECT_EQ(deleted.error().message(), "no install ID: nothing was sent");
    }
    EXPECT_TRUE(service.seen.empty());
    const std::string id = "0123456789abcdef0123456789abcdef";
    service.script = {500};
    EXPECT_FALSE(telemetry::delete_sent_data("http://h", id, service.send()));
    EXPECT_TRUE(telemetry::delete_sent_data("http://h", id, service.send()));
    EXPECT_EQ(service.seen.back().method, "DELETE");
    EXPECT_EQ(service.seen.back().url, "http://h/v1/installs/" + id);
}

}  // namespace
