// Where bytes stop being UTF-8, said as the UTF-8 decoder says it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// "invalid utf-8 sequence of {n} bytes from index {i}" or "incomplete utf-8
// byte sequence from index {i}"; none for valid text.
std::optional<std::string> utf8_error(std::string_view bytes);

}  // namespace base
