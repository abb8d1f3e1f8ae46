// Whether the pinned toolchain can build a client for an installed game
// version: the compiled program must run where the version's client runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace native_mods {

struct BuildTarget {
    std::string host_triple;                  // the toolchain's own
    std::optional<std::string> cross_target;  // never set: only the toolchain's own architecture builds
    std::uint16_t machine = 0;                // the client's machine value
};

// The e_machine field of an ELF header (either byte order), or why not
// ("missing ELF signature", "truncated ELF header").
base::Result<std::uint16_t> elf_machine_value(std::string_view header);
// The Machine field of a PE file header ("MZ", then "PE\0\0" where e_lfanew points).
base::Result<std::uint16_t> pe_machine_value(std::string_view bytes);

// The machine value of a built program's header (ELF here); a file that
// cannot be opened or read gives the system's text, without the path.
base::Result<std::uint16_t> program_machine(const std::filesystem::path& program);

// "Native mods require supported {platform} architectures that match. Game: {game}; build toolchain: {toolchain}."
std::string native_arch_mismatch_message(std::string_view platform, std::string_view game_arch,
                                         std::string_view toolchain_arch);
// "Could not read {name}: {error}" in the interface's language, the path as shown.
std::string could_not_read_message(const std::filesystem::path& path, std::string_view error);
// A built program against the client it stands in for: its machine must be
// the client's, else the build fails with the reading's or the mismatch's text.
base::Result<void> check_built_machine(const std::filesystem::path& program, std::uint16_t expected);
// Reads <version folder>/torvane-client: x86-64 passes; ARM64 and anything
// else are refused with the mismatch text, an unreadable client with
// "Could not read {path}: {why}".
base::Result<BuildTarget> check_native_build_architecture(const std::filesystem::path& version_folder);

}  // namespace native_mods
