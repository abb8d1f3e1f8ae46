/*
 * Splits a packed device number with the system's major and minor macros.
 */
#include "platform/device_numbers.hpp"

#include <sys/sysmacros.h>

namespace platform {

DeviceNumbers device_numbers(std::uint64_t device) {
    return {static_cast<std::uint32_t>(major(device)), static_cast<std::uint32_t>(minor(device))};
}

}  // namespace platform
