// The window's jobs through the start record: started by name, answering
// through the window's post until it goes, and a fault that still ends the
// job's busy state.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "account/secret_store.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"
#include "shell_messages/job_message.hpp"
#include "startup/window_backend.hpp"
#include "window_side.hpp"
#include "support/fake_microsoft.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace sm = shell_messages;

// The window's side, every post on the job channel; a test may have it refuse
// posts once `refuse_after` are in.
using startup_test::Inbox;

std::atomic<int> went_on{0};

// Three progress texts, then its result; stops as soon as a post is refused.
void steps(const window_jobs::Context&, const json::Value& request, const window_jobs::Post& post) {
    for (const char* text : {"one", "two", "three"})
        if (!post(sm::Progress{text})) return;
    ++went_on;
    if (request.find("fault")) throw std::runtime_error("the body broke");
    post(sm::VersionRemoved{"v1", std::nullopt});
}
sm::JobMessage steps_failed(const json::Value&, std::string sentence) {
    return sm::VersionRemoved{"v1", std::move(sentence)};
}
constexpr std::array table = {window_jobs::Job{"steps", steps, steps_failed}};

std::string kind_of(const std::string& json) { return std::string(sm::kind_name(sm::decode(json).value())); }

TEST(WindowJobs, AJobAnswersInOrderAndAFaultEndsItsBusyStateOnce) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::atomic<int> faults{0};
    auto previous = platform::set_fault_hook([&](const platform::Fault&) { ++faults; });
    struct Case {
        const char* name;
        const char* request;
        std::size_t refuse_after;
        std::vector<std::string> kinds;
        int faults;
    };
    const Case cases[] = {
        {"answers", "{}", 1000, {"Progress", "Progress", "Progress", "VersionRemoved"}, 0},
        // The window went after the first answer: nothing more is sent or done.
        {"window gone", "{}", 1, {"Progress"}, 0},
        {"fault", R"({"fault": true})", 1000, {"Progress", "Progress", "Progress", "VersionRemoved"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faults = 0;
        went_on = 0;
        Inbox inbox{"job"};
        inbox.refuse_after = c.refuse_after;
        {
            startup_test::WindowSide window{folders, table};
            std::string reply;
            const std::string request = c.request;
            ASSERT_TRUE(window.start_job("steps", request, Inbox::post, &inbox, reply))
                << reply;
            ASSERT_TRUE(inbox.wait_for(c.kinds.size()));
            std::this_thread::sleep_for(50ms);  // anything further would arrive now
        }
        std::lock_guard lock(inbox.mutex);
        std::vector<std::string> kinds;
        for (const auto& post : inbox.posts) kinds.push_back(kind_of(post.json));
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(faults, c.faults);
        EXPECT_EQ(went_on, c.refuse_after == 1 ? 0 : 1);
        if (c.faults) {
            const auto last = sm::decode(inbox.posts.back().json).value();
            EXPECT_TRUE(std::get<sm::VersionRemoved>(last).error.has_value());
        }
    }
    platform::set_fault_hook(std::move(previous));
}

TEST(WindowJobs, UnknownJobsAndBadRequestsAreRefusedAndNothingPostsAfterTheWindowEnds) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders, table};
    Inbox inbox{"job"};
    std::string reply;
    EXPECT_FALSE(window.start_job("nope", "{}", Inbox::post, &inbox, reply));
    EXPECT_EQ(reply, "this launcher has no window job named nope");
    EXPECT_FALSE(window.start_job("steps", "{", Inbox::post, &inbox, reply));
    EXPECT_TRUE(reply.starts_with("the window sent a job request that is not JSON: ")) << reply;
    EXPECT_FALSE(window.call("nope", "{}", reply));
    EXPECT_EQ(reply, "this launcher has no window call named nope");

    window.end_posts();
    went_on = 0;
    ASSERT_TRUE(window.start_job("steps", "{}", Inbox::post, &inbox, reply));
    std::this_thread::sleep_for(100ms);
    std::lock_guard lock(inbox.mutex);
    EXPECT_TRUE(inbox.posts.empty());
    EXPECT_EQ(went_on, 0);
}

// A job the quit cannot cut short keeps the program's end waiting; once it
// ends, nothing it held is left for the exit's teardown to race.
std::mutex held_mutex;
std::condition_variable held_released;
bool held_go = false;
void held(const window_jobs::Context&, const json::Value&, const window_jobs::Post&) {
    std::unique_lock lock(held_mutex);
    held_released.wait(lock, [] { return held_go; });
}
constexpr std::array held_table = {window_jobs::Job{"held", held, steps_failed}};

TEST(WindowJobs, TheProgramsEndWaitsForRunningJobsAndTheirHoldings) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    Inbox inbox{"job"};
    std::shared_ptr<startup::RunningJobs> running;
    std::weak_ptr<self_update::PendingUpdate> pending;
    {
        startup_test::WindowSide window{folders, held_table};
        running = window.backend.running_jobs;
        pending = window.backend.pending_update;
        EXPECT_TRUE(running->wait_for_none(0ms));
        std::string reply;
        ASSERT_TRUE(window.start_job("held", "{}", Inbox::post, &inbox, reply)) << reply;
        ASSERT_TRUE(window.start_job("held", "{}", Inbox::post, &inbox, reply)) << reply;
    }
    // The window and its back end are gone; both jobs still run.
    EXPECT_FALSE(running->wait_for_none(50ms));
    EXPECT_FALSE(pending.expired());
    {
        std::lock_guard lock(held_mutex);
        held_go = true;
    }
    held_released.notify_all();
    ASSERT_TRUE(running->wait_for_none(10s));
    EXPECT_TRUE(pending.expired());
}

// The window module's own threads (its backdrop bakes) keep the program's
// end waiting as a job does: their code goes with the module.
TEST(WindowJobs, TheWindowsOwnThreadsAreCountedWithTheJobs) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool ran = false;
    } gate;
    auto running = std::make_shared<startup::RunningJobs>();
    startup::start_counted_thread(running, "bake", [](void* context) {
        auto& held = *static_cast<Gate*>(context);
        std::unique_lock lock(held.mutex);
        held.opened.wait(lock, [&] { return held.open; });
        held.ran = true;
    }, &gate);
    EXPECT_FALSE(running->wait_for_none(50ms));
    {
        std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.opened.notify_all();
    ASSERT_TRUE(running->wait_for_none(10s));
    std::lock_guard lock(gate.mutex);
    EXPECT_TRUE(gate.ran);
}

// The window's first read: the settings as the file holds them, the builds,
// the data notices and the cosmetics switch.
TEST(WindowBackend, TheWindowStateIsTheFilesAsTheyAre) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "launcher");
    {
        std::ofstream(home / "launcher" / "settings.json") << R"({"selected": "v9", "appearance": "light"})";
    }
    // Only the exact "1" offers the wardrobe and shop.
    support::ScopedEnv env({{"TORVANE_RELOCATION_ERROR", "x"},
                            {"TORVANE_COSMETICS", "1 "},
                            {"HOME", home.path().string()},
                            {"XDG_DATA_HOME", (home / "data").string()},
                            {"XDG_CONFIG_HOME", (home / "config").string()}});
    startup_test::WindowSide window{folders};
    std::string reply;
    ASSERT_TRUE(window.call("window-state", "", reply)) << reply;
    auto state = json::parse(reply).value();
    EXPECT_EQ(std::string(state.find("settings")->find("selected")->as_string()->view()), "v9");
    EXPECT_TRUE(state.find("installed_versions")->as_array()->empty());
    EXPECT_EQ(std::string(state.find("relocation_error")->as_string()->view()), "Data move failed: x");
    EXPECT_FALSE(*state.find("cosmetics")->as_bool());
    EXPECT_TRUE(state.find("detected_minecraft_dir")->is_null()) << "no other launcher's folder here";
    EXPECT_EQ(std::string(platform::read_text(home / "launcher" / "settings.json").value()),
              R"({"selected": "v9", "appearance": "light"})");

    // The official launcher's folder is named while the settings name none, and only then.
    std::filesystem::create_directories(home / ".minecraft");
    reply.clear();
    ASSERT_TRUE(window.call("window-state", "", reply)) << reply;
    state = json::parse(reply).value();
    EXPECT_EQ(std::string(state.find("detected_minecraft_dir")->as_string()->view()), (home / ".minecraft").string());
    std::ofstream(home / "launcher" / "settings.json") << R"({"minecraft_dir": "/games/mc"})";
    reply.clear();
    ASSERT_TRUE(window.call("window-state", "", reply)) << reply;
    EXPECT_TRUE(json::parse(reply).value().find("detected_minecraft_dir")->is_null());
}

// The side list's call, made on the window's thread, gives only its links:
// servers.json is read by the "server-list" job. Its link opener hands the
// desktop only the links it lists.
TEST(WindowBackend, OnlyTheSideListsOwnLinksAreOpened) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "srv");
    std::filesystem::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "Valley", "dir": ")" << (home / "srv").string()
                                                      << R"("}])";
    startup_test::WindowSide window{folders};
    std::string reply;
    ASSERT_TRUE(window.call("side-list", "", reply)) << reply;
    auto state = json::parse(reply).value();
    EXPECT_FALSE(state.find("servers")) << "the hosted servers are a job's answer, never read on the window's thread";
    EXPECT_FALSE(state.find("links")->find("website")->as_string()->view().empty());
    for (std::string_view asked : {R"({"link": "file:///etc/passwd"})", R"({"link": "--help"})",
                                   R"({"link": "https://example.com/"})", R"({})"}) {
        reply.clear();
        EXPECT_FALSE(window.call("open-link", asked, reply)) << asked;
        EXPECT_FALSE(reply.empty()) << asked;
    }
}

// The settings page asks for the outbox's count at every frame: the answer
// follows what is queued, and a folder left alone is not read again (a file
// that could be an item but is not one stays put until the folder changes).
TEST(WindowBackend, TheOutboxCountFollowsTheFolderAndListsItOnlyWhenItChanged) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    const auto count = [&] {
        std::string reply;
        EXPECT_TRUE(window.call("outbox-count", "{}", reply)) << reply;
        const auto answer = json::parse(reply).value();
        const auto* waiting = answer.find("waiting");
        return waiting && waiting->as_u64() ? *waiting->as_u64() : 999u;
    };
    EXPECT_EQ(count(), 0u);  // no outbox folder yet

    constexpr std::uint64_t noon = 20437ull * 86'400 + 43'200;
    const auto game = home / "game";
    ASSERT_TRUE(telemetry::save_consent_choices(game, {false, false, true, false}, noon));
    const auto queue = [&](int n) {
        for (int i = 0; i < n; ++i) {
            telemetry::Item bug{telemetry::telemetry_day(noon), telemetry::Source::Launcher, "1",
                                telemetry::Bug{{}, fmt::format("b{}", i), {}}};
            ASSERT_TRUE(telemetry::queue_item(game, bug, noon).value());
        }
    };
    queue(2);
    EXPECT_EQ(count(), 2u);
    queue(1);
    EXPECT_EQ(count(), 3u);

    // Junk the listing would delete; kept while the folder's time stands still.
    const auto outbox = telemetry::outbox_folder(game);
    const auto stamp = fs::last_write_time(outbox);
    { std::ofstream(outbox / "000001-bug-000000000000.json") << "not an item"; }
    fs::last_write_time(outbox, stamp);
    EXPECT_EQ(count(), 3u);
    EXPECT_TRUE(fs::exists(outbox / "000001-bug-000000000000.json"));

    fs::remove_all(outbox);
    EXPECT_EQ(count(), 0u);
}

// The private-window browser's warm-up sends the window nothing; once it
// ended the window's call answers what it found (no desktop here: none).
TEST(WindowJobs, TheBrowserWarmUpLeavesItsAnswerWithTheProgram) {
    support::TempDir home;
    support::ScopedEnv env({{"PATH", (home / "bin").string()}});
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    std::string reply;
    ASSERT_TRUE(window.start_job("warm-private-browser", "{}", Inbox::post, &inbox, reply)) << reply;
    ASSERT_TRUE(window.backend.running_jobs->wait_for_none(30s));
    ASSERT_TRUE(window.call("private-browser", "{}", reply)) << reply;
    const auto answer = json::parse(reply);
    ASSERT_TRUE(answer) << reply;
    EXPECT_TRUE(*answer->find("known")->as_bool()) << reply;
    std::lock_guard lock(inbox.mutex);
    EXPECT_TRUE(inbox.posts.empty());
}

// The window's sign-out: its own "Signing out…" step first, then the end, keyed by the account
// and the job's number; an account that is not saved ends with its sentence.
TEST(WindowJobs, SignOutSendsItsStepThenItsEnd) {
    support::TempDir home;
    support::ScopedEnv env({{"TORVANE_NO_KEYCHAIN", "1"}});
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "launcher");
    {
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"}],
                  "selected": "0123456789abcdef0123456789abcdef"})";
    }
    startup_test::WindowSide window{folders};
    struct Case {
        const char* key;
        bool fails;
    };
    for (const Case c : {Case{"0123456789abcdef0123456789abcdef", false}, Case{"nobody", true}}) {
        SCOPED_TRACE(c.key);
        Inbox inbox{"job"};
        std::string reply;
        const std::string request = fmt::format(R"({{"key": "{}", "generation": 3}})", c.key);
        ASSERT_TRUE(window.start_job("sign-out", request, Inbox::post, &inbox, reply))
            << reply;
        ASSERT_TRUE(inbox.wait_for(2));
        std::lock_guard lock(inbox.mutex);
        auto step = sm::decode(inbox.posts[0].json).value();
        auto end = sm::decode(inbox.posts[1].json).value();
        ASSERT_TRUE(std::holds_alternative<sm::AccountCheckStep>(step));
        // The row reads the step as its state line while the sign-out runs.
        EXPECT_EQ(account::phase_text(std::get<sm::AccountCheckStep>(step).step),
                  "Signing out…");
        EXPECT_EQ(std::get<sm::AccountCheckStep>(step).generation, 3u);
        ASSERT_TRUE(std::holds_alternative<sm::AccountJobEnded>(end));
        EXPECT_EQ(std::get<sm::AccountJobEnded>(end).key, c.key);
        EXPECT_EQ(std::get<sm::AccountJobEnded>(end).error.has_value(), c.fails);
    }
    const auto saved = platform::read_text(home / "launcher" / "accounts.json").value();
    EXPECT_EQ(saved.find("Alex"), std::string::npos) << saved;
}

// The accounts list's Refresh and the start-up check, each under its job's
// number and after its "checking" step: the saved account's state (with no
// tokens on this computer, it must sign in again); an account that is not
// saved (another window signed it out) ends the job with no error, so the
// lists are read again.
TEST(WindowJobs, RefreshAndCheckTellTheAccountsStateOrReReadTheAccounts) {
    support::TempDir home;
    support::ScopedEnv env({{"TORVANE_NO_KEYCHAIN", "1"}});
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "launcher");
    {
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [{"uuid": "0123456789abcdef0123456789abcdef", "name": "Alex"}],
                  "selected": "0123456789abcdef0123456789abcdef"})";
    }
    startup_test::WindowSide window{folders};
    struct Case {
        const char* job;
        std::string key;
    };
    for (const auto& c : {Case{"account-refresh", "0123456789abcdef0123456789abcdef"}, Case{"account-refresh", "nobody"},
                          Case{"account-check", "0123456789abcdef0123456789abcdef"}}) {
        SCOPED_TRACE(std::string(c.job) + " " + c.key);
        Inbox inbox{"job"};
        std::string reply;
        const std::string request = fmt::format(R"({{"key": "{}", "generation": 4, "renew": true}})", c.key);
        ASSERT_TRUE(window.start_job(c.job, request, Inbox::post, &inbox, reply))
            << reply;
        // Each job starts with its own step; the work then says it waits for
        // account access before it reads the keychain (an account not saved
        // ends before that).
        const bool read = c.key != "nobody";
        const std::size_t steps = read ? 3 : 1;
        ASSERT_TRUE(inbox.wait_for(steps + 1));
        std::lock_guard lock(inbox.mutex);
        ASSERT_EQ(inbox.posts.size(), steps + 1);
        for (std::size_t i = 0; i < steps; ++i) {
            auto step = sm::decode(inbox.posts[i].json).value();
            ASSERT_TRUE(std::holds_alternative<sm::AccountCheckStep>(step));
            EXPECT_EQ(account::phase_text(std::get<sm::AccountCheckStep>(step).step),
                      read && i == 1 ? "Waiting for account access…" : "Reading keychain…");
        }
        auto end = sm::decode(inbox.posts[steps].json).value();
        if (c.key == "nobody") {
            ASSERT_TRUE(std::holds_alternative<sm::AccountJobEnded>(end));
            EXPECT_EQ(std::get<sm::AccountJobEnded>(end).generation, 4u);
            EXPECT_FALSE(std::get<sm::AccountJobEnded>(end).error) << "no error to show, only the lists to read";
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<sm::AccountCheckDone>(end));
        const auto& done = std::get<sm::AccountCheckDone>(end);
        EXPECT_EQ(done.key, c.key);
        EXPECT_EQ(done.generation, 4u);
        EXPECT_EQ(done.state, "sign_in_required");
        EXPECT_EQ(done.flag, sm::AccountPlay::NotReady);
    }

    // The start-up keychain state: a run without one says its sign-ins end with it.
    Inbox inbox{"job"};
    std::string reply;
    ASSERT_TRUE(window.start_job("keychain-state", "{}", Inbox::post, &inbox, reply)) << reply;
    ASSERT_TRUE(inbox.wait_for(1));
    std::lock_guard lock(inbox.mutex);
    auto warned = sm::decode(inbox.posts[0].json).value();
    ASSERT_TRUE(std::holds_alternative<sm::KeychainWarning>(warned));
    ASSERT_TRUE(std::get<sm::KeychainWarning>(warned).text);
    EXPECT_NE(std::get<sm::KeychainWarning>(warned).text->find("No keychain available"), std::string::npos);
}

// A window's back end whose Microsoft hands out a code and then waits for
// the player to enter it, for ever.
struct WaitingSignIn : ::testing::Test {
    support::TempDir home;
    support::FakeMicrosoft fake;
    std::map<std::string, std::string> vars = scripted(fake, home.path());
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", vars["TORVANE_ENDPOINT_OVERRIDES"]},
                           {"TORVANE_MSA_CLIENT_ID", vars["TORVANE_MSA_CLIENT_ID"]},
                           {"TORVANE_NO_KEYCHAIN", "1"}};
    const run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    std::string reply;

    static std::map<std::string, std::string> scripted(support::FakeMicrosoft& fake, const std::filesystem::path& home) {
        fake.script(support::SignInRoute::DeviceCode,
                    {support::Reply{.status = 200,
                                    .body = fmt::format(R"({{"user_code":"{}","device_code":"dc","interval":1,"expires_in":900}})",
                                                        support::FakeMicrosoft::user_code)}});
        fake.script(support::SignInRoute::DeviceToken,
                    {support::Reply{.status = 400, .body = R"({"error":"authorization_pending"})"}});
        return fake.environment(home);
    }
};

// A sign-in still waiting for the player's code ends when the window goes:
// Microsoft is asked no more once the window has said it is going.
TEST_F(WaitingSignIn, QuittingTheWindowCancelsASignInWaitingForItsCode) {
    ASSERT_TRUE(window.start_job("sign-in", "{}", Inbox::post, &inbox, reply)) << reply;
    ASSERT_TRUE(inbox.wait_for(1));
    ASSERT_TRUE(std::holds_alternative<sm::SignInCode>(sm::decode(inbox.posts[0].json).value()));
    // The code is asked for every second while the sign-in waits.
    for (int i = 0; i < 400 && fake.count(support::SignInRoute::DeviceToken) == 0; ++i) std::this_thread::sleep_for(25ms);
    ASSERT_GT(fake.count(support::SignInRoute::DeviceToken), 0u);
    window.end_posts();
    // At most the poll under way when the window went; then quiet for good.
    std::size_t seen = fake.count(support::SignInRoute::DeviceToken);
    bool quiet = false;
    for (int i = 0; i < 10 && !quiet; ++i) {
        std::this_thread::sleep_for(2500ms);
        const std::size_t now = fake.count(support::SignInRoute::DeviceToken);
        quiet = now == seen;
        seen = now;
    }
    EXPECT_TRUE(quiet) << seen << " polls";
    EXPECT_FALSE(std::filesystem::exists(home / "launcher" / "accounts.json"));
}

// Once the player approved the code, each step of the sign-in reaches the
// window as it begins, in order, under the sign-in's number; then its end.
TEST_F(WaitingSignIn, AnApprovedSignInTellsTheWindowItsSteps) {
    fake.script(support::SignInRoute::DeviceToken, {fake.working_reply(support::SignInRoute::DeviceToken)});
    const std::string request = R"({"generation":4})";
    ASSERT_TRUE(window.start_job("sign-in", request, Inbox::post, &inbox, reply))
        << reply;
    std::vector<sm::JobMessage> posts;
    for (std::size_t n = 1; n < 12; ++n) {
        ASSERT_TRUE(inbox.wait_for(n));
        std::lock_guard lock(inbox.mutex);
        posts.push_back(sm::decode(inbox.posts[n - 1].json).value());
        if (std::holds_alternative<sm::SignInEnded>(posts.back())) break;
    }
    ASSERT_TRUE(std::holds_alternative<sm::SignInCode>(posts.front()));
    ASSERT_TRUE(std::holds_alternative<sm::SignInEnded>(posts.back()));
    EXPECT_EQ(std::get<sm::SignInEnded>(posts.back()).name.value_or(""), "Alex");
    std::vector<std::uint8_t> steps;
    for (const auto& post : posts)
        if (const auto* step = std::get_if<sm::SignInStepped>(&post)) {
            EXPECT_EQ(step->generation, 4u);
            steps.push_back(static_cast<std::uint8_t>(step->step));
        }
    const auto code = [](account::SignInPhase phase) { return static_cast<std::uint8_t>(phase); };
    EXPECT_EQ(steps, (std::vector<std::uint8_t>{code(account::SignInPhase::Xbox), code(account::SignInPhase::Minecraft),
                                                code(account::SignInPhase::Profile)}));
}

// The accounts list's Refresh of a signed-in account follows the renewal:
// the job's own first step, then each step of the renewal under the job's
// number, then the account's state.
TEST_F(WaitingSignIn, ARefreshTellsTheWindowEachStepOfTheRenewal) {
    fake.script(support::SignInRoute::DeviceToken, {fake.working_reply(support::SignInRoute::DeviceToken)});
    ASSERT_TRUE(window.start_job("sign-in", R"({"generation":4})", Inbox::post, &inbox, reply)) << reply;
    const auto ended = [&](std::size_t from, auto is_end) {
        for (std::size_t n = from + 1; n < from + 16; ++n) {
            if (!inbox.wait_for(n)) return false;
            std::lock_guard lock(inbox.mutex);
            if (is_end(sm::decode(inbox.posts[n - 1].json).value())) return true;
        }
        return false;
    };
    ASSERT_TRUE(ended(0, [](const sm::JobMessage& m) { return std::holds_alternative<sm::SignInEnded>(m); }));
    std::size_t before = 0;
    {
        std::lock_guard lock(inbox.mutex);
        before = inbox.posts.size();
    }
    const std::string request = R"({"key": "0123456789abcdef0123456789abcdef", "generation": 5})";
    ASSERT_TRUE(window.start_job("account-refresh", request, Inbox::post, &inbox, reply)) << reply;
    ASSERT_TRUE(ended(before, [](const sm::JobMessage& m) { return std::holds_alternative<sm::AccountCheckDone>(m); }));
    std::vector<std::uint8_t> steps;
    std::lock_guard lock(inbox.mutex);
    for (std::size_t i = before; i < inbox.posts.size(); ++i)
        if (const auto step = sm::decode(inbox.posts[i].json).value(); std::holds_alternative<sm::AccountCheckStep>(step)) {
            EXPECT_EQ(std::get<sm::AccountCheckStep>(step).generation, 5u);
            steps.push_back(static_cast<std::uint8_t>(std::get<sm::AccountCheckStep>(step).step));
        }
    EXPECT_EQ(std::get<sm::AccountCheckDone>(sm::decode(inbox.posts.back().json).value()).state, "ready");
    const auto code = [](account::SignInPhase phase) { return static_cast<std::uint8_t>(phase); };
    EXPECT_EQ(steps, (std::vector<std::uint8_t>{code(account::SignInPhase::Keychain), code(account::SignInPhase::Queued),
                                                code(account::SignInPhase::Keychain), code(account::SignInPhase::Microsoft),
                                                code(account::SignInPhase::Xbox), code(account::SignInPhase::Minecraft),
                                                code(account::SignInPhase::Profile), code(account::SignInPhase::Saving)}));
}

// A Cancel once the code is approved, while Xbox Live is still answering: the
// sign-in ends "Sign-in cancelled." and saves no account.
TEST_F(WaitingSignIn, ACancelWhileSigningInToXboxSavesNoAccount) {
    fake.script(support::SignInRoute::DeviceToken, {fake.working_reply(support::SignInRoute::DeviceToken)});
    auto xbox = fake.working_reply(support::SignInRoute::XboxUser);
    xbox.delay = 1500ms;
    fake.script(support::SignInRoute::XboxUser, {xbox});
    const std::string request = R"({"generation":6})";
    ASSERT_TRUE(window.start_job("sign-in", request, Inbox::post, &inbox, reply)) << reply;
    const auto xbox_step = account::SignInPhase::Xbox;
    std::optional<sm::SignInEnded> ended;
    bool cancelled = false;
    for (std::size_t n = 1; n < 12 && !ended; ++n) {
        ASSERT_TRUE(inbox.wait_for(n));
        sm::JobMessage post;
        {
            std::lock_guard lock(inbox.mutex);
            post = sm::decode(inbox.posts[n - 1].json).value();
        }
        if (const auto* step = std::get_if<sm::SignInStepped>(&post); step && step->step == xbox_step && !cancelled) {
            ASSERT_TRUE(window.call("cancel-sign-in", request, reply)) << reply;
            cancelled = true;
        }
        if (const auto* end = std::get_if<sm::SignInEnded>(&post)) ended = *end;
    }
    ASSERT_TRUE(cancelled);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->error.value_or(""), "Sign-in cancelled.");
    EXPECT_FALSE(ended->name);
    EXPECT_FALSE(std::filesystem::exists(home / "launcher" / "accounts.json"));
}

// The card's Cancel: the sign-in of that number ends with "Sign-in cancelled."
// at its next poll and asks Microsoft no more; a Cancel of an older number
// leaves it running.
TEST_F(WaitingSignIn, TheCardsCancelStopsThatSignIn) {
    const std::string request = R"({"generation":3})";
    ASSERT_TRUE(window.start_job("sign-in", request, Inbox::post, &inbox, reply))
        << reply;
    ASSERT_TRUE(inbox.wait_for(1));
    const auto code = sm::decode(inbox.posts[0].json).value();
    ASSERT_TRUE(std::holds_alternative<sm::SignInCode>(code));
    EXPECT_EQ(std::get<sm::SignInCode>(code).generation, 3u);
    const std::string older = R"({"generation":2})";
    ASSERT_TRUE(window.call("cancel-sign-in", older, reply)) << reply;
    for (int i = 0; i < 400 && fake.count(support::SignInRoute::DeviceToken) < 2; ++i) std::this_thread::sleep_for(25ms);
    ASSERT_GE(fake.count(support::SignInRoute::DeviceToken), 2u);
    {
        std::lock_guard lock(inbox.mutex);
        EXPECT_EQ(inbox.posts.size(), 1u);
    }

    ASSERT_TRUE(window.call("cancel-sign-in", request, reply)) << reply;
    ASSERT_TRUE(inbox.wait_for(2));
    const auto end = sm::decode(inbox.posts[1].json).value();
    ASSERT_TRUE(std::holds_alternative<sm::SignInEnded>(end));
    EXPECT_EQ(std::get<sm::SignInEnded>(end).generation, 3u);
    EXPECT_EQ(std::get<sm::SignInEnded>(end).error.value_or(""), "Sign-in cancelled.");
    const std::size_t seen = fake.count(support::SignInRoute::DeviceToken);
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(fake.count(support::SignInRoute::DeviceToken), seen);
    EXPECT_FALSE(std::filesystem::exists(home / "launcher" / "accounts.json"));
}

}  // namespace

#include "support/zip_writer.hpp"

namespace {

// A drop of several files: each file's outcome in the order dropped, a shared
// instance's import announced first, a data pack never copied, then the end.

// Starts the drop job on the given paths and waits for its end marker.
static void drop_and_wait(startup_test::WindowSide& window, const std::string& text, Inbox& inbox) {
    std::string reply;
    ASSERT_TRUE(window.start_job("import-dropped-files", text, Inbox::post, &inbox, reply)) << reply;
    const auto ended = [&] {
        std::lock_guard lock(inbox.mutex);
        return !inbox.posts.empty() && kind_of(inbox.posts.back().json) == "DropsEnded";
    };
    for (int i = 0; i < 400 && !ended(); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(ended());
}

TEST(WindowJobs, DroppedFilesAreImportedOneAfterTheOther) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const auto mrpack = [](std::string_view options) {
        return support::write_zip({{"modrinth.index.json",
                                    R"({"name":"Valley","files":[],"dependencies":{"minecraft":"1.21.4"}})"},
                                   {"overrides/options.txt", std::string(options)}});
    };
    std::ofstream(home / "one.mrpack", std::ios::binary) << mrpack("fov:70\n");
    std::ofstream(home / "two.mrpack", std::ios::binary) << mrpack("fov:90\n");
    std::ofstream(home / "dp.zip", std::ios::binary)
        << support::write_zip({{"pack.mcmeta", "{}"}, {"data/x/y.json", "{}"}});
    std::ofstream(home / "README") << "text";
    startup_test::WindowSide window{folders};

    std::string text = R"({"paths": [)";
    for (const char* name : {"one.mrpack", "two.mrpack", "dp.zip", "README"})
        text += fmt::format(R"({}"{}")", text.back() == '[' ? "" : ", ", (home / name).string());
    text += "]}";
    Inbox inbox{"job"};
    ASSERT_NO_FATAL_FAILURE(drop_and_wait(window, text, inbox));

    std::vector<sm::DroppedFileDone> done;
    std::vector<std::string> kinds;
    {
        std::lock_guard lock(inbox.mutex);
        for (const auto& post : inbox.posts) {
            auto message = sm::decode(post.json).value();
            if (std::holds_alternative<sm::SharedImportProgress>(message)) continue;
            kinds.emplace_back(sm::kind_name(message));
            if (auto* d = std::get_if<sm::DroppedFileDone>(&message)) done.push_back(*d);
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"SharedImportStarted", "DroppedFileDone", "SharedImportStarted",
                                               "DroppedFileDone", "DroppedFileDone", "DroppedFileDone", "DropsEnded"}));
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[0].instance, "valley");
    EXPECT_EQ(done[1].instance, "valley-2");
    EXPECT_EQ(done[1].title, "Valley (2)");
    EXPECT_EQ(done[2].kind, sm::DroppedKind::DataPack);
    EXPECT_FALSE(done[2].error);
    EXPECT_EQ(done[3].kind, sm::DroppedKind::NotTold);
    EXPECT_EQ(done[3].file, "README");
    EXPECT_TRUE(done[3].error);
    EXPECT_EQ(std::string(platform::read_text(home / "game" / "instances" / "valley-2" / "options.txt").value()),
              "fov:90\n");
}

// A dropped Java modpack and a game build are told with their paths and left
// to the window, which imports each through its page's own job: the drop
// makes no port and no build.
TEST(WindowJobs, ADroppedJavaModpackOrGameBuildIsOnlyTold) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::ofstream(home / "cozy.mrpack", std::ios::binary) << support::write_zip(
        {{"modrinth.index.json",
          R"({"name":"Cozy","files":[],"dependencies":{"minecraft":"1.21.1","fabric-loader":"0.16.10"}})"}});
    std::ofstream(home / "build.tgz", std::ios::binary) << "not really";
    startup_test::WindowSide window{folders};
    const std::string text =
        fmt::format(R"({{"paths": ["{}", "{}"]}})", (home / "cozy.mrpack").string(), (home / "build.tgz").string());
    Inbox inbox{"job"};
    ASSERT_NO_FATAL_FAILURE(drop_and_wait(window, text, inbox));
    std::vector<sm::DroppedFileDone> done;
    {
        std::lock_guard lock(inbox.mutex);
        for (const auto& post : inbox.posts)
            if (auto message = sm::decode(post.json).value(); auto* d = std::get_if<sm::DroppedFileDone>(&message))
                done.push_back(*d);
    }
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].kind, sm::DroppedKind::JavaModpack);
    EXPECT_EQ(done[0].path, (home / "cozy.mrpack").string());
    EXPECT_EQ(done[1].kind, sm::DroppedKind::GameBuild);
    EXPECT_EQ(done[1].path, (home / "build.tgz").string());
    for (const auto& d : done) {
        EXPECT_FALSE(d.error) << *d.error;
        EXPECT_FALSE(d.instance);
    }
    EXPECT_FALSE(std::filesystem::exists(home / "game" / "ports"));
    EXPECT_FALSE(std::filesystem::exists(home / "launcher" / "versions"));
}

}  // namespace

#include "account_service/account_service.hpp"
#include "heads/heads.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"

namespace {

std::uint32_t skin_colour(std::uint32_t x, std::uint32_t y) { return 0xff000000u | (x << 8) | y; }

std::string hex_of(const heads::Head& head) {
    std::string hex;
    for (auto byte : head) hex += fmt::format("{:02x}", byte);
    return hex;
}

// Offline names' heads: a stored skin's face while the name's look uses it,
// else the default skin of the name's player id from the installed build; a
// name that is no player name never becomes a path, and an account no longer
// saved gets nothing.
TEST(WindowJobs, PlayerHeadsComeFromSkinsOrTheDefaultSkin) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const std::string skinless = "Skinless", skinned = "Skinned";
    const auto default_of = [](const std::string& name) {
        return fmt::format("assets/minecraft/textures/entity/player/{}.png",
                           heads::default_skin_entry(*heads::default_skin_index(account_service::offline_head_id(name))));
    };
    const auto default_skin = support::png_bytes(64, 64);
    support::BuildLayout layout;
    layout.extra = {{default_of(skinless), default_skin}, {default_of("../x"), default_skin},
                    {default_of("Unused"), default_skin}, {default_of("Dropped"), default_skin}};
    support::lay_out_build(folders.versions(), "v2026.1.0", layout);
    const auto own_skin = support::png_bytes(64, 64, skin_colour);
    const auto skins = skins::offline_skins_dir(folders.launcher_home());
    std::filesystem::create_directories(skins);
    std::ofstream(skins::offline_texture_paths(skins, skinned).first, std::ios::binary) << own_skin;
    std::ofstream(skins::offline_texture_paths(skins, "Unused").first, std::ios::binary) << own_skin;
    std::ofstream(skins::offline_texture_paths(skins, "Dropped").first, std::ios::binary) << own_skin;
    std::ofstream(skins / ".." / "x.png", std::ios::binary) << own_skin;
    // Skinned's file is in use; Unused's never was, Dropped's was turned off ("Default skin").
    std::ofstream(folders.launcher_home() / "accounts.json")
        << R"({"accounts": [], "offline": ["Skinned", "Unused", "Dropped"],)"
           R"( "looks": {"skinned": {"skin": true}, "dropped": {"model": "classic"}}})";

    startup_test::WindowSide window{folders};
    const auto head_of = [&](std::string_view job, std::string_view request) {
        Inbox inbox{"job"};
        std::string reply;
        EXPECT_TRUE(window.start_job(job, request, Inbox::post, &inbox, reply)) << reply;
        EXPECT_TRUE(inbox.wait_for(1)) << request;
        auto in = inbox.held();
        return in.posts.empty() ? sm::PlayerHead{} : std::get<sm::PlayerHead>(sm::decode(in.posts[0].json).value());
    };
    const auto plain = head_of("offline-head", R"({"name": "Skinless", "source": "s1"})");
    EXPECT_EQ(plain.id, account_service::offline_head_id(skinless));
    EXPECT_EQ(plain.pixels, hex_of(*heads::head_from_skin(default_skin)));
    EXPECT_EQ(plain.source, "s1") << "the answer names the source it was asked from";
    const auto own = head_of("offline-head", R"({"name": "Skinned"})");
    EXPECT_EQ(own.pixels, hex_of(*heads::head_from_skin(own_skin)));
    for (const char* name : {"Unused", "Dropped"}) {
        SCOPED_TRACE(name);
        const auto unused = head_of("offline-head", fmt::format(R"({{"name": "{}"}})", name));
        EXPECT_NE(unused.pixels, own.pixels) << "a file its look does not use";
        EXPECT_EQ(unused.pixels, hex_of(*heads::head_from_skin(default_skin)));
    }
    const auto odd = head_of("offline-head", R"({"name": "../x"})");
    EXPECT_EQ(odd.id, account_service::offline_head_id("../x"));
    EXPECT_EQ(odd.pixels, plain.pixels);

    Inbox unsaved{"job"};
    std::string reply;
    ASSERT_TRUE(window.start_job("account-head", R"({"key": "0123456789abcdef0123456789abcdef"})", Inbox::post,
                                 &unsaved, reply))
        << reply;
    ASSERT_TRUE(window.backend.running_jobs->wait_for_none(10s));
    EXPECT_TRUE(unsaved.held().posts.empty());
}

// Each head is a job of its own: while an account's profile is held up at
// its server, the offline names' heads are already there; the account's
// comes once its server answers (here with nothing: the default skin of its
// id, asked again later).
TEST(WindowJobs, AnAccountsSlowHeadHoldsBackNoOtherHead) {
    support::TempDir home;
    auto no_proxy = support::no_proxy_environment();
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    std::mutex held;
    std::condition_variable changed;
    bool asked = false, released = false;
    support::FakeHttp mojang;
    mojang.route("GET", "/session/minecraft/profile/" + uuid, [&](const support::LoggedRequest&) {
        std::unique_lock lock(held);
        asked = true;
        changed.notify_all();
        changed.wait_for(lock, 20s, [&] { return released; });
        return support::Reply{503, {}, "busy"};
    });
    const auto overrides = support::write_endpoint_overrides(
        home.path(), {{"https://sessionserver.mojang.com/", mojang.url("/")}, {"http://textures.minecraft.net/", mojang.url("/")}});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    std::filesystem::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "accounts.json") << fmt::format(R"({{"accounts": [{{"uuid": "{}", "name": "Alex"}}]}})", uuid);
    support::lay_out_build(folders.versions(), "v2026.1.0", support::BuildLayout{});

    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    std::string reply;
    ASSERT_TRUE(window.start_job("account-head", fmt::format(R"({{"key": "{}", "source": null}})", uuid), Inbox::post,
                                 &inbox, reply))
        << reply;
    {
        std::unique_lock lock(held);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return asked; })) << "the account's profile was asked for";
    }
    for (const char* name : {"Steve", "Kai_7"})
        ASSERT_TRUE(window.start_job("offline-head", fmt::format(R"({{"name": "{}"}})", name), Inbox::post, &inbox, reply))
            << reply;
    const bool offline_first = inbox.wait_for(2);
    {
        std::lock_guard lock(held);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(offline_first) << "the offline heads waited for the account's";
    ASSERT_TRUE(inbox.wait_for(3));
    auto in = inbox.held();
    std::vector<std::string> ids;
    for (const auto& post : in.posts) ids.push_back(std::get<sm::PlayerHead>(sm::decode(post.json).value()).id);
    std::ranges::sort(ids.begin(), ids.begin() + 2);
    std::vector<std::string> names{account_service::offline_head_id("Steve"), account_service::offline_head_id("Kai_7")};
    std::ranges::sort(names);
    EXPECT_EQ(std::vector(ids.begin(), ids.begin() + 2), names);
    EXPECT_EQ(ids[2], uuid);
    const auto account = std::get<sm::PlayerHead>(sm::decode(in.posts[2].json).value());
    EXPECT_TRUE(account.unreachable) << "asked again a minute later";
}

// A name's head is named by its offline identifier: 32 lower-case hex digits,
// leading zeros kept, no dashes, the name taken as it is (spaces and all).
TEST(WindowJobs, AnOfflineHeadIsNamedByThe32DigitsOfItsName) {
    // The game's own offline-mode uuid of the name (version 3, from MD5), as the top bar keys its head.
    EXPECT_EQ(account_service::offline_head_id("Steve"), "5627dd98e6be3c21b8a8e92344183641");
    EXPECT_TRUE(account_service::offline_uuid_texts({}).empty());
    EXPECT_EQ(account_service::offline_uuid_texts({"Steve", "abc"}),
              (std::vector<std::string>{"5627dd98e6be3c21b8a8e92344183641", "3d5cec06bd1531fa982f5dac8c06f1c7"}));
    for (const std::string name : {"", " Steve", "Steve ", "../x", "\u00e9l\u00e8ve"}) {
        SCOPED_TRACE(name);
        const auto id = account_service::offline_head_id(name);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_TRUE(std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) << id;
    }
    EXPECT_NE(account_service::offline_head_id(" Steve"), account_service::offline_head_id("Steve"));
}

}  // namespace

#include "instances/manage.hpp"

namespace {

// The confirmed delete names an instance by its listed id only: a name, a
// made-up id or a path moves nothing, nor does the game's own folder; the
// listed id's folder goes, answered with its shown name.
TEST(WindowJobs, AnInstanceGoesToTheTrashOnlyByItsListedId) {
    support::TempDir home;
    // The Trash of the test's own home, never the user's.
    support::ScopedEnv env{{"HOME", home.path().string()},
                           {"XDG_DATA_HOME", (home / "data").string()},
                           {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const instances::Roots roots{home / "game", home / "launcher"};
    ASSERT_TRUE(instances::create_instance(roots, "Survival", std::nullopt));
    const auto folder = home / "game" / "instances" / "survival";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    startup_test::WindowSide window{folders};
    // One move at a time, each answered before the next starts.
    Inbox inbox{"job"};
    const auto trash = [&](std::string_view id) {
        const std::string text = fmt::format(R"({{"instance": "{}", "name": "Shown"}})", id);
        std::string reply;
        std::size_t asked = 0;
        {
            std::lock_guard lock(inbox.mutex);
            asked = inbox.posts.size();
        }
        EXPECT_TRUE(window.start_job("trash-instance", text, Inbox::post, &inbox, reply))
            << reply;
        // A move lists the instances and renames a folder: a loaded machine may take long.
        const bool answered = inbox.wait_for(asked + 1, 120s);
        EXPECT_TRUE(answered);
        std::lock_guard lock(inbox.mutex);
        if (!answered) return sm::InstanceTrashed{std::string(id), "", "no answer"};
        return std::get<sm::InstanceTrashed>(sm::decode(inbox.posts.at(asked).json).value());
    };
    for (const char* asked : {"Survival", "survival/..", "../game", "", "torvane"}) {
        SCOPED_TRACE(asked);
        const auto refused = trash(asked);
        EXPECT_TRUE(refused.error);
        EXPECT_EQ(refused.instance, asked);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_directory(home / "game"));

    const auto done = trash("survival");
    EXPECT_FALSE(done.error) << *done.error;
    EXPECT_EQ(done.name, "Survival");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::is_directory(home / "trash")) << "the folder went to the test's own trash";
}

}  // namespace

namespace {

// The window's export writes the listed instance with the chosen worlds into
// the launcher's exports folder under a free name, and says what it wrote; an
// id that is not listed writes nothing.
TEST(WindowJobs, AnExportWritesAFreeNameInTheExportsFolder) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const instances::Roots roots{home / "game", home / "launcher"};
    ASSERT_TRUE(instances::create_instance(roots, "Pack", std::nullopt));
    const auto world = home / "game" / "instances" / "pack" / "saves" / "W";
    std::filesystem::create_directories(world);
    std::ofstream(world / "level.dat") << "not nbt";
    // An instance with nothing of its own is refused by the export itself.
    std::ofstream(home / "game" / "instances" / "pack" / "options.txt") << "fov:0.5\n";
    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    const auto run = [&](std::string_view id, std::string_view format, std::string_view worlds) {
        const std::string text = fmt::format(R"({{"instance": "{}", "format": "{}", "worlds": {}, "opening": 4}})", id,
                                             format, worlds);
        std::size_t asked = 0;
        {
            std::lock_guard lock(inbox.mutex);
            asked = inbox.posts.size();
        }
        std::string reply;
        EXPECT_TRUE(window.start_job("export-instance", text, Inbox::post, &inbox, reply))
            << reply;
        // An export reads and packs the whole instance: a loaded machine may take long.
        const bool answered = inbox.wait_for(asked + 1, 120s);
        EXPECT_TRUE(answered);
        std::lock_guard lock(inbox.mutex);
        if (!answered) return sm::InstanceExported{0, "no answer", std::nullopt, true};
        return std::get<sm::InstanceExported>(sm::decode(inbox.posts.at(asked).json).value());
    };
    const auto exports = home / "launcher" / "exports";
    const auto first = run("pack", "mrpack", R"(["W"])");
    EXPECT_FALSE(first.failed) << first.text;
    EXPECT_EQ(first.opening, 4u);
    EXPECT_EQ(first.path, (exports / "Pack.mrpack").string());
    EXPECT_TRUE(first.text.starts_with("Exported Pack.mrpack: ")) << first.text;
    EXPECT_EQ(first.text.find("listed by their Modrinth download"), std::string::npos) << "nothing is listed here";
    const auto second = run("pack", "mrpack", "[]");
    ASSERT_EQ(second.path, (exports / "Pack (2).mrpack").string()) << second.text;
    ASSERT_TRUE(first.path);
    EXPECT_LT(std::filesystem::file_size(*second.path), std::filesystem::file_size(*first.path)) << "no world in it";
    const auto zip = run("pack", "zip", "[]");
    EXPECT_EQ(zip.path, (exports / "Pack.zip").string()) << zip.text;

    for (const char* id : {"Pack", "../pack", ""}) {
        SCOPED_TRACE(id);
        const auto refused = run(id, "zip", "[]");
        EXPECT_TRUE(refused.failed);
        EXPECT_FALSE(refused.path);
    }
    const auto unknown_world = run("pack", "zip", R"(["Nowhere"])");
    EXPECT_TRUE(unknown_world.failed);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(exports)) ++files;
    EXPECT_EQ(files, 3u) << "the refusals wrote nothing";
}

}  // namespace

#include "i18n/i18n.hpp"

namespace {

// The launch panel's Save says what the next Play runs: the launch options'
// summary in "Saved: the next Play {what}.", each piece a text of the
// catalogue, so a language words the pieces and the sentence around them.
TEST(WindowJobs, TheSavedLaunchHooksAreSaidAsTheNextPlaysSummary) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    ASSERT_TRUE(instances::create_instance({home / "game", home / "launcher"}, "Survival", std::nullopt));
    startup_test::WindowSide window{folders};
    const auto saved = [&](const std::string& request) {
        std::string reply;
        EXPECT_TRUE(window.call("launch-hooks", request, reply)) << reply;
        auto answer = json::parse(reply);
        const auto* text = answer ? answer->find("saved") : nullptr;
        return text && text->as_string() ? std::string(text->as_string()->view()) : reply;
    };
    const std::string nothing = R"({"instance": "survival", "pre_launch": "", "wrapper": "", "env": "", "post_exit": ""})";
    const std::string fields =
        R"({"instance": "survival", "pre_launch": " sync.sh ", "wrapper": "nice -n 5", "env": "A=1 B=2", "post_exit": "tidy"})";
    EXPECT_EQ(saved(nothing), "Saved: nothing runs around the game.");
    EXPECT_EQ(saved(fields), "Saved: the next Play runs sync.sh first, through nice -n 5, runs tidy after, with 2 variables.");
    EXPECT_EQ(saved(R"({"instance": "survival", "tool": 1})"),
              "Saved: the next Play runs sync.sh first, through nice -n 5, runs tidy after, with MangoHud, with 2 "
              "variables.");

    constexpr i18n::Language german = 3;
    i18n::testing::replace_catalogue(german, R"({
        "Saved: the next Play {what}.": "Gespeichert: Der nächste Start {what}.",
        "runs {command} first": "führt zuerst {command} aus",
        "through {wrapper}": "über {wrapper}",
        "runs {command} after": "führt danach {command} aus",
        "with MangoHud": "mit MangoHud",
        "with {count} variables": "mit {count} Variablen"})");
    i18n::set_language(german);
    EXPECT_EQ(saved(fields),
              "Gespeichert: Der nächste Start führt zuerst sync.sh aus, über nice -n 5, führt danach tidy aus, mit "
              "MangoHud, mit 2 Variablen.");
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
}

// The settings page's agent block shows the sentence as it comes, so it comes translated.
TEST(WindowJobs, AnAgentWithoutAnAddCommandIsToldSoInThePlayersLanguage) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    constexpr i18n::Language german = 3;
    i18n::testing::replace_catalogue(german, R"({"This agent has no command that adds the server: copy the config instead.":
        "Dieser Agent hat keinen Befehl, der den Server hinzufügt: Kopiere stattdessen die Konfiguration."})");
    i18n::set_language(german);
    Inbox inbox{"job"};
    std::string reply;
    const std::string request = R"({"client": "nobody"})";
    ASSERT_TRUE(window.start_job("agent-add", request, Inbox::post, &inbox, reply))
        << reply;
    ASSERT_TRUE(inbox.wait_for(1));
    std::vector<std::string> posts;
    {
        std::lock_guard lock(inbox.mutex);
        for (const auto& post : inbox.posts) posts.push_back(post.json);
    }
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
    const auto done = std::ranges::find_if(posts, [](const std::string& post) {
        const auto decoded = sm::decode(post);
        return decoded && std::holds_alternative<sm::AgentTaskDone>(*decoded);
    });
    ASSERT_NE(done, posts.end());
    const auto message = std::get<sm::AgentTaskDone>(sm::decode(*done).value());
    EXPECT_FALSE(message.ok);
    EXPECT_EQ(message.sentence, "Dieser Agent hat keinen Befehl, der den Server hinzufügt: Kopiere stattdessen die Konfiguration.");
}

}  // namespace

#include "game_builds/prepared.hpp"
#include "instances/java_edits.hpp"

namespace {

// The edit dialog's warnings are counted in the instance's own folder against
// what it plays now; the game itself stands for the Minecraft version its
// build is pinned to.
TEST(WindowJobs, ChangeWarningsCountTheEditedInstancesFolder) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const instances::Roots roots{home / "game", home / "launcher"};
    ASSERT_TRUE(instances::create_instance(roots, "Modded", std::string("1.21.1")));
    ASSERT_TRUE(instances::set_instance_loader(roots, "modded",
                                               instances::Loader{shared_enums::LoaderKind::Fabric, "0.16.9"}));
    const auto folder = home / "game" / "instances" / "modded";
    for (const auto& file : {folder / "mods" / "a.jar", folder / "saves" / "World" / "level.dat"}) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    const auto warnings = [&](std::string_view next) {
        const std::string text =
            fmt::format(R"({{"generation": 4, "key": "k", "editing": "modded", "next": {}, "version": ""}})", next);
        std::string reply;
        std::size_t asked = 0;
        {
            std::lock_guard lock(inbox.mutex);
            asked = inbox.posts.size();
        }
        EXPECT_TRUE(window.start_job("change-warnings", text, Inbox::post, &inbox, reply))
            << reply;
        EXPECT_TRUE(inbox.wait_for(asked + 1, 120s));
        std::lock_guard lock(inbox.mutex);
        const auto listed = std::get<sm::ChangeWarningsListed>(sm::decode(inbox.posts.at(asked).json).value());
        EXPECT_EQ(listed.generation, 4U);
        EXPECT_EQ(listed.key, "k");
        std::vector<std::string> out;
        for (const auto& w : listed.warnings) out.push_back(fmt::format("{} {} {}", static_cast<int>(w.kind), w.first, w.second));
        return out;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(warnings(R"({"minecraft": "1.21.4", "loader": "quilt"})"), (Lines{"1 1.21.1 1.21.4", "2 1.21.1 1.21.4"}));
    EXPECT_EQ(warnings(R"({"minecraft": "1.21.1", "loader": "forge"})"), (Lines{"0 Fabric "}));
    const auto pin = game_builds::version_minecraft_pin(folders, "");
    ASSERT_FALSE(pin.empty());
    EXPECT_EQ(warnings("{}"), (Lines{"0 Fabric ", "2 1.21.1 " + pin}));
}

}  // namespace

#include "platform/base64.hpp"
#include "support/png.hpp"

namespace {

// A picture file chosen for an instance's icon is read off the window's
// thread into its PNG of at most 128 px and its 28 px preview, made for the
// window's scale at the click: a large picture shrunk to fit, pixel art
// enlarged by whole factors; a file that is no picture says why, with no preview.
TEST(WindowJobs, AnIconPictureIsReadWithIts28PxPreview) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    startup_test::WindowSide window{folders};
    Inbox inbox{"job"};
    const auto loaded = [&](const std::string& bytes, double scale) {
        const auto file = home / "picked";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::string text = fmt::format(R"({{"generation": 6, "path": "{}", "scale": {}}})", file.string(), scale);
        std::string reply;
        std::size_t asked = 0;
        {
            std::lock_guard lock(inbox.mutex);
            asked = inbox.posts.size();
        }
        EXPECT_TRUE(window.start_job("icon-picture", text, Inbox::post, &inbox, reply)) << reply;
        EXPECT_TRUE(inbox.wait_for(asked + 1, 120s));
        std::lock_guard lock(inbox.mutex);
        auto posted = json::parse(inbox.posts.at(asked).json);
        EXPECT_TRUE(posted);
        const auto* body = posted ? posted->find("body") : nullptr;
        return body ? *body : json::Value();
    };
    const auto number = [](const json::Value* value, std::string_view field) {
        const auto* found = value ? value->find(field) : nullptr;
        return found && found->as_u64() ? *found->as_u64() : 0;
    };
    struct Case {
        const char* name;
        std::string bytes;
        double scale;
        std::uint64_t width, height;
    };
    const auto red = [](std::uint32_t, std::uint32_t) { return 0xFF0000FFu; };
    const Case cases[] = {{"a photo at scale 2", support::png_bytes(2000, 1000, red), 2, 56, 28},
                          {"pixel art at scale 1.5", support::png_bytes(16, 16, red), 1.5, 32, 32},
                          {"a small picture at scale 1", support::png_bytes(20, 10, red), 1, 20, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto body = loaded(c.bytes, c.scale);
        EXPECT_EQ(number(&body, "generation"), 6U);
        EXPECT_FALSE(body.find("error")) << json::to_string(body);
        const auto* png = body.find("png");
        EXPECT_TRUE(png && png->as_string() && !png->as_string()->view().empty());
        const auto* preview = body.find("preview");
        ASSERT_TRUE(preview && preview->as_object()) << json::to_string(body);
        EXPECT_EQ(number(preview, "width"), c.width);
        EXPECT_EQ(number(preview, "height"), c.height);
        const auto* pixels = preview->find("bgra");
        ASSERT_TRUE(pixels && pixels->as_string());
        const auto bgra = platform::decode_base64(pixels->as_string()->view());
        ASSERT_TRUE(bgra);
        ASSERT_EQ(bgra->size(), c.width * c.height * 4);
        // Red, opaque, as the window's premultiplied blue, green, red, alpha.
        EXPECT_EQ(bgra->substr(0, 4), std::string("\x00\x00\xff\xff", 4));
    }
    const auto refused = loaded("not a picture\n", 1);
    const auto* error = refused.find("error");
    ASSERT_TRUE(error && error->as_string()) << json::to_string(refused);
    EXPECT_EQ(error->as_string()->view(), "That file isn't a picture the launcher can read (PNG, JPEG, GIF, WebP).");
    EXPECT_FALSE(refused.find("preview")) << "no preview for a refusal";
}

// The window's start-up check and its prune of old builds say what they did
// on standard error, as the command line does.
TEST(WindowJobs, TheBuildUpkeepJobsPrintTheirOutcomesOnStandardError) {
    support::TempDir home;
    const support::ScopedEnv env{{"HOME", home.path().string()},
                                 {"XDG_DATA_HOME", (home / "data").string()},
                                 {"XDG_CONFIG_HOME", (home / "config").string()},
                                 {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const auto versions = home / "launcher" / "versions";
    support::BuildLayout silent;
    std::erase(silent.groups, std::string("sounds"));
    for (const char* tag : {"v2026.1.1", "v2026.1.2", "v2026.1.3"}) support::lay_out_build(versions, tag, silent);
    startup_test::WindowSide window{folders};
    struct Case {
        const char* job;
        std::string_view answer;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"check-installed-versions",
         "VersionsChecked",
         {"v2026.1.3: The sounds not added: no Minecraft folder found",
          "v2026.1.2: The sounds not added: no Minecraft folder found",
          "v2026.1.1: The sounds not added: no Minecraft folder found"}},
        // Two builds of a kind stay unless the settings say otherwise.
        {"prune-versions", "VersionsPruned", {"Removed old version v2026.1.1."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        Inbox inbox{"job"};
        testing::internal::CaptureStderr();
        std::string reply;
        const bool started = window.start_job(c.job, "{}", Inbox::post, &inbox, reply);
        const bool answered = started && inbox.wait(60s, [&](const std::vector<Inbox::Posted>& posts) {
                                                  return std::ranges::any_of(posts, [&](const Inbox::Posted& post) {
                                                      return kind_of(post.json) == c.answer;
                                                  });
                                              }).met;
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << reply;
        ASSERT_TRUE(answered);
        for (const auto& line : c.lines) EXPECT_NE(printed.find(line + "\n"), std::string::npos) << line << "\n" << printed;
    }
    EXPECT_FALSE(std::filesystem::exists(versions / "v2026.1.1"));
}

}  // namespace
