// The attempts of one native build: each run leaves out the mods earlier
// runs blamed, until a build, nothing left to build, a failure that blames
// nobody new, or the fourth compile that failed because of a mod.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "native_mods/left_out.hpp"

namespace native_mods {

inline constexpr std::uint32_t counted_attempts = 4;

// A run that blames mods: leave them out and try again. `counts` when a
// compile failed because of them (the mixins tool's blames do not).
struct Retry {
    std::vector<LeftOut> left_out;
    std::string text;
    bool counts = false;
};
struct NothingToBuild {};
struct RunFailed {
    std::string text;
    base::ErrorKind kind = base::ErrorKind::Other;
};
// `Built` carries the mods the run itself left out in `left_out`.
template <class Built>
using RunResult = std::variant<Built, Retry, NothingToBuild, RunFailed>;

// The left-out sentences, one a line, an empty line, then the failure; the
// failure alone when nothing was left out.
std::string build_failure_text(std::span<const LeftOut> left_out, std::string_view text);
// "No native mod is left to build.": nothing to build and no failure to tell.
std::string no_mod_left_text();

// Runs `attempt` with what is left out so far; `report` hears each newly left
// out mod once (the build log's warning and the progress step).
template <class Built>
base::Result<Built> run_attempts(const std::function<RunResult<Built>(std::span<const LeftOut>)>& attempt,
                                 const std::function<void(const LeftOut&)>& report) {
    std::vector<LeftOut> left_out;
    std::uint32_t counted = 0;
    std::string last_failure;
    const auto known = [&left_out](const LeftOut& entry) { return std::ranges::find(left_out, entry) != left_out.end(); };
    for (;;) {
        auto result = attempt(left_out);
        if (auto* built = std::get_if<Built>(&result)) {
            for (const auto& entry : built->left_out)
                if (!known(entry) && report) report(entry);
            return std::move(*built);
        }
        if (auto* retry = std::get_if<Retry>(&result)) {
            std::vector<LeftOut> fresh;
            for (const auto& entry : retry->left_out)
                if (!known(entry) && std::ranges::find(fresh, entry) == fresh.end()) fresh.push_back(entry);
            if (retry->counts) ++counted;
            if (fresh.empty() || counted >= counted_attempts)
                return base::fail(build_failure_text(left_out, retry->text));
            for (auto& entry : fresh) {
                if (report) report(entry);
                left_out.push_back(std::move(entry));
            }
            last_failure = std::move(retry->text);
            continue;
        }
        if (std::holds_alternative<NothingToBuild>(result))
            return base::fail(build_failure_text(left_out, last_failure.empty() ? no_mod_left_text() : last_failure));
        auto& failed = std::get<RunFailed>(result);
        return base::fail(failed.kind, build_failure_text(left_out, failed.text));
    }
}

}  // namespace native_mods
