// Peak memory of this process and of its waited-for children, in KiB, for
// benchmarks that report what a run held at most beside how long it took.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench_support {

// VmHWM of /proc/self/status.
inline std::uint64_t high_water_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtoull(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Resets the high-water mark to what is held now and returns it.
inline std::uint64_t reset_high_water() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return high_water_kb();
}

// The largest peak of any child waited for so far.
inline std::uint64_t child_peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss);
}

}  // namespace bench_support
