// Any text is a module or one error with its label inside the text; never a
// crash, and never a recursion as deep as the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wgsl/wgsl.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto module = wgsl::parse(text);
    if (!module) {
        if (module.error().message.empty() || module.error().labels.empty()) __builtin_trap();
        for (const auto& label : module.error().labels)
            if (label.span.start > label.span.end || label.span.end > size) __builtin_trap();
    }
    return 0;
}
