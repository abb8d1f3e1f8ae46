/*
 * Reads the machine value from program headers and compares it with what the toolchain can build.
 * The check before a build reads the installed client and returns its machine value in the target;
 * the check after it compares the built program with such a value. Both go through the same ELF
 * reader, and their failures are worded here for the user.
 */
#include "native_mods/arch_check.hpp"

#include <cerrno>
#include <fstream>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "native_mods/toolchain.hpp"

namespace native_mods {
namespace {

constexpr std::uint16_t elf_x86_64 = 62;
constexpr std::uint16_t elf_aarch64 = 183;

// The bytes 3e 00 read as little-endian and 00 3e read as big-endian both give 62. There is no
// bounds check: at + 1 must lie inside bytes.
std::uint16_t u16_at(std::string_view bytes, std::size_t at, bool little) {
    const auto lo = static_cast<std::uint8_t>(bytes[little ? at : at + 1]);
    const auto hi = static_cast<std::uint8_t>(bytes[little ? at + 1 : at]);
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

}  // namespace

base::Result<std::uint16_t> elf_machine_value(std::string_view header) {
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // "ELF" is one.
    if (!header.starts_with("\x7f" "ELF")) return base::fail("missing ELF signature");
    // The machine field takes bytes 18 and 19, so 20 bytes are enough, and they cover the
    // byte-order mark at index 5 too.
    if (header.size() < 20) return base::fail("truncated ELF header");
    // EI_DATA: 2 is big-endian, anything else is read as little-endian.
    return u16_at(header, 18, header[5] != 2);
}

base::Result<std::uint16_t> pe_machine_value(std::string_view bytes) {
    if (!bytes.starts_with("MZ") || bytes.size() < 0x40) return base::fail("missing DOS signature");
    const auto at = static_cast<std::uint32_t>(u16_at(bytes, 0x3c, true)) |
                    (static_cast<std::uint32_t>(u16_at(bytes, 0x3e, true)) << 16);
    // The offset is compared with the size first so that the subtraction cannot wrap around. Six
    // bytes are the signature and the machine field: an offset of 0x80 needs at least 0x86 bytes.
    // The signature's length is given because its zero bytes would end a plain C string.
    if (at > bytes.size() || bytes.size() - at < 6 || bytes.substr(at, 4) != std::string_view("PE\0\0", 4))
        return base::fail("missing PE signature");
    return u16_at(bytes, at + 4, true);
}

std::string native_arch_mismatch_message(std::string_view platform, std::string_view game_arch,
                                         std::string_view toolchain_arch) {
    return i18n::translate_with(
        "Native mods require supported {platform} architectures that match. Game: {game_arch}; build toolchain: "
        "{toolchain_arch}.",
        {{"platform", platform}, {"game_arch", game_arch}, {"toolchain_arch", toolchain_arch}});
}

std::string could_not_read_message(const std::filesystem::path& path, std::string_view error) {
    const std::string name = base::display(path);
    return i18n::translate_with("Could not read {name}: {error}", {{"name", name}, {"error", error}});
}

base::Result<std::uint16_t> program_machine(const std::filesystem::path& program) {
    // The stream keeps the system's errno of a failed open or read, and the
    // caller names the file itself, so the text is the system's alone.
    const auto system_failure = [] {
        const int code = errno ? errno : EIO;
        return base::fail(base::system_text(code), code);
    };
    // Cleared so that an error left by an earlier call is not reported; a stream that fails
    // without setting errno is told as EIO.
    errno = 0;
    std::ifstream file(program, std::ios::binary);
    if (!file) return system_failure();
    std::string header(64, '\0');
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    if (file.bad()) return system_failure();
    // A file shorter than 64 bytes is no read failure. Cutting the buffer to what arrived lets the
    // header check see the real length and not the zero padding.
    header.resize(static_cast<std::size_t>(file.gcount()));
    return elf_machine_value(header);
}

base::Result<void> check_built_machine(const std::filesystem::path& program, std::uint16_t expected) {
    auto machine = program_machine(program);
    if (!machine) return base::fail(could_not_read_message(program, machine.error().message()));
    if (*machine != expected)
        return base::fail(native_arch_mismatch_message("Linux", fmt::format("ELF machine 0x{:04x}", expected),
                                                       fmt::format("ELF machine 0x{:04x}", *machine)));
    return {};
}

base::Result<BuildTarget> check_native_build_architecture(const std::filesystem::path& version_folder) {
    const auto client = version_folder / "torvane-client";
    const auto unreadable = [&](std::string_view why) {
        return base::fail(could_not_read_message(client, why));
    };
    // Only a regular file is opened, so a FIFO in the client's place cannot hang the check.
    std::error_code ec;
    // Something other than a regular file, such as a folder, leaves ec clear, so a fixed system
    // code supplies the text then.
    if (!std::filesystem::is_regular_file(client, ec))
        return unreadable(ec ? base::system_text(ec.value()) : base::system_text(2));
    auto machine = program_machine(client);
    if (!machine) return unreadable(machine.error().message());
    if (*machine == elf_x86_64) return BuildTarget{std::string(host_triple()), std::nullopt, *machine};
    // ARM64 is told by its name, while other machines appear as a number: the value 3 gives "ELF
    // machine 0x0003".
    if (*machine == elf_aarch64) return base::fail(native_arch_mismatch_message("Linux", "ARM64", "x64"));
    return base::fail(native_arch_mismatch_message("Linux", fmt::format("ELF machine 0x{:04x}", *machine), "x64 or ARM64"));
}

}  // namespace native_mods
