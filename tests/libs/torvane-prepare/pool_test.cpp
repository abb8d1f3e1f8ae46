/*
 * Checks how the pool spreads work over threads while its results stay the same from run to run.
 * The job count is read from an environment variable, so the tests set it through a scoped guard
 * before they call the pool. Mapping over items yields values in item order and reports the
 * earliest failed item, while a batch of steps does the same for step outputs. Timing is forced
 * with sleeps, atomic flags and a gate, each wait being bounded. A job count of one is a case of
 * its own: work then runs in order and stops at the first fault.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/scoped.hpp"
#include "torvane-prepare/pool.hpp"

namespace pool = torvane_prepare::pool;
using base::Result;

namespace {

// Waits (at most ten seconds, so a fault cannot hang the run) until `count` parties arrived.
class Gate {
public:
    explicit Gate(int count) : left_(count) {}
    bool arrive_and_wait() {
        // The count changes only under the lock, and waiting releases it so that the next party
        // can arrive. The last arrival finds the condition already true and does not sleep.
        std::unique_lock guard(lock_);
        if (--left_ <= 0) wake_.notify_all();
        // Gives the condition's value at the end of the wait: true once all have arrived, false
        // when the time ran out. The condition is tested again after each wake-up, so a spurious
        // one lets nobody through.
        return wake_.wait_for(guard, std::chrono::seconds(10), [&] { return left_ <= 0; });
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    // Guarded by lock_ and never set back, so a gate serves for one meeting; later arrivals pass
    // straight through.
    int left_;
};

TEST(Pool, JobCountFromTheVariable) {
    struct Case {
        std::optional<std::string> value;
        std::size_t processors, expected;
    };
    const Case cases[] = {
        {" 6 ", 4, 6},   {"+6", 4, 6},       {"32", 4, 32},  {"1", 16, 1},   {std::nullopt, 4, 4},
        {std::nullopt, 16, 8}, {std::nullopt, 0, 1}, {"0", 4, 4}, {"-2", 16, 8}, {"4x", 4, 4},
        {"+", 4, 4},     {"", 4, 4},         {"123456789012345678901", 4, 4}, {"\u00a06\u2003", 4, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pool::jobs_from(c.value, c.processors), c.expected) << c.value.value_or("(unset)");

    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "3"}});
    EXPECT_EQ(pool::jobs(), 3u);
}

TEST(Pool, MapGivesValuesInItemOrderWhateverOrderTheyFinish) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
    auto squares = pool::map(items, [](const int& i) -> Result<int> {
        // Earlier items sleep longer, 16 ms for item 0 down to 2 ms for item 7, so they tend to
        // finish late and the values must be put back in order.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (8 - i)));
        return i * i;
    });
    ASSERT_TRUE(squares) << squares.error().message();
    EXPECT_EQ(*squares, (std::vector<int>{0, 1, 4, 9, 16, 25, 36, 49}));

    auto none = pool::map(std::vector<int>{}, [](const int&) -> Result<int> {
        ADD_FAILURE() << "no item, no call";
        return 0;
    });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(Pool, MapReportsTheEarliestFailedItemNotTheFirstInTime) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Item 3 holds one worker until this flag is set, so another worker has to get as far as item
    // 7. That is why the test needs more than one job.
    std::atomic<bool> seven_failed{false};
    auto result = pool::map(items, [&](const int& i) -> Result<int> {
        if (i == 3) {
            // Item 3 fails only after item 7 has.
            for (int waited = 0; !seven_failed && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return base::fail("item 3");
        }
        if (i == 7) {
            seven_failed = true;
            return base::fail("item 7");
        }
        return i;
    });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "item 3");
}

TEST(Pool, OneJobRunsItemsInOrderAndStopsAtTheFirstError) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "1"}});
    std::vector<int> seen;
    // With one job the items run on the calling thread itself, which is also why seen needs no
    // lock.
    const auto caller = std::this_thread::get_id();
    auto result = pool::map(std::vector<int>{1, 2, 3, 4, 5}, [&](const int& i) -> Result<int> {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(i);
        // Items 4 and 5 must never be called, so seen ends with 3.
        if (i == 3) return base::fail("third");
        return i;
    });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "third");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Pool, AThrowingJobIsRaisedAgainOnlyAfterEveryWorkerEnded) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "3"}});
    std::atomic<int> done{0};
    std::atomic<bool> thrown{false};
    std::vector<int> items(40);
    try {
        (void)pool::map(items, [&](const int&) -> Result<int> {
            // The exchange gives false to exactly one call, so a single job throws whichever
            // worker gets there first.
            if (!thrown.exchange(true)) throw std::runtime_error("broken job");
            // The pause keeps work pending at the time of the throw; if the exception were raised
            // before the workers ended, done would still be below 39.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++done;
            return 0;
        });
        FAIL() << "the job's exception is raised again";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken job");
    }
    // The failed flag is not set by a throw: the other workers took every item left.
    EXPECT_EQ(done.load(), 39);
}

// Builds a step that runs the body, if there is one, passes its error on, and otherwise gives one
// pair with the name as both key and value. The check matters because calling an empty
// std::function throws.
pool::Step step_of(std::string name, std::function<Result<void>()> body = {}) {
    return [name = std::move(name), body = std::move(body)]() -> Result<pool::StepOutput> {
        if (body) TORVANE_TRY(body());
        return pool::StepOutput{{name, torvane_prepare::pyjson::Value(name)}};
    };
}

TEST(Pool, ABatchRunsEveryStepAtOnceWhateverTheJobCount) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "2"}});
    // Each step waits until all five have arrived. If the job count of two limited the batch, the
    // gate would never fill and the steps would fail after ten seconds.
    Gate all_five(5);
    std::vector<pool::Step> steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(step_of(std::to_string(i), [&]() -> Result<void> {
            if (!all_five.arrive_and_wait()) return base::fail("the steps did not run at once");
            return {};
        }));
    auto outputs = pool::run_all(std::move(steps));
    ASSERT_TRUE(outputs) << outputs.error().message();
    ASSERT_EQ(outputs->size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*outputs)[static_cast<std::size_t>(i)][0].first, std::to_string(i));

    auto empty = pool::run_all({});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(Pool, ABatchReportsTheFirstErrorInStepOrderAfterAllStepsRan) {
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
    std::atomic<bool> third_failed{false}, fourth_ran{false};
    std::vector<pool::Step> steps;
    steps.push_back(step_of("first"));
    // The second step waits for the third to fail first, so the reported error shows that step
    // order decides, not time.
    steps.push_back(step_of("second", [&]() -> Result<void> {
        for (int waited = 0; !third_failed && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return base::fail("second failed");
    }));
    steps.push_back(step_of("third", [&]() -> Result<void> {
        third_failed = true;
        return base::fail("third failed");
    }));
    // Still asleep when the others fail, as a rule; its flag shows that a failed step does not cut
    // the batch short.
    steps.push_back(step_of("fourth", [&]() -> Result<void> {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fourth_ran = true;
        return {};
    }));
    auto outputs = pool::run_all(std::move(steps));
    ASSERT_FALSE(outputs);
    EXPECT_EQ(outputs.error().message(), "second failed");
    EXPECT_TRUE(fourth_ran);
}

// With threads a throwing step stands as the stopped step and the others run
// to their end; with one job the fault goes on to the caller and stops the batch.
TEST(Pool, AThrowingStepStandsAsTheStoppedStepOnThreadsAndPropagatesInOrder) {
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", jobs}});
        // A plain bool is enough, because it is read only after the batch has ended.
        bool third_ran = false;
        std::vector<pool::Step> steps;
        steps.push_back(step_of("first"));
        steps.push_back([]() -> Result<pool::StepOutput> { throw std::logic_error("broken step"); });
        steps.push_back(step_of("third", [&]() -> Result<void> {
            third_ran = true;
            return {};
        }));
        if (std::string(jobs) == "1") {
            // In order on one job, the throw leaves the batch before the third step begins.
            EXPECT_THROW((void)pool::run_all(std::move(steps)), std::logic_error);
            EXPECT_FALSE(third_ran);
            continue;
        }
        auto outputs = pool::run_all(std::move(steps));
        ASSERT_FALSE(outputs);
        // The exception's own text is not passed on; the caller gets this fixed message.
        EXPECT_EQ(outputs.error().message(), "A preparation step stopped unexpectedly");
        EXPECT_TRUE(third_ran);
    }
}

}  // namespace
