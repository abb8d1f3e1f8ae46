// The machine a program file was built for, read from its ELF header.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

enum class Machine { X64, Arm64 };

// The header's class must be 64-bit and its machine x86-64 (62) or AArch64
// (183); anything else, or a file that cannot be read, gives none.
std::optional<Machine> elf_machine(const std::filesystem::path& program);
std::optional<Machine> elf_machine_of(std::string_view header);

// The machine this system runs on ("x86_64", "aarch64"), as uname tells it.
std::optional<std::string_view> host_machine();

}  // namespace platform
