/*
 * Decides how many jobs may run at once and runs batches of threads that have ended before the
 * call returns. jobs() reads the environment anew each time and leaves the rule itself to
 * jobs_from. run_threads and run_all both hold their threads in a Joined, whose destructor does
 * the waiting, so what the threads wrote may be read only once that object's scope has closed.
 */
#include "torvane-prepare/pool.hpp"

#include <charconv>

#include "base/unicode.hpp"
#include "platform/environment.hpp"

namespace torvane_prepare::pool {
namespace {

constexpr std::size_t default_cap = 8;

std::optional<std::size_t> parse_count(std::string_view text) {
    text = base::unicode::trim(text);
    // std::from_chars accepts no plus sign, so one is dropped: "+4" gives 4, while "++4" fails the
    // digit check.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for std::size_t end here and count as no value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Joins every started thread, even when the caller is unwinding.
struct Joined {
    std::vector<std::thread> threads;
    ~Joined() {
        for (auto& thread : threads)
            if (thread.joinable()) thread.join();
    }
};

}  // namespace

std::size_t jobs_from(const std::optional<std::string>& value, std::size_t processors) {
    if (value) {
        // "12" gives 12 uncapped; "0" or unreadable text falls through, so with 16 processors it
        // gives 8.
        if (const auto count = parse_count(*value); count && *count > 0) return *count;
    }
    if (processors == 0) return 1;
    return std::min(processors, default_cap);
}

std::size_t jobs() {
    return jobs_from(platform::env::text("TORVANE_PREPARE_JOBS"), platform::usable_processors());
}

namespace detail {

void run_threads(std::size_t count, const std::function<void()>& body) {
    Joined joined;
    // Reserving first keeps push_back from reallocating, and perhaps throwing, while it holds a
    // running thread; destroying a joinable std::thread terminates the program.
    joined.threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) joined.threads.push_back(platform::start_thread("prepare-job", body));
}

}  // namespace detail

base::Result<std::vector<StepOutput>> run_all(std::vector<Step> steps) {
    using Outcome = base::Result<StepOutput>;
    auto guarded = [](Step& step) -> Outcome {
        try {
            return step();
        } catch (...) {
            return base::fail(std::string(stopped_step_text));
        }
    };
    std::vector<StepOutput> outputs;
    outputs.reserve(steps.size());
    if (jobs() <= 1) {
        // On the caller's thread a fault is the caller's, as it is for a map.
        for (Step& step : steps) {
            auto result = step();
            // Frees whatever the step captured before the next one starts.
            step = nullptr;
            if (!result) return base::unexpected(std::move(result).error());
            outputs.push_back(std::move(*result));
        }
        return outputs;
    }

    // Sized before any thread starts, so the slots never move, and each thread writes only its
    // own, which needs no lock.
    std::vector<std::optional<Outcome>> results(steps.size());
    {
        Joined joined;
        joined.threads.reserve(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            joined.threads.push_back(platform::start_thread("prepare-step", [&, i] {
                results[i] = guarded(steps[i]);
                steps[i] = nullptr;
            }));
        }
    }
    // The threads have been joined, so the slots are filled. If steps 1 and 3 both failed, step
    // 1's error is returned, whichever ended first.
    for (auto& result : results) {
        if (!result->has_value()) return base::unexpected(std::move(*result).error());
        outputs.push_back(std::move(**result));
    }
    return outputs;
}

}  // namespace torvane_prepare::pool
