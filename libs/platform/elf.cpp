/*
 * Tells which processor a program file targets and which one this system has. elf_machine reads
 * the first 20 bytes and leaves the checks to elf_machine_of; host_machine asks uname once and
 * keeps the answer.
 */
#include "platform/elf.hpp"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/descriptor.hpp"

namespace platform {

std::optional<Machine> elf_machine_of(std::string_view header) {
    // e_ident: magic, class (2 = 64-bit), data (1 = little, 2 = big endian); e_machine at 18.
    if (header.size() < 20 || header.substr(0, 4) != "\x7f" "ELF" || header[4] != 2) return std::nullopt;
    const auto low = static_cast<unsigned char>(header[18]), high = static_cast<unsigned char>(header[19]);
    std::uint16_t machine;
    // A little-endian x86-64 file stores 3e 00, which gives 0x3e, or 62; a big-endian file has the
    // two bytes swapped.
    if (header[5] == 1) machine = static_cast<std::uint16_t>(low | high << 8);
    else if (header[5] == 2) machine = static_cast<std::uint16_t>(high | low << 8);
    else return std::nullopt;
    if (machine == 62) return Machine::X64;
    if (machine == 183) return Machine::Arm64;
    return std::nullopt;
}

std::optional<Machine> elf_machine(const std::filesystem::path& program) {
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO without a writer.
    FileDescriptor fd(::open(program.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.is_open()) return std::nullopt;
    char header[20];
    size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd.get(), header + got, sizeof header - got);
        // End of file and errors both stop here; a header cut short then fails the length check.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return elf_machine_of(std::string_view(header, got));
}

std::optional<std::string_view> host_machine() {
    static const std::optional<std::string_view> machine = []() -> std::optional<std::string_view> {
        utsname name {};
        if (::uname(&name) != 0) return std::nullopt;
        if (std::strcmp(name.machine, "x86_64") == 0) return "x86_64";
        if (std::strcmp(name.machine, "aarch64") == 0 || std::strcmp(name.machine, "arm64") == 0) return "aarch64";
        return std::nullopt;
    }();
    return machine;
}

}  // namespace platform
