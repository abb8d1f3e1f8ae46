// The computer's memory.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The installed physical memory in bytes; none when the system does not say.
std::optional<std::uint64_t> total_memory_bytes();

// Hands the allocator's free pages back to the system. After a burst of
// short-lived work (a window's start), freed blocks stay resident until the
// program happens to reuse them.
void return_free_memory();

}  // namespace platform
