// The start pages that open the window in a preview state, as the window's
// start record reads them once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "run_context/start_page.hpp"
#include "support/scoped.hpp"

namespace {

// The flags: 1 for the sign-in page, 2 for getting ready.
int flags(const run_context::StartPage& page) { return (page.sign_in() ? 1 : 0) + (page.getting_ready() ? 2 : 0); }

TEST(StartPage, FlagsNeedTheExactText) {
    const struct {
        std::optional<const char*> page;
        int flags;
    } cases[] = {
        {"sign-in", 1},      {"getting-ready", 2}, {"Sign-In", 0},  {" sign-in", 0}, {"getting-ready\n", 0},
        {"sign-in\xff", 0},  {"", 0},              {"settings", 0}, {std::nullopt, 0},
    };
    for (const auto& c : cases) {
        support::ScopedEnv env{{"TORVANE_LAUNCHER_PAGE", c.page ? std::optional<std::string>(*c.page) : std::nullopt}};
        EXPECT_EQ(flags(run_context::read_start_page()), c.flags) << (c.page ? *c.page : "(unset)");
    }
}

TEST(StartPage, ALaterChangeOfTheVariableHasNoEffect) {
    support::ScopedEnv env{{"TORVANE_LAUNCHER_PAGE", "sign-in"}};
    const auto start = run_context::read_start_page();
    const bool first = start.sign_in() && !start.getting_ready();
    setenv("TORVANE_LAUNCHER_PAGE", "getting-ready", 1);
    const bool later = start.sign_in() && !start.getting_ready();
    EXPECT_TRUE(first && later);
}

// Set, the page's name is its bytes, an empty one included; unset, none.
TEST(StartPage, TheNameIsTheVariablesBytesWhenSet) {
    const std::optional<std::string> values[] = {"mods", "", "\xff", std::nullopt};
    for (const auto& value : values) {
        support::ScopedEnv env{{"TORVANE_LAUNCHER_PAGE", value}};
        EXPECT_EQ(run_context::read_start_page().name, value) << value.value_or("(unset)");
    }
}

}  // namespace
