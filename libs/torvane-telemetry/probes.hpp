// What the launcher learns of this machine for its reports: the system and
// its version, the processor, memory, the drive a folder lies on, battery and
// power. Everything is read from /proc, /sys and /etc (their places passed in,
// so tests read fixture trees); a fact that cannot be read stays empty or 0,
// and nothing here fails. The graphics and screen fields are the game's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "torvane-telemetry/torvane-telemetry.hpp"

namespace telemetry {

struct ProbeRoots {
    std::filesystem::path proc = "/proc";
    std::filesystem::path sys = "/sys";
    std::filesystem::path etc = "/etc";
};

// "{PRETTY_NAME of os-release} ({kernel release})".
std::optional<std::string> os_version(const ProbeRoots& roots);
// The first "model name" of cpuinfo.
std::optional<std::string> cpu_name(const ProbeRoots& roots);
// Distinct (physical id, core id) pairs of cpuinfo; 0 when it lists none.
std::uint16_t cpu_cores(const ProbeRoots& roots);
// cpu0's highest clock in MHz; 0 when unknown.
std::uint32_t cpu_max_clock(const ProbeRoots& roots);
std::optional<std::uint64_t> total_memory_bytes(const ProbeRoots& roots);
// Whole GiB, to the nearest, at most 65535.
std::uint16_t memory_gib(std::optional<std::uint64_t> bytes);
// "laptop" with a battery, "desktop" without; none when power supplies cannot be listed.
std::optional<std::string> form_factor(const ProbeRoots& roots);
// "battery" while the first battery discharges, else "ac"; none without a battery.
std::optional<std::string> power_source(const ProbeRoots& roots);
// "nvme", "ssd" or "hdd" for the disk the folder lies on (a partition's
// disk); none for what is no block device (tmpfs, a network share).
std::optional<std::string> storage_kind(const ProbeRoots& roots, const std::filesystem::path& folder);

// The same facts as the Windows tools print them, for reports made there.
std::optional<std::uint32_t> parse_reg_number(std::string_view word);
std::optional<std::string> reg_sz_value(std::string_view output, std::string_view name);
std::optional<std::string> windows_version(std::optional<std::string_view> build_output,
                                           std::optional<std::string_view> update_output);
std::optional<std::string> storage_from_disk_types(std::string_view bus_and_media);

// One machine's probes. The facts that cannot change while the program runs
// (the processor, the form, the first folder's drive) are probed once; the
// rest on every call.
class MachineProbe {
public:
    explicit MachineProbe(ProbeRoots roots = {}) : roots_(std::move(roots)) {}
    System probe_system(const std::optional<std::filesystem::path>& folder);

private:
    struct Fixed {
        std::optional<std::string> cpu;
        std::uint16_t cores = 0;
        std::uint32_t base_mhz = 0;
        std::string form;
    };
    ProbeRoots roots_;
    std::mutex mutex_;
    std::optional<Fixed> fixed_;
    std::optional<std::optional<std::string>> storage_;
};

}  // namespace telemetry
