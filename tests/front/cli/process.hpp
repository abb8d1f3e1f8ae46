#pragma once
// The built launcher run with its data roots in a fresh temporary home.

#include "support/process.hpp"
#include "support/scoped.hpp"

namespace cli_test {

using support::launcher_path;
using support::Ran;
using support::run_program;
using support::TempDir;

// `env` is added to a clean environment whose data roots point at a new home.
Ran run_launcher(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

}  // namespace cli_test
