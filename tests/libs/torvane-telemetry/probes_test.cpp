#include "torvane-telemetry/probes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device_numbers.hpp"
#include "platform/entries.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using telemetry::ProbeRoots;

namespace {

struct Machine {
    support::TempDir dir;
    ProbeRoots roots{dir / "proc", dir / "sys", dir / "etc"};
    void put(const fs::path& path, std::string_view text) const {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    }
    void battery(const std::string& name, const std::string& type, const std::string& status) const {
        put("sys/class/power_supply/" + name + "/type", type + "\n");
        put("sys/class/power_supply/" + name + "/status", status + "\n");
    }
};

TEST(Probes, ReadTheSystemProcessorAndMemory) {
    Machine m;
    EXPECT_FALSE(telemetry::os_version(m.roots));
    EXPECT_FALSE(telemetry::cpu_name(m.roots));
    EXPECT_EQ(telemetry::cpu_cores(m.roots), 0u);
    EXPECT_EQ(telemetry::cpu_max_clock(m.roots), 0u);

    m.put("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    m.put("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    EXPECT_EQ(telemetry::os_version(m.roots), "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)");

    // Two sockets of two cores with two threads each: four cores.
    std::string info;
    for (int socket = 0; socket < 2; ++socket)
        for (int core = 0; core < 2; ++core)
            for (int thread = 0; thread < 2; ++thread)
                info += "processor\t: 0\nmodel name\t: AMD Ryzen 9 7950X 16-Core Processor\nphysical id\t: " +
                        std::to_string(socket) + "\ncore id\t\t: " + std::to_string(core) + "\n\n";
    m.put("proc/cpuinfo", info);
    EXPECT_EQ(telemetry::cpu_name(m.roots), "AMD Ryzen 9 7950X 16-Core Processor");
    EXPECT_EQ(telemetry::cpu_cores(m.roots), 4u);
    m.put("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "5881000\n");
    EXPECT_EQ(telemetry::cpu_max_clock(m.roots), 5881u);

    struct Case {
        std::string meminfo;
        std::uint16_t gib;
    };
    const Case memory[] = {
        {"MemTotal:       16777216 kB\nMemFree: 1 kB\n", 16},
        {"MemTotal:       16546775 kB\n", 16},  // 15.78 GiB
        {"MemTotal:         524288 kB\n", 1},   // half a GiB rounds up
        {"MemTotal:       lots\n", 0},
    };
    for (const auto& c : memory) {
        m.put("proc/meminfo", c.meminfo);
        EXPECT_EQ(telemetry::memory_gib(telemetry::total_memory_bytes(m.roots)), c.gib) << c.meminfo;
    }
}

TEST(Probes, TellLaptopsOnBatteryFromDesktops) {
    Machine m;
    EXPECT_FALSE(telemetry::form_factor(m.roots));  // no power supplies to list
    m.battery("AC", "Mains", "");
    EXPECT_EQ(telemetry::form_factor(m.roots), "desktop");
    EXPECT_FALSE(telemetry::power_source(m.roots));
    m.battery("BAT0", "Battery", "Discharging");
    EXPECT_EQ(telemetry::form_factor(m.roots), "laptop");
    EXPECT_EQ(telemetry::power_source(m.roots), "battery");
    m.battery("BAT0", "Battery", "Charging");
    EXPECT_EQ(telemetry::power_source(m.roots), "ac");
}

TEST(Probes, NameTheDriveOfAFolderByItsDisk) {
    Machine m;
    fs::create_directories(m.dir / "data");
    const auto numbers = platform::device_numbers(platform::entry_info(m.dir / "data")->device);
    const std::string node = std::to_string(numbers.major) + ":" + std::to_string(numbers.minor);
    struct Case {
        const char* device;  // below sys/devices; empty: no block device
        bool partition;
        const char* rotational;
        std::optional<std::string> kind;
    };
    const Case cases[] = {
        {"pci0/nvme/nvme0/nvme0n1/nvme0n1p2", true, "0", "nvme"},
        {"pci0/ata1/block/sda/sda1", true, "0", "ssd"},
        {"pci0/ata2/block/sdb", false, "1", "hdd"},
        {"pci0/virtio1/block/vda", false, "1", std::nullopt},  // a virtual machine's disk
        {"vbd-51712/block/xvda/xvda1", true, "1", std::nullopt},
        {"virtual/block/zram0", false, "", std::nullopt},
        {"", false, "", std::nullopt},  // tmpfs
    };
    for (const auto& c : cases) {
        fs::remove_all(m.dir / "sys");
        if (*c.device) {
            const fs::path device = m.dir / "sys/devices" / c.device;
            const fs::path disk = c.partition ? device.parent_path() : device;
            m.put(fs::relative(disk / "queue/rotational", m.dir.path()), c.rotational);
            if (c.partition) m.put(fs::relative(device / "partition", m.dir.path()), "2\n");
            fs::create_directories(m.dir / "sys/dev/block");
            fs::create_directory_symlink(fs::path("../../devices") / c.device, m.dir / "sys/dev/block" / node);
        }
        EXPECT_EQ(telemetry::storage_kind(m.roots, m.dir / "data" / "not made yet"), c.kind) << c.device;
    }

    // The drive is asked once: a later folder gets the first one's kind.
    telemetry::MachineProbe probe(m.roots);
    EXPECT_EQ(probe.probe_system(m.dir / "data").storage, "");
    EXPECT_EQ(probe.probe_system(std::nullopt).storage, "");
    const auto system = probe.probe_system(m.dir / "data");
    EXPECT_EQ(system.os, "linux");
    EXPECT_GT(system.threads, 0u);
}

TEST(Probes, ReadTheWindowsToolsOutputs) {
    EXPECT_EQ(telemetry::parse_reg_number("0x1234"), 4660u);
    EXPECT_EQ(telemetry::parse_reg_number("+22631"), 22631u);
    for (const char* bad : {"-1", "0X12", "", "0x", "4294967296", "12a"})
        EXPECT_FALSE(telemetry::parse_reg_number(bad)) << bad;

    const std::string build = "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\r\n"
                              "    CurrentBuild    REG_SZ    22631\r\n";
    EXPECT_EQ(telemetry::windows_version(build, "    UBR    REG_DWORD    0x1234\r\n"), "Windows 11 (22631.4660)");
    EXPECT_EQ(telemetry::windows_version(build, std::nullopt), "Windows 11 (22631)");
    EXPECT_EQ(telemetry::windows_version("CurrentBuild REG_SZ 21999", std::nullopt), "Windows 10 (21999)");
    EXPECT_FALSE(telemetry::windows_version("CurrentBuild REG_SZ Build", "UBR REG_DWORD 0x1"));

    EXPECT_EQ(telemetry::reg_sz_value("\r\n    ProcessorNameString    REG_SZ    Intel(R) Core(TM) i7 \r\n",
                                      "ProcessorNameString"),
              "Intel(R) Core(TM) i7");
    EXPECT_FALSE(telemetry::reg_sz_value("ProcessorNameString    REG_SZ   ", "ProcessorNameString"));

    struct Case {
        const char* output;
        std::optional<std::string> kind;
    };
    const Case disks[] = {{"NVMe SSD", "nvme"}, {"SATA SSD", "ssd"}, {"SATA HDD", "hdd"}, {"USB Unspecified", {}}};
    for (const auto& c : disks) EXPECT_EQ(telemetry::storage_from_disk_types(c.output), c.kind) << c.output;
}

}  // namespace
