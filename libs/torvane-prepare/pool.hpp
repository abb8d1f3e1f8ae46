// The preparer's job pool: independent, file-bound work (hashing, copying,
// extracting, taking inventories) run on a few threads at once, with the
// results handed back as if the work had been done in order. Every call
// starts its threads and waits for all of them before it returns, so jobs may
// borrow the caller's data; nothing is kept from one call to the next.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "platform/threads.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare::pool {

// How many jobs may run at once: TORVANE_PREPARE_JOBS when it is, white space
// aside, a decimal number above 0 ("+" allowed, never capped); otherwise the
// processors the program may use, at most 8; 1 when that is unknown.
std::size_t jobs();
// The same rule for a given value of the variable (none when it is unset).
std::size_t jobs_from(const std::optional<std::string>& value, std::size_t processors);

// The value that stands in for a job that ended abnormally.
inline constexpr std::string_view stopped_step_text = "A preparation step stopped unexpectedly";

namespace detail {

// Starts `count` threads running `body`, then waits for every one of them. A
// thread that cannot be started is a fault of the whole call, raised only
// after the threads already running have ended.
void run_threads(std::size_t count, const std::function<void()>& body);

}  // namespace detail

// The job's value for each item, in item order, or the error of the earliest
// failed item. With one job (or one item) the items run on the calling
// thread in order and the first error stops them. Otherwise up to `jobs()`
// threads take items in order, one at a time, and take no new one once an
// item has failed. A job that throws ends its thread; once every thread has
// ended the first such exception is raised again on the calling thread.
template <class Item, class Job>
auto map(const std::vector<Item>& items, Job&& job)
    -> base::Result<std::vector<typename std::invoke_result_t<Job&, const Item&>::value_type>> {
    using Value = typename std::invoke_result_t<Job&, const Item&>::value_type;
    using Outcome = base::Result<std::vector<Value>>;
    const std::size_t workers = std::min(jobs(), items.size());
    std::vector<Value> values;
    values.reserve(items.size());
    if (workers <= 1) {
        for (const Item& item : items) {
            auto result = job(item);
            if (!result) return Outcome(base::unexpected(std::move(result).error()));
            values.push_back(std::move(*result));
        }
        return values;
    }

    using Pair = std::pair<std::size_t, base::Result<Value>>;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::vector<Pair> results;
    results.reserve(items.size());
    std::exception_ptr fault;
    detail::run_threads(workers, [&] {
        std::vector<Pair> own;
        try {
            while (!failed.load()) {
                const std::size_t i = next.fetch_add(1);
                if (i >= items.size()) break;
                auto result = job(items[i]);
                if (!result) failed.store(true);
                own.emplace_back(i, std::move(result));
            }
        } catch (...) {
            // The thread's results go with it; the others carry on.
            std::lock_guard guard(lock);
            if (!fault) fault = std::current_exception();
            return;
        }
        std::lock_guard guard(lock);
        for (auto& pair : own) results.push_back(std::move(pair));
    });
    if (fault) std::rethrow_exception(fault);
    std::sort(results.begin(), results.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
    for (auto& [index, result] : results) {
        if (!result) return Outcome(base::unexpected(std::move(result).error()));
        values.push_back(std::move(*result));
    }
    return values;
}

// One step of a batch: named values, or an error text.
using StepOutput = std::vector<std::pair<std::string, pyjson::Value>>;
using Step = std::move_only_function<base::Result<StepOutput>()>;

// The steps' outputs in step order, or the first error in step order. With
// more than one job every step runs on a thread of its own, all at once, and
// all run to their end; with one job they run in order on the calling thread
// and the first error stops them. A step that throws stands as
// "A preparation step stopped unexpectedly" on a thread of its own; with one
// job the fault goes on to the caller.
base::Result<std::vector<StepOutput>> run_all(std::vector<Step> steps);

}  // namespace torvane_prepare::pool
