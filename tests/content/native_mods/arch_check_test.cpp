// Which game clients the pinned toolchain builds for, read from their headers.
#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/i18n.hpp"
#include "native_mods/arch_check.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// A 64-byte ELF header with the given machine, little-endian.
std::string elf_header(std::uint16_t machine) {
    std::string header(64, '\0');
    // The literal is split because E is a hex digit and would be taken into the escape.
    header.replace(0, 4, "\x7f" "ELF");
    header[4] = 2;  // 64-bit
    header[5] = 1;  // little-endian
    // The machine field sits at offset 18, low byte first: 183 is 0x00b7, so byte 18 becomes 0xb7
    // and byte 19 stays 0.
    header[18] = static_cast<char>(machine & 0xff);
    header[19] = static_cast<char>(machine >> 8);
    return header;
}

TEST(ArchitectureCheck, OnlyAnX64ClientBuilds) {
    support::TempDir dir;
    const auto client = dir / "torvane-client";
    // 62 is the ELF number for x86-64. The bytes after the header make the file longer than the
    // part that has to be read.
    platform::write_atomically(client, elf_header(62) + std::string(4096, 'x')).value();
    auto target = native_mods::check_native_build_architecture(dir.path());
    ASSERT_TRUE(target) << target.error().message();
    EXPECT_EQ(target->host_triple, "x86_64-unknown-linux-gnu");
    // No cross target, since the game's machine is the toolchain's own.
    EXPECT_FALSE(target->cross_target);
    EXPECT_EQ(target->machine, 62);

    // A known but different machine is named (183 is ARM64) and the toolchain side says x64 alone.
    // An unknown one is shown as four hex digits, and the text then lists both architectures that
    // could be built for. The script is refused before any machine is compared.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {elf_header(183),
         "Native mods require supported Linux architectures that match. Game: ARM64; build toolchain: x64."},
        {elf_header(3),
         "Native mods require supported Linux architectures that match. Game: ELF machine 0x0003; build toolchain: x64 "
         "or ARM64."},
        {"#!/bin/sh\n", "Could not read " + client.string() + ": missing ELF signature"},
    };
    for (const auto& [bytes, text] : refused) {
        platform::write_atomically(client, bytes).value();
        auto checked = native_mods::check_native_build_architecture(dir.path());
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().message(), text);
    }
    fs::remove(client);
    auto missing = native_mods::check_native_build_architecture(dir.path());
    ASSERT_FALSE(missing);
    // Only the start is compared here; what follows is the reason for the failed read.
    EXPECT_TRUE(missing.error().message().starts_with("Could not read " + client.string() + ": ")) << missing.error().message();
}

TEST(ArchitectureCheck, ABuiltProgramsMachineFromItsHeader) {
    // /proc/self/exe is the running test program, so this value ties the test to an x86-64 build.
    EXPECT_EQ(*native_mods::program_machine("/proc/self/exe"), 62);  // this test, built for x86-64
    support::TempDir dir;
    platform::write_atomically(dir / "script", "#!/bin/sh\n").value();
    auto script = native_mods::program_machine(dir / "script");
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error().message(), "missing ELF signature");
    // The caller names the file, so the failure is the system's text alone.
    const std::vector<std::pair<fs::path, std::string>> unreadable = {
        {dir / "none", "No such file or directory (os error 2)"},
        {dir.path(), "Is a directory (os error 21)"},
    };
    for (const auto& [path, text] : unreadable) {
        auto machine = native_mods::program_machine(path);
        ASSERT_FALSE(machine);
        EXPECT_EQ(machine.error().message(), text);
    }
}

TEST(ArchitectureCheck, ABuiltProgramForAnotherMachineOrUnreadableFailsInTheInterfacesLanguage) {
    support::TempDir dir;
    const auto program = dir / "torvane-client";
    platform::write_atomically(program, elf_header(62)).value();
    EXPECT_TRUE(native_mods::check_built_machine(program, 62));

    struct Case {
        // An empty string makes the loop delete the program instead of writing an empty file,
        // which would be a different failure.
        std::string bytes;  // none: no program at all
        std::string english;
        std::string german;
    };
    const std::string name = program.string();
    // This check prints both machines as hex numbers, 62 as 0x003e and 183 as 0x00b7, not as
    // architecture names. In German the system's error text is translated as well, while the
    // missing signature text stays in English.
    const std::vector<Case> cases = {
        {"", "Could not read " + name + ": No such file or directory (os error 2)",
         name + " konnte nicht gelesen werden: Datei oder Ordner nicht gefunden (os error 2)"},
        {"#!/bin/sh\n", "Could not read " + name + ": missing ELF signature",
         name + " konnte nicht gelesen werden: missing ELF signature"},
        {elf_header(183),
         "Native mods require supported Linux architectures that match. Game: ELF machine 0x003e; build toolchain: "
         "ELF machine 0x00b7.",
         "Native Mods brauchen unterstützte, passende Linux-Architekturen. Spiel: ELF machine 0x003e; Build-Toolchain: "
         "ELF machine 0x00b7."},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty()) fs::remove(program);
        else platform::write_atomically(program, c.bytes).value();
        auto english = native_mods::check_built_machine(program, 62);
        i18n::set_language(3);  // German, from its shipped catalogue
        auto german = native_mods::check_built_machine(program, 62);
        // The language is shared by the whole process, so it is reset before the assertions: a
        // failing ASSERT returns at once and would leave German set for later tests. Both messages
        // are read after the reset, so the German text must have been fixed while the check ran.
        i18n::set_language(i18n::english);
        ASSERT_FALSE(english);
        EXPECT_EQ(english.error().message(), c.english);
        ASSERT_FALSE(german);
        EXPECT_EQ(german.error().message(), c.german);
    }
}

TEST(ArchitectureCheck, HeadersReadFromBytes) {
    std::string big = elf_header(0);
    // Marks the header as big-endian, so the machine's high byte comes first. Read the other way
    // round, the two bytes below would give 0xb700 and not 183.
    big[5] = 2;
    big[18] = 0;
    big[19] = static_cast<char>(183);
    EXPECT_EQ(*native_mods::elf_machine_value(big), 183);
    // The signature is right, but these six bytes end before the machine field at offset 18.
    EXPECT_FALSE(native_mods::elf_machine_value("\x7f" "ELF\2\1"));

    // A PE file: "MZ", e_lfanew at 0x3c, "PE\0\0" and the machine after it.
    std::string pe(0x86, '\0');
    // The buffer is 0x86 bytes long, just enough for the four-byte signature at 0x80 and the two
    // machine bytes after it.
    pe.replace(0, 2, "MZ");
    pe[0x3c] = static_cast<char>(0x80);
    // The explicit length keeps the two zero bytes. Without it the string would stop at "PE", and
    // replacing four bytes by two would shift the rest.
    pe.replace(0x80, 4, std::string("PE\0\0", 4));
    pe[0x84] = static_cast<char>(0x64);
    pe[0x85] = static_cast<char>(0xaa);
    EXPECT_EQ(*native_mods::pe_machine_value(pe), 0xaa64);
    // The header offset now points to 0x90, past the end of the 0x86-byte buffer, and must be
    // refused without reading there.
    pe[0x3c] = static_cast<char>(0x90);
    EXPECT_FALSE(native_mods::pe_machine_value(pe));
    EXPECT_FALSE(native_mods::pe_machine_value("ZM"));
}

}  // namespace
