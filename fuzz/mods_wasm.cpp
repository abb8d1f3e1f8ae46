// Any bytes give a list of mod API imports or one message, and a mark or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "torvane-mods/wasm.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto imports = torvane_mods::list_mod_api_imports(bytes);
    if (imports) {
        auto [level, name] = torvane_mods::api_level_of_imports(*imports);
        if (level > 8 || (level > 0 && !name)) __builtin_trap();
    }
    (void)torvane_mods::scan_api_level_mark(bytes);
    return 0;
}
