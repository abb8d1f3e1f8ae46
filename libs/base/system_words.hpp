// The words of the system's messages in the interface language. The base
// layer knows no languages: the translation lookup hands its own in here once
// a language is set (only the window sets one), so the command line's texts
// stay as the C library words them.
#pragma once

#include <string_view>

namespace base {

// The words to show for the C library's English message; the message itself
// when there are none. Called from any thread; it must stay valid for good.
using SystemWords = std::string_view (*)(std::string_view english);
void set_system_words(SystemWords words);

}  // namespace base
