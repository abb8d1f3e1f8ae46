// One headless run of the real window playing pointer steps, as the page
// tests drive it: offscreen, grabbing into a folder of the test's own, under
// the window's leak suppressions, and checked for the complaints that mean a
// step or a binding went wrong.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace window_test {

// What a run is checked for besides exiting with 0.
struct RunChecks {
    bool pointer = true;        // the test pointer found every step's item and never waited in vain
    bool binding_loops = true;  // QML reported no binding loop
    // Further texts the run must not print: a suite's own complaints, or
    // "no item for step" alone for a suite that never checked the rest.
    std::vector<std::string_view> absent = {};
};

// What the suites that look only for a step whose item was missing check.
inline RunChecks missing_items_only() { return {.pointer = false, .binding_loops = false, .absent = {"no item for step"}}; }

// `env` made a headless run playing `steps`, its grab written into `grab`.
inline void make_headless(std::map<std::string, std::string>& env, const std::filesystem::path& grab,
                          const std::string& steps) {
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["TORVANE_TEST_WINDOW_GRAB"] = grab.string();
    env["TORVANE_TEST_POINTER"] = steps;
    env["LSAN_OPTIONS"] = std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS;
}

// Checks a finished run and reads the facts of its last frame from `grab`
// (no elements when it left none).
inline json::Value checked_facts(const support::Ran& ran, const std::filesystem::path& grab, RunChecks checks = {}) {
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    if (checks.pointer) {
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
    }
    if (checks.binding_loops) {
        EXPECT_EQ(ran.err.find("Binding loop"), std::string::npos) << ran.err;
    }
    for (const auto text : checks.absent) EXPECT_EQ(ran.err.find(text), std::string::npos) << ran.err;
    // With no grab the lookups find no element instead of no element list.
    auto facts = json::parse(support::read_file(grab / "window.json"));
    return facts ? std::move(*facts) : json::Value(json::Object{{"elements", json::Array{}}});
}

// The launcher's window run headless over `env` playing `steps`, with
// `extra` set last (it may name another grab folder); the facts of its last frame.
inline json::Value headless_window(std::map<std::string, std::string> env, const std::filesystem::path& grab,
                                   const std::string& steps, const std::map<std::string, std::string>& extra = {},
                                   RunChecks checks = {}) {
    make_headless(env, grab, steps);
    for (const auto& [name, value] : extra) env[name] = value;
    const auto ran = run_program(support::launcher_path(), {}, env);
    return checked_facts(ran, env["TORVANE_TEST_WINDOW_GRAB"], checks);
}

}  // namespace window_test
