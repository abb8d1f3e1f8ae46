#pragma once
// Runs the built launcher as a whole process and collects what it printed.

#include <map>
#include <string>
#include <vector>

namespace cli_test {

struct Ran {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string launcher_path();

// `env` is added to a clean environment whose data roots point at `home`.
Ran run_program(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {});
Ran run_launcher(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace cli_test
