#pragma once
// Runs the built launcher as a whole process with exactly the given environment.

#include <map>
#include <string>
#include <vector>

namespace startup_test {

struct Ran {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string launcher_path();
Ran run_launcher(const std::vector<std::string>& args, const std::map<std::string, std::string>& env);

}  // namespace startup_test
