// Test helpers: a temporary folder and environment variables set for one scope.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/locks.hpp"

namespace support {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A copy of the built launcher and its window module is most of a gigabyte
// under the sanitizers. Tests that make one (installing, updating, running a
// copied program) each hold one of two slots for their whole life, so a
// parallel run never holds more than two copies on the disk at once.
class LauncherCopySlot {
public:
    LauncherCopySlot();
    LauncherCopySlot(const LauncherCopySlot&) = delete;
    LauncherCopySlot& operator=(const LauncherCopySlot&) = delete;

private:
    platform::LockFile lock_;
};

// Sets (a value) or unsets (none) variables; restores the old values on exit.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<std::string, std::optional<std::string>>> vars);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void set(const std::string& name, std::optional<std::string> value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The proxy variables of the environment, all unset for one scope.
ScopedEnv no_proxy_environment();

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace support
