#pragma once
// The built launcher run with exactly the given environment.

#include "support/process.hpp"

namespace startup_test {

using support::launcher_path;
using support::Ran;

inline Ran run_launcher(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    return support::run_program(launcher_path(), args, env);
}

}  // namespace startup_test
