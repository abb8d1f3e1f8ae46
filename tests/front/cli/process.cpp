/*
 * Runs the launcher once in a throwaway home that lives only for that call.
 */
#include "process.hpp"

namespace cli_test {

Ran run_launcher(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    TempDir home;
    const std::string root = home.path().string();
    std::map<std::string, std::string> vars = {
        {"HOME", root}, {"TORVANE_HOME", root + "/game"}, {"TORVANE_LAUNCHER_HOME", root + "/launcher"}};
    // Assigned after the defaults, so a caller's value replaces them.
    for (const auto& [k, v] : env) vars[k] = v;
    return run_program(launcher_path(), args, vars);
}

}  // namespace cli_test
