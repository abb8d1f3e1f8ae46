/*
 * Two stateless calls into Linux and its C library.
 */
#include "platform/memory.hpp"

#include <malloc.h>
#include <sys/sysinfo.h>

namespace platform {

std::optional<std::uint64_t> total_memory_bytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return std::nullopt;
    // totalram counts units of mem_unit bytes; widening first keeps the product in 64 bits.
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

void return_free_memory() { malloc_trim(0); }

}  // namespace platform
