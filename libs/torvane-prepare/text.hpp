// Lines and timings as the preparer's records and logs write them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace torvane_prepare {

// The lines as Python's str.splitlines() gives them: a line ends at CR LF or
// at one of LF, CR, VT, FF, FS, GS, RS, U+0085, U+2028, U+2029; a break at
// the very end starts no empty line.
std::vector<std::string_view> splitlines(std::string_view text);

// The text in double quotes, escaped as the JSON writer escapes strings, for
// names from outside shown in a message.
std::string in_quotes(std::string_view text);

// " in {seconds} s", the time since `start` with one decimal, for the log
// line that closes a timed step.
std::string took(std::chrono::steady_clock::time_point start);

}  // namespace torvane_prepare
