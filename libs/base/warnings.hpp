// Where a reader sends the warnings it does not fail on: one line each,
// without a line feed. The caller decides whether they reach a terminal, a
// log or a list shown later.
#pragma once

#include <functional>
#include <string_view>

namespace base {

using WarningSink = std::function<void(std::string_view line)>;

}  // namespace base
