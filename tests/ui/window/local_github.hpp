// Every window these tests open asks GitHub for the releases and the
// community links as it starts: the runs here talk to one stand-in on
// 127.0.0.1 instead, so no test reaches the real hosts, whatever it sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/fake_github.hpp"
#include "support/process.hpp"

namespace window_test {

// This test process's stand-in: no releases, no links file, until a test adds them.
support::FakeGithub& local_github();

// `env` with the GitHub hosts pointed at `local_github()`; a test's own
// overrides file is kept, with only the hosts it leaves out added.
std::map<std::string, std::string> with_local_github(std::map<std::string, std::string> env);

// `env` with TORVANE_TEST_FIRST_START=skip unless it names the first start
// itself: the window opens past its splash with the data-collection question
// answered, as every start after the first does. The tests of the splash and
// the question set "show" or "ask".
std::map<std::string, std::string> past_first_start(std::map<std::string, std::string> env);

// support::run_program and support::run_together with `with_local_github` and `past_first_start`.
support::Ran run_program(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {});
std::vector<support::Ran> run_together(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                                       const std::map<std::string, std::string>& env = {});

}  // namespace window_test
