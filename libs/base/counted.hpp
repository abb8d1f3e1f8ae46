// A number with the word that agrees with it, for messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// "1 file", "2 files", "0 files"; a plural that is not the word with "s" is
// given: counted(n, "library", "libraries").
std::string counted(std::uint64_t n, std::string_view one, std::string_view many = {});

}  // namespace base
