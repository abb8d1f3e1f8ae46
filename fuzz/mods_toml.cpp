// Any text is a mod manifest, a modpack manifest, or one message; never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "torvane-mods/mod_manifest.hpp"
#include "torvane-mods/modpack.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto mod = torvane_mods::check_mod_manifest(text);
    if (!mod && mod.error().message().empty()) __builtin_trap();
    auto pack = torvane_mods::modpack::check_modpack_manifest(text);
    if (!pack && pack.error().message().empty()) __builtin_trap();
    return 0;
}
