// The start pages that open the window in a preview state. Each flag is read
// once per process, so every case runs in a child of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "run_context/start_page.hpp"

namespace {

// The flags as exit code: 1 for the sign-in page, 2 for getting ready.
[[noreturn]] void exit_with_flags(std::optional<const char*> page) {
    if (page) setenv("TORVANE_LAUNCHER_PAGE", *page, 1);
    else unsetenv("TORVANE_LAUNCHER_PAGE");
    std::_Exit((run_context::start_page_is_sign_in() ? 1 : 0) + (run_context::start_page_is_getting_ready() ? 2 : 0));
}

TEST(StartPage, FlagsNeedTheExactText) {
    const struct {
        std::optional<const char*> page;
        int flags;
    } cases[] = {
        {"sign-in", 1},      {"getting-ready", 2}, {"Sign-In", 0},  {" sign-in", 0}, {"getting-ready\n", 0},
        {"sign-in\xff", 0},  {"", 0},              {"settings", 0}, {std::nullopt, 0},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(exit_with_flags(c.page), testing::ExitedWithCode(c.flags), "") << (c.page ? *c.page : "(unset)");
}

TEST(StartPage, ALaterChangeOfTheVariableHasNoEffect) {
    EXPECT_EXIT(
        {
            setenv("TORVANE_LAUNCHER_PAGE", "sign-in", 1);
            const bool first = run_context::start_page_is_sign_in() && !run_context::start_page_is_getting_ready();
            setenv("TORVANE_LAUNCHER_PAGE", "getting-ready", 1);
            const bool later = run_context::start_page_is_sign_in() && !run_context::start_page_is_getting_ready();
            std::_Exit(first && later ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
