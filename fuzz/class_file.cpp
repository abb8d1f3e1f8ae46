// Class files from mod jars: read by the strict class reader, then named by
// the feature rules, so no class file can make the scan misbehave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "torvane-port-pack/classes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace tpp = torvane_port_pack;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto info = tpp::read_class(bytes);
    if (!info) return 0;
    // Every method name kept is one a class declares, never an initialiser.
    for (const auto& method : info->methods)
        if (method.starts_with('<')) __builtin_trap();
    tpp::ClassMap classes;
    classes.emplace(info->name, *info);
    // A class of its own superclass ends the walk too.
    auto looped = *info;
    looped.name = info->super_name;
    looped.super_name = info->name;
    classes.emplace(looped.name, looped);
    const auto code = tpp::summarize_code(classes);
    if (code.classes != classes.size()) __builtin_trap();
    return 0;
}
