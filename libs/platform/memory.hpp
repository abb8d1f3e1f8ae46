// The computer's memory.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The installed physical memory in bytes; none when the system does not say.
std::optional<std::uint64_t> total_memory_bytes();

}  // namespace platform
