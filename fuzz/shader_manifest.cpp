// Any text is a checked shader pack manifest or one located message; never a
// crash. The message's display is built too, so a range past its line or a
// cut character cannot take it out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "torvane-shader-api/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto raw = torvane_shader_api::decode_manifest(text);
    if (!raw) {
        if (raw.error().message.empty() || !raw.error().range) __builtin_trap();
        if (raw.error().display().empty()) __builtin_trap();
    }
    auto manifest = torvane_shader_api::parse_manifest(text);
    if (!manifest && manifest.error().message().empty()) __builtin_trap();
    if (manifest) (void)manifest->source_files();
    return 0;
}
