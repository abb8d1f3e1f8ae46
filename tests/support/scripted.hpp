// The scriptable stand-in program (tests/support/scripted_program) put in
// place of a program the launcher runs, with its script and its record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "json/value.hpp"

namespace support {

class Scripted {
public:
    // The script and its record live in `folder`.
    explicit Scripted(std::filesystem::path folder);
    // A copy of the stand-in at `path` (its folder made).
    void install_as(const std::filesystem::path& path) const;
    // The script: a JSON object, see scripted_program.cpp.
    void answer(const std::string& script) const;
    // Every run so far: {"program", "args", "cwd", "env"}.
    std::vector<json::Value> calls() const;
    // The arguments of each run, as texts.
    std::vector<std::vector<std::string>> args() const;
    void forget_calls() const;
    // The value of SCRIPTED_PROGRAM for the launcher's environment.
    std::string variable() const { return script_.string(); }

private:
    std::filesystem::path script_;
};

}  // namespace support
