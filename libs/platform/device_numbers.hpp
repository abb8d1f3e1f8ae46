// The major and minor numbers of a device a file lies on, as the block
// device tables (/sys/dev/block/{major}:{minor}) name it.
#pragma once

#include <cstdint>

namespace platform {

struct DeviceNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    bool operator==(const DeviceNumbers&) const = default;
};

// `device` as a stat call gives it (`EntryInfo::device`).
DeviceNumbers device_numbers(std::uint64_t device);

}  // namespace platform
