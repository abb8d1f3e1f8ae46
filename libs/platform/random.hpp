// Bytes from the system's random source, for names nobody may guess.
#pragma once

#include <cstdint>
#include <span>

#include "base/error.hpp"

namespace platform {

// Fills `bytes` from getrandom, waiting for the source when it is not ready
// yet; interrupted calls are retried. A failure carries the system text alone.
base::Result<void> random_bytes(std::span<std::uint8_t> bytes);

}  // namespace platform
