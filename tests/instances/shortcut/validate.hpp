// Runs desktop-file-validate on a file: its exit status and output.
#pragma once

#include <filesystem>
#include <string>

#include "platform/process.hpp"

namespace test_exec {

// The status stays -1 when the program could not be run or was ended by a signal, so a check
// against 0 fails in both cases.
struct Validation {
    int status = -1;
    std::string output;
};

inline Validation validate_desktop_file(const std::filesystem::path& file) {
    platform::Command command;
    command.argv = {"desktop-file-validate", file.string()};
    command.environment = platform::current_environment();
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    Validation result;
    auto finished = platform::run(std::move(command));
    if (!finished) return result;
    if (finished->status.signal == 0) result.status = finished->status.code;
    // Standard output comes first and errors after it, whatever order they were printed in.
    result.output = finished->out + finished->err;
    return result;
}

}  // namespace test_exec
