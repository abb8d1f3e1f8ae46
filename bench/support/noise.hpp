// Bytes that do not compress, the same for the same seed, so the programs'
// files cost what real game files would and every run measures the same data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace bench_support {

inline std::string noise(std::size_t size, std::uint64_t seed) {
    std::string out(size, '\0');
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(out.data() + i, &x, 8);
    }
    return out;
}

}  // namespace bench_support
