#include "platform/dynamic_library.hpp"

#include <dlfcn.h>

#include <fmt/format.h>

namespace platform {
namespace {

// The loader's last reason, taken once (dlerror clears it).
std::string loader_reason() {
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

}  // namespace

Result<DynamicLibrary> DynamicLibrary::open(std::string_view name) {
    const std::string file(name);
    // RTLD_LOCAL: the library's symbols serve only what asks for them by name.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(loader_reason());
    return DynamicLibrary(file, handle);
}

Result<void*> DynamicLibrary::symbol(std::string_view symbol_name) const {
    const std::string wanted(symbol_name);
    dlerror();
    void* address = dlsym(handle_, wanted.c_str());
    if (!address) return fail(fmt::format("{} has no symbol {}", name_, wanted));
    return address;
}

}  // namespace platform
