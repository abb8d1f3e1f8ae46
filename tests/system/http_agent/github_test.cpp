#include <gtest/gtest.h>

#include <fmt/format.h>

#include <thread>

#include "build_info/build_info.hpp"
#include "fixture.hpp"
#include "json/codec.hpp"
#include "platform/digest.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"

using namespace http_agent;
using support::Reply;

class GithubCache : public HttpTest {
protected:
    GithubCache() {
        settings.api = fake.url("/api");
        settings.game_repo = "torvane/game";
        settings.mirror = fake.url("/mirror");
        settings.launcher_home = home / "launcher";
        settings.now = [this] { return clock; };
    }
    std::filesystem::path cache_file(const std::string& url) const {
        const auto name = platform::digest::hex_of(platform::digest::Algorithm::sha256, url) + ".json";
        return home / "launcher" / "cache" / "github" / name;
    }
    std::string get(const std::string& url) {
        auto value = github_get_cached(session, url, settings);
        return value ? json::to_string(*value) : "error: " + value.error().message();
    }

    support::FakeHttp fake;
    WebSettings settings;
    std::uint64_t clock = 1000;
    const std::string releases_path = "/api/repos/torvane/game/releases";
    const std::string releases = fake.url(releases_path);
    const std::string mirrored_path = "/mirror/repos/torvane/game/releases";
};

TEST_F(GithubCache, FreshForFiveMinutesThenRevalidatedWithTheEtag) {
    fake.route("GET", releases_path, Reply{.body = R"([{"tag":"v1"}])", .etag = "\"e1\""});
    EXPECT_EQ(get(releases), R"([{"tag":"v1"}])");
    EXPECT_EQ(platform::read_text(cache_file(releases)).value(),
              R"({"url":")" + releases + R"(","etag":"\"e1\"","saved":1000,"body":[{"tag":"v1"}]})");
    clock = 1299;
    EXPECT_EQ(get(releases), R"([{"tag":"v1"}])");
    EXPECT_EQ(fake.count(releases_path), 1u);

    clock = 1300;
    EXPECT_EQ(get(releases), R"([{"tag":"v1"}])");
    auto log = fake.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].header("if-none-match"), "\"e1\"");
    EXPECT_EQ(log[1].header("user-agent"), fmt::format("torvane-launcher/{}", build_info::version));
    // The 304 renewed the copy: fresh again until 1600.
    clock = 1599;
    EXPECT_EQ(get(releases), R"([{"tag":"v1"}])");
    EXPECT_EQ(fake.count(releases_path), 2u);
    // A copy from the future (clock set back) is revalidated.
    clock = 500;
    EXPECT_EQ(get(releases), R"([{"tag":"v1"}])");
    EXPECT_EQ(fake.count(releases_path), 3u);
}

// One that does not read is also kept aside, each breakage under its own name.
TEST_F(GithubCache, BrokenCacheFileCountsAsNone) {
    fake.route("GET", releases_path, Reply{.body = "[2]"});
    std::filesystem::create_directories(cache_file(releases).parent_path());
    for (std::string broken : {R"({"url":")" + releases + R"(","etag":"","saved":1000})",
                               R"({"url":")" + releases + R"(","etag":"","saved":1000,"body":[1]} x)",
                               std::string(R"({"url":"elsewhere","etag":"","saved":1000,"body":[1]})")}) {
        ASSERT_TRUE(platform::write_atomically(cache_file(releases), broken));
        EXPECT_EQ(get(releases), "[2]") << broken;
    }
    EXPECT_EQ(fake.count(releases_path), 3u);
    const auto kept = [&](std::string_view suffix) {
        auto path = cache_file(releases);
        path += suffix;
        return platform::read_text(path);
    };
    EXPECT_EQ(kept(".broken").value_or(""), R"({"url":")" + releases + R"(","etag":"","saved":1000})");
    EXPECT_EQ(kept(".broken-2").value_or(""), R"({"url":")" + releases + R"(","etag":"","saved":1000,"body":[1]} x)");
    EXPECT_FALSE(kept(".broken-3"));
}

TEST_F(GithubCache, RateLimitSwitchesToTheMirror) {
    fake.route("GET", releases_path, Reply{.status = 403, .headers = {{"x-ratelimit-remaining", "0"}}});
    fake.route("GET", mirrored_path, Reply{.body = "[7]", .etag = "\"mirror-tag\""});
    support::ScopedEnv env{{"TORVANE_GITHUB_MIRROR", fake.url("/mirror///")}};
    EXPECT_EQ(get(releases), "[7]");
    EXPECT_EQ(fake.count(mirrored_path), 1u);
    EXPECT_EQ(platform::read_text(cache_file(releases)).value(),
              R"({"url":")" + releases + R"(","etag":"","saved":1000,"body":[7]})");
    clock = 1300;
    EXPECT_EQ(get(releases), "[7]");
    auto log = fake.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].path, releases_path);
    EXPECT_EQ(log[2].header("if-none-match"), std::nullopt) << "the mirror's copy has no ETag";
}

TEST_F(GithubCache, TokenGoesToTheApiOnly) {
    support::ScopedEnv env{{"TORVANE_GITHUB_TOKEN", "tok-9"}};
    fake.route("GET", releases_path, Reply{.status = 500});
    fake.route("GET", mirrored_path, Reply{.body = "[1]"});
    fake.route("GET", "/files/a.txt", Reply{.body = "a"});
    EXPECT_EQ(get(releases), "[1]");
    EXPECT_TRUE(http_get(session, fake.url("/files/a.txt"), settings));
    EXPECT_TRUE(http_get(session, releases, settings).error().message().ends_with("answered 500"));
    auto log = fake.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].header("authorization"), "Bearer tok-9");
    EXPECT_EQ(log[1].header("authorization"), std::nullopt) << "mirror";
    EXPECT_EQ(log[2].header("authorization"), std::nullopt) << "outside the API";
    EXPECT_EQ(log[3].header("authorization"), "Bearer tok-9");

    env.set("TORVANE_GITHUB_TOKEN", "");
    (void)http_get(session, releases, settings);
    EXPECT_EQ(fake.requests().back().header("authorization"), std::nullopt);
}

TEST_F(GithubCache, NotFoundBeatsTheStoredCopy) {
    bool gone = false;
    fake.route("GET", releases_path, [&](const support::LoggedRequest&) {
        return gone ? Reply{.status = 404} : Reply{.body = "[1]"};
    });
    EXPECT_EQ(get(releases), "[1]");
    gone = true;
    clock = 2000;
    EXPECT_EQ(get(releases), "error: " + releases + " answered 404");
    EXPECT_EQ(fake.count(mirrored_path), 0u);
}

TEST_F(GithubCache, FailuresFallBackToTheStoredCopy) {
    bool failing = false;
    const std::string user_path = "/api/users/someone";
    auto script = [&](const support::LoggedRequest&) { return failing ? Reply{.status = 502} : Reply{.body = "{}"}; };
    fake.route("GET", releases_path, script);
    fake.route("GET", user_path, script);
    fake.route("GET", mirrored_path, Reply{.status = 429});
    EXPECT_EQ(get(releases), "{}");
    EXPECT_EQ(get(fake.url(user_path)), "{}");
    EXPECT_FALSE(github_get_or_saved(session, releases, settings).value().offline) << "fresh from its saved copy";
    failing = true;
    clock = 99999;
    EXPECT_EQ(get(releases), "{}");
    EXPECT_EQ(get(fake.url(user_path)), "{}");
    EXPECT_EQ(fake.count(mirrored_path), 1u) << "outside the game's repository there is no mirror";
    // The copy stood in for an answer, and says so.
    for (const auto& url : {releases, fake.url(user_path)}) {
        const auto answer = github_get_or_saved(session, url, settings);
        ASSERT_TRUE(answer) << url;
        EXPECT_TRUE(answer->offline) << url;
    }
    failing = false;
    EXPECT_FALSE(github_get_or_saved(session, releases, settings).value().offline) << "answered again";
}

// GitHub trickles a broken body past the whole lookup budget: the mirror,
// slower than one turn of the wait, still gets its third of the budget.
TEST_F(GithubCache, TheMirrorKeepsItsShareWhenGithubOverrunsTheBudget) {
    set_lookup_budget(session, std::chrono::milliseconds(3000));
    fake.route("GET", releases_path, Reply{.body = "not json", .chunk = 1, .delay = std::chrono::milliseconds(450), .chunked = true});
    fake.route("GET", mirrored_path, [](const support::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return Reply{.body = "[7]"};
    });
    EXPECT_EQ(get(releases), "[7]");
    EXPECT_EQ(fake.count(mirrored_path), 1u);
}

TEST_F(GithubCache, WithoutTheKeptCopyEveryCallAsksAndAFailureIsOne) {
    bool failing = false;
    fake.route("GET", releases_path, [&](const support::LoggedRequest&) {
        return failing ? Reply{.status = 502} : Reply{.body = "[1]", .etag = "\"e1\""};
    });
    fake.route("GET", mirrored_path, Reply{.status = 502});
    EXPECT_EQ(get(releases), "[1]");
    auto fresh = github_get_cached(session, releases, settings, KeptCopy::Never);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fake.count(releases_path), 2u) << "a fresh copy on disk doesn't answer";
    EXPECT_EQ(fake.requests().back().header("if-none-match"), std::nullopt);
    failing = true;
    EXPECT_FALSE(github_get_cached(session, releases, settings, KeptCopy::Never));
    EXPECT_EQ(get(releases), "[1]") << "the copy still answers everyone else";
}

TEST_F(GithubCache, FailureMessages) {
    fake.route("GET", releases_path, Reply{.status = 500});
    fake.route("GET", mirrored_path, Reply{.status = 429});
    fake.route("GET", "/api/users/x", Reply{.body = "not json"});
    fake.route("GET", "/api/repos/torvane/game/tags", Reply{.status = 304});
    fake.route("GET", "/mirror/repos/torvane/game/tags", Reply{.status = 500});
    EXPECT_EQ(get(releases), "error: " + releases +
                                 " answered 500, and Torvane's mirror of GitHub couldn't help either (too many "
                                 "requests from this network). Try again in a few minutes.");
    EXPECT_TRUE(get(fake.url("/api/users/x")).starts_with("error: Failed to read JSON: "));
    EXPECT_TRUE(get(fake.url("/api/repos/torvane/game/tags"))
                    .starts_with("error: GitHub answered 304 without a saved copy, and Torvane's mirror"));
    fake.route("GET", releases_path, Reply{.status = 429});
    EXPECT_TRUE(get(releases).starts_with("error: GitHub's rate limit was reached for your network, and"));
}

// Unreachable or silent on both sides, the one sentence names each failure
// once and says what to do once, at its end.
TEST_F(GithubCache, BothFailingSayWhatFailedAndWhatToDoOnce) {
    int dead;
    {
        support::FakeHttp gone;
        dead = gone.port();
    }
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(dead);
    settings.api = nowhere + "/api";
    settings.mirror = nowhere + "/mirror";
    EXPECT_EQ(get(nowhere + "/api/repos/torvane/game/releases"),
              "error: No connection: 127.0.0.1 could not be reached, and Torvane's mirror of GitHub couldn't help "
              "either (No connection: 127.0.0.1 could not be reached). Try again in a few minutes.");

    const auto silent = [](const support::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return Reply{.body = "[]"};
    };
    fake.route("GET", releases_path, silent);
    fake.route("GET", mirrored_path, silent);
    settings.api = fake.url("/api");
    settings.mirror = fake.url("/mirror");
    settings.read_timeout = std::chrono::seconds(1);
    EXPECT_EQ(get(releases), "error: No connection: 127.0.0.1 took too long to answer, and Torvane's mirror of GitHub "
                             "couldn't help either (No connection: 127.0.0.1 took too long to answer). Try again in a "
                             "few minutes.");
}

// An overrides file that is missing or does not read is said as the setting
// it is, never as a connection that failed, and no request goes out.
TEST_F(GithubCache, ABrokenOverridesFileIsNamedNotALostConnection) {
    fake.route("GET", releases_path, Reply{.body = "[1]"});
    const auto broken = home / "broken.json";
    ASSERT_TRUE(platform::write_atomically(broken, "{\"https://api.github.com/\": "));
    struct Case {
        std::filesystem::path file;
        std::string starts;
    };
    const Case cases[] = {
        {home / "missing.json", "TORVANE_ENDPOINT_OVERRIDES names " + (home / "missing.json").string() +
                                    ", which is missing: make the file or unset the variable."},
        {broken, "TORVANE_ENDPOINT_OVERRIDES names " + broken.string() +
                     ", which does not read as a JSON object of URL prefixes and their replacements: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", c.file.string()}};
        const auto cached = get(releases);
        EXPECT_TRUE(cached.starts_with("error: " + c.starts)) << cached;
        const auto plain = http_get(session, releases, settings);
        ASSERT_FALSE(plain);
        EXPECT_TRUE(plain.error().message().starts_with(c.starts)) << plain.error().message();
    }
    EXPECT_EQ(fake.requests().size(), 0u);
}

TEST_F(GithubCache, PlainGetMessages) {
    fake.route("GET", releases_path, Reply{.status = 403, .headers = {{"Retry-After", "30"}}});
    fake.route("GET", "/elsewhere", Reply{.status = 403, .headers = {{"x-ratelimit-remaining", "0"}}});
    fake.route("GET", "/cached", Reply{.status = 304});
    EXPECT_EQ(http_get(session, releases, settings).error().message(),
              "GitHub's rate limit was reached. Try again in a few minutes.");
    EXPECT_EQ(http_get(session, fake.url("/elsewhere"), settings).error().message(), fake.url("/elsewhere") + " answered 403");
    EXPECT_EQ(http_get(session, fake.url("/cached"), settings).value().status(), 304);
    int dead;
    {
        support::FakeHttp gone;
        dead = gone.port();
    }
    auto refused = http_get(session, "http://127.0.0.1:" + std::to_string(dead) + "/", settings);
    EXPECT_TRUE(refused.error().message().starts_with("No connection: ")) << refused.error().message();
}

TEST(GithubRateLimited, Table) {
    struct Case {
        int status;
        Headers headers;
        bool limited;
    };
    const Case cases[] = {
        {429, {}, true},
        {403, {{"X-RateLimit-Remaining", "0"}}, true},
        {403, {{"x-ratelimit-remaining", "00"}}, false},
        {403, {{"x-ratelimit-remaining", "1"}}, false},
        {403, {{"retry-after", ""}}, true},
        {403, {}, false},
        {500, {{"retry-after", "5"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(github_rate_limited(c.status, c.headers), c.limited) << c.status;
}
