// Runs a program, such as the built launcher, as a whole process with exactly
// the given environment and collects what it printed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace support {

struct Ran {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// The launcher built beside the tests.
std::string launcher_path();
Ran run_program(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {});

}  // namespace support
