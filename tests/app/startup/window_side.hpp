// The window's side of the program in a test: the start record the window
// module gets, filled from a back end over the test's folders, and the calls
// a test makes through it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "startup/window_backend.hpp"
#include "support/scoped.hpp"

namespace startup_test {

// The reply callback of the window's calls: the text into a std::string.
inline void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

// The window's side of a job's posts: each kept in order with its channel,
// the hook a start record's `start_job` hands them to, and waits for them.
struct Inbox {
    struct Posted {
        std::string channel;
        std::string json;
    };
    // The posts under the inbox's lock; `met` says whether the wait's condition held.
    struct Held {
        std::unique_lock<std::mutex> lock;
        std::vector<Posted>& posts;
        bool met = true;
    };

    Inbox() = default;
    // Every post is expected on `channel`.
    explicit Inbox(std::string_view channel) : channel(channel) {}

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Posted> posts;
    std::optional<std::string> channel;
    // A window that is going refuses the posts after this many.
    std::size_t refuse_after = std::numeric_limits<std::size_t>::max();
    bool refused = false;

    static bool post(void* self, const char* channel, const char* json, std::size_t size) {
        auto& inbox = *static_cast<Inbox*>(self);
        std::lock_guard lock(inbox.mutex);
        if (inbox.channel) {
            EXPECT_STREQ(channel, inbox.channel->c_str());
        }
        if (inbox.posts.size() >= inbox.refuse_after) {
            inbox.refused = true;
            inbox.arrived.notify_all();
            return false;
        }
        inbox.posts.push_back({channel, std::string(json, size)});
        inbox.arrived.notify_all();
        return true;
    }

    // The posts as they are now.
    Held held() { return {std::unique_lock(mutex), posts}; }
    // The posts once `done(posts)` holds, or once `bound` passed.
    template <class Done>
    Held wait(std::chrono::milliseconds bound, Done done) {
        std::unique_lock lock(mutex);
        const bool met = arrived.wait_for(lock, bound, [&] { return done(std::as_const(posts)); });
        return {std::move(lock), posts, met};
    }
    // Whether the `count`-th post came (or the posts were refused) within `bound`.
    bool wait_for(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        return wait(bound, [&](const std::vector<Posted>& in) { return in.size() >= count || refused; }).met;
    }
    // The first post, if one came within `bound`.
    std::optional<Posted> first(std::chrono::milliseconds bound) {
        auto in = wait(bound, [](const std::vector<Posted>& in) { return !in.empty(); });
        if (!in.met) return std::nullopt;
        return in.posts.front();
    }
};

struct WindowSide {
    explicit WindowSide(const run_context::Folders& folders,
                        std::span<const window_jobs::Job> jobs = window_jobs::jobs())
        : backend{folders, jobs} {
        startup::fill_window_backend(start, backend);
    }

    // Starts the job `name`, its posts handed to `post(inbox, …)`; a refusal's reason lands in `reply`.
    bool start_job(std::string_view name, std::string_view request, window::Post post, void* inbox, std::string& reply) {
        const std::string job(name);
        return start.start_job(start.program, job.c_str(), request.data(), request.size(), post, inbox, keep, &reply);
    }
    // The call `name`'s answer, or its refusal's reason, in `reply`.
    bool call(std::string_view name, std::string_view request, std::string& reply) {
        const std::string called(name);
        return start.call(start.program, called.c_str(), request.data(), request.size(), keep, &reply);
    }
    // The window is going: nothing posts any more.
    void end_posts() { start.end_posts(start.program); }

    startup::WindowBackend backend;
    window::Start start;
};

// The window's erased call hook over a start record, as `shell_messages::call`
// takes it: the request written as the window writes it, the answer read back
// as JSON, a refusal as its sentence.
struct CallHook {
    const window::Start& start;
    base::Result<json::Value> operator()(std::string_view name, const json::Value& request) const {
        json::Writer w;
        w.value(request);
        std::string reply;
        if (!start.call(start.program, std::string(name).c_str(), w.str().data(), w.str().size(), keep, &reply))
            return base::fail(reply);
        auto parsed = json::parse(reply);
        if (!parsed) return base::fail("not JSON: " + reply);
        return std::move(*parsed);
    }
};

// The program's calls over a test's own folders: the launcher and game homes
// in a temporary folder, the trash inside it, and the start record filled
// from a back end over them, as the window gets it.
class CallsFixture : public ::testing::Test {
protected:
    support::TempDir home;
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    startup::WindowBackend backend{folders};
    window::Start start;
    std::filesystem::path game = folders.game_home();
    CallHook through{start};

    void SetUp() override {
        startup::fill_window_backend(start, backend);
        std::filesystem::create_directories(home / "trash");
        std::filesystem::create_directories(game);
    }
};

}  // namespace startup_test
