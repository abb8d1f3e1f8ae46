/*
 * Describes the machine from the small text files Linux offers under etc, proc and sys, whose
 * locations come in as roots. Each probe stands alone and returns nothing, or 0 for plain numbers,
 * when it cannot tell. MachineProbe::probe_system gathers them into one System, turns "nothing"
 * into an empty string, and keeps the slow-changing answers for later calls under its mutex. The
 * registry, Windows and disk type functions parse text handed to them and take no part in that
 * path.
 */
#include "torvane-telemetry/probes.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/device_numbers.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/threads.hpp"

namespace telemetry {
namespace {

namespace fs = std::filesystem;

// Kernel files are small; anything larger is not what it should be.
constexpr std::uint64_t largest_probe_file = 1 << 20;

std::optional<std::string> read_small(const fs::path& path) {
    auto text = platform::read_bytes(path, largest_probe_file);
    if (!text) return std::nullopt;
    return base::lossy_text(*text);
}

// Kernel files usually end in a newline, which would spoil the exact comparisons made with the
// result. A blank file counts as unreadable.
std::optional<std::string> read_trimmed(const fs::path& path) {
    auto text = read_small(path);
    if (!text) return std::nullopt;
    auto trimmed = std::string(base::unicode::trim(*text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// "key\t: value" of a cpuinfo line, trimmed.
std::optional<std::pair<std::string_view, std::string_view>> cpuinfo_field(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return std::pair{base::unicode::trim(line.substr(0, colon)), base::unicode::trim(line.substr(colon + 1))};
}

// The whole word must be a number, so "12x" gives nothing, and so does a value too large for N.
// from_chars does not take a plus sign, hence one is removed first.
template <class N>
std::optional<N> decimal(std::string_view word) {
    if (word.starts_with('+')) word.remove_prefix(1);
    N value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Directory order is unspecified; sorting makes "the first battery" the same one on every call. On
// an error the entries found so far are returned with `error` set, and the caller decides what
// they are worth.
std::vector<fs::path> sorted_entries(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<fs::path> batteries(const ProbeRoots& roots, std::error_code& error) {
    std::vector<fs::path> found;
    // An unreadable type is an empty optional, which never equals the text, so that supply is
    // passed over.
    for (const auto& supply : sorted_entries(roots.sys / "class" / "power_supply", error))
        if (read_trimmed(supply / "type") == "Battery") found.push_back(supply);
    return found;
}

}  // namespace

// Joins the distribution's name and the kernel release as "name (release)". Either may be missing:
// the name then stands alone, or "Linux" takes its place.
std::optional<std::string> os_version(const ProbeRoots& roots) {
    std::optional<std::string> name;
    if (auto release = read_small(roots.etc / "os-release")) {
        base::for_each_line(*release, [&](std::string_view line) {
            if (name || !line.starts_with("PRETTY_NAME=")) return;
            auto value = base::unicode::trim(line.substr(12));
            // Quotes go only as a matching pair; the length test keeps a single quote character
            // from counting as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (!value.empty()) name = std::string(value);
        });
    }
    const auto kernel = read_trimmed(roots.proc / "sys" / "kernel" / "osrelease");
    if (!name && !kernel) return std::nullopt;
    if (!kernel) return name;
    return (name ? *name : std::string("Linux")) + " (" + *kernel + ")";
}

std::optional<std::string> cpu_name(const ProbeRoots& roots) {
    const auto info = read_small(roots.proc / "cpuinfo");
    if (!info) return std::nullopt;
    std::optional<std::string> name;
    base::for_each_line(*info, [&](std::string_view line) {
        const auto field = cpuinfo_field(line);
        if (!name && field && field->first == "model name" && !field->second.empty()) name = std::string(field->second);
    });
    return name;
}

// Counts physical cores, not threads. cpuinfo has one block per logical processor, so siblings
// repeat the same pair of ids and the set merges them: two sockets with four cores and two threads
// each give 16 blocks but 8 pairs. Without "core id" lines the result is 0.
std::uint16_t cpu_cores(const ProbeRoots& roots) {
    const auto info = read_small(roots.proc / "cpuinfo");
    if (!info) return 0;
    std::set<std::pair<std::string, std::string>> cores;
    // Carried from line to line, as "physical id" comes before "core id" within a block. The start
    // value serves files that have no such line.
    std::string physical = "0";
    base::for_each_line(*info, [&](std::string_view line) {
        const auto field = cpuinfo_field(line);
        if (!field) return;
        if (field->first == "physical id") physical = std::string(field->second);
        if (field->first == "core id") cores.emplace(physical, std::string(field->second));
    });
    return static_cast<std::uint16_t>(std::min<std::size_t>(cores.size(), UINT16_MAX));
}

std::uint32_t cpu_max_clock(const ProbeRoots& roots) {
    const auto khz = read_trimmed(roots.sys / "devices" / "system" / "cpu" / "cpu0" / "cpufreq" / "cpuinfo_max_freq");
    const auto value = khz ? decimal<std::uint64_t>(*khz) : std::nullopt;
    // The file is in kHz and the result in MHz: 4700000 becomes 4700.
    return value ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*value / 1000, UINT32_MAX)) : 0;
}

std::optional<std::uint64_t> total_memory_bytes(const ProbeRoots& roots) {
    const auto info = read_small(roots.proc / "meminfo");
    if (!info) return std::nullopt;
    std::optional<std::uint64_t> bytes;
    base::for_each_line(*info, [&](std::string_view line) {
        if (bytes || !line.starts_with("MemTotal:")) return;
        auto value = base::unicode::trim(line.substr(9));
        if (!value.ends_with(" kB")) return;
        value.remove_suffix(3);
        // The limit is tested before multiplying, because an unsigned product would wrap around
        // silently.
        if (auto kib = decimal<std::uint64_t>(base::unicode::trim(value)); kib && *kib <= UINT64_MAX / 1024)
            bytes = *kib * 1024;
    });
    return bytes;
}

// Rounds to the nearest GiB, since the kernel reports somewhat less than is installed: 16384000 kB
// is 15.625 GiB and becomes 16. Unknown gives 0, as does anything under half a GiB.
std::uint16_t memory_gib(std::optional<std::uint64_t> bytes) {
    if (!bytes) return 0;
    const double gib = std::round(static_cast<double>(*bytes) / static_cast<double>(1ull << 30));
    // Capped while still a double; converting a value the target type cannot hold would be
    // undefined.
    return static_cast<std::uint16_t>(std::min(gib, 65535.0));
}

std::optional<std::string> form_factor(const ProbeRoots& roots) {
    std::error_code error;
    const auto found = batteries(roots, error);
    // Without this test a folder that cannot be listed would pass for a machine without batteries,
    // that is, a desktop.
    if (error) return std::nullopt;
    return std::string(found.empty() ? "desktop" : "laptop");
}

std::optional<std::string> power_source(const ProbeRoots& roots) {
    std::error_code error;
    const auto found = batteries(roots, error);
    if (found.empty()) return std::nullopt;
    // Any status other than "Discharging" counts as mains power, including a full battery and an
    // unreadable status.
    return std::string(read_trimmed(found.front() / "status") == "Discharging" ? "battery" : "ac");
}

// Goes from the folder to its device number, from there to the device's place in sys, and then to
// the disk itself, whose queue settings tell a spinning disk from a solid one.
std::optional<std::string> storage_kind(const ProbeRoots& roots, const fs::path& folder) {
    // A data folder not made yet will lie on the drive of its nearest parent.
    fs::path place = folder;
    auto info = platform::followed_entry_info(place);
    // Climbs only while the entry is missing; any other failure ends the search. The path test
    // stops it at the root.
    while (info && info->kind == platform::EntryKind::Missing && place.has_relative_path()) {
        place = place.parent_path();
        info = platform::followed_entry_info(place);
    }
    if (!info || info->kind == platform::EntryKind::Missing) return std::nullopt;
    const auto numbers = platform::device_numbers(info->device);
    std::error_code error;
    fs::path device =
        fs::canonical(roots.sys / "dev" / "block" / fmt::format("{}:{}", numbers.major, numbers.minor), error);
    if (error) return std::nullopt;
    // A partition's kind is its disk's.
    if (fs::exists(device / "partition", error)) device = device.parent_path();
    // Tested before the rotational flag, which could only say "ssd" for such a drive.
    if (device.filename().string().starts_with("nvme")) return std::string("nvme");
    // A virtual machine's disk says "rotational" whatever lies beneath it.
    for (const auto& part : device)
        if (part.string().starts_with("virtio") || part.string().starts_with("xvd")) return std::nullopt;
    const auto rotational = read_trimmed(device / "queue" / "rotational");
    if (rotational == "0") return std::string("ssd");
    if (rotational == "1") return std::string("hdd");
    return std::nullopt;
}

// Reads both forms a registry listing uses, decimal and "0x" hexadecimal: "0x55f0" and "22000" are
// the same number. The prefix is removed by hand because from_chars does not accept it.
std::optional<std::uint32_t> parse_reg_number(std::string_view word) {
    if (word.starts_with('+')) word.remove_prefix(1);
    int base = 10;
    if (word.starts_with("0x")) {
        word.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The empty test must come first, as front() on an empty view is undefined. A number beyond 32
    // bits is refused through `error`.
    if (word.empty() || word.front() == '-' || word.front() == '+' || error != std::errc() ||
        end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> reg_sz_value(std::string_view output, std::string_view name) {
    std::optional<std::string> value;
    base::for_each_line(output, [&](std::string_view line) {
        line = base::unicode::trim(line);
        if (value || !line.starts_with(name)) return;
        auto rest = base::unicode::trim_start(line.substr(name.size()));
        // This also rejects a longer name that merely begins with `name`: what is left of it then
        // stands before the type.
        if (!rest.starts_with("REG_SZ")) return;
        rest = base::unicode::trim(rest.substr(6));
        if (!rest.empty()) value = std::string(rest);
    });
    return value;
}

std::optional<std::string> windows_version(std::optional<std::string_view> build_output,
                                           std::optional<std::string_view> update_output) {
    // The value is the last word of the output, so the key path and type before it need no
    // parsing.
    auto last_word = [](std::string_view text) {
        text = base::unicode::trim_end(text);
        const auto space = text.find_last_of(" \t\r\n");
        return space == std::string_view::npos ? text : text.substr(space + 1);
    };
    if (!build_output) return std::nullopt;
    const auto build = parse_reg_number(last_word(*build_output));
    if (!build) return std::nullopt;
    // The major release is told from the build number: 22000 and above is 11. Build "0x55f0" with
    // update "0x64" gives "Windows 11 (22000.100)"; without a readable update the part after the
    // dot is left out.
    const char* release = *build >= 22000 ? "11" : "10";
    const auto update = update_output ? parse_reg_number(last_word(*update_output)) : std::nullopt;
    if (update) return "Windows " + std::string(release) + " (" + std::to_string(*build) + "." +
                       std::to_string(*update) + ")";
    return "Windows " + std::string(release) + " (" + std::to_string(*build) + ")";
}

std::optional<std::string> storage_from_disk_types(std::string_view bus_and_media) {
    std::string lower(bus_and_media);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The order decides: "NVMe SSD" contains two of the words and must come out as nvme.
    for (const char* kind : {"nvme", "ssd", "hdd"})
        if (lower.find(kind) != std::string::npos) return std::string(kind);
    return std::nullopt;
}

System MachineProbe::probe_system(const std::optional<fs::path>& folder) {
    System system;
    system.os = "linux";
#if defined(__aarch64__)
    system.arch = "aarch64";
#else
    system.arch = "x86_64";
#endif
    // Held through the file reads too, so that callers arriving together wait and the kept values
    // are filled once.
    std::lock_guard lock(mutex_);
    // Facts that do not change while the machine runs. A failed reading is kept as well, as empty
    // or 0, and is not tried again while `fixed_` is set.
    if (!fixed_) fixed_ = Fixed{cpu_name(roots_), cpu_cores(roots_), cpu_max_clock(roots_), form_factor(roots_).value_or("")};
    // Read anew on every call, like the memory and the power source below, which can change
    // between calls.
    system.os_version = os_version(roots_).value_or("");
    system.cpu = fixed_->cpu.value_or("");
    system.threads = static_cast<std::uint16_t>(std::min<std::size_t>(platform::usable_processors(), UINT16_MAX));
    system.cores = fixed_->cores;
    system.cpu_base_mhz = fixed_->base_mhz;
    system.ram_gb = memory_gib(total_memory_bytes(roots_));
    if (folder) {
        // The outer optional says whether the question was asked, the inner one whether it had an
        // answer, so "unknown" is remembered too. Once it is filled, later calls reuse it whatever
        // folder they pass.
        if (!storage_) storage_ = storage_kind(roots_, *folder);
        system.storage = storage_->value_or("");
    }
    system.power = power_source(roots_).value_or("");
    system.form = fixed_->form;
    return system;
}

}  // namespace telemetry
