// Debian's Rust as the launcher installs it: the build's distribution
// archives unpacked once per test process by the launcher's own unpacker,
// then hard-linked into each test's build root.
#pragma once

#include <filesystem>

#include "native_mods/toolchain.hpp"

namespace native_tests {

native_mods::InstalledToolchain real_toolchain(const std::filesystem::path& build_root);

// A copy of tests/fixtures/native/{name} at `to`.
void copy_fixture(const std::string& name, const std::filesystem::path& to);

}  // namespace native_tests
