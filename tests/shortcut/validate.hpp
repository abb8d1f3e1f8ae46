// Runs desktop-file-validate on a file: its exit status and output.
#pragma once

#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.hpp"

extern char** environ;

namespace test_exec {

struct Validation {
    // Stays -1 when the program can't be started or ends by a signal.
    int status = -1;
    std::string output;
};

inline Validation validate_desktop_file(const std::filesystem::path& file) {
    const auto log = std::filesystem::path(file).concat(".validate.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: descriptor 2 copies what 1 is at that moment, so both streams reach
    // the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv needs writable characters, hence strings that live until the spawn.
    std::string program = "desktop-file-validate", path = file.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    Validation result;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // A log that can't be read counts as empty output, so the status alone then tells how the run
    // went.
    result.output = platform::read_bytes(log).value_or("");
    std::filesystem::remove(log);
    return result;
}

}  // namespace test_exec
