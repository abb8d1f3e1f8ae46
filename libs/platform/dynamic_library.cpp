/*
 * Opens shared libraries with dlopen and looks up their symbols by name. DynamicLibrary hands
 * failures back as results, while required_symbol throws them and keeps a process-wide table of
 * the libraries it has opened.
 */
#include "platform/dynamic_library.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

namespace platform {
namespace {

// The loader's last reason, taken once (dlerror clears it).
std::string loader_reason() {
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

}  // namespace

base::Result<DynamicLibrary> DynamicLibrary::open(std::string_view name) {
    // dlopen needs a NUL-terminated name, which a string_view does not promise.
    const std::string file(name);
    // RTLD_LOCAL: the library's symbols serve only what asks for them by name.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return base::fail(loader_reason());
    return DynamicLibrary(file, handle);
}

base::Result<void*> DynamicLibrary::symbol(std::string_view symbol_name) const {
    const std::string wanted(symbol_name);
    dlerror();
    void* address = dlsym(handle_, wanted.c_str());
    if (!address) return base::fail(fmt::format("{} has no symbol {}", name_, wanted));
    return address;
}

void* required_symbol(const char* library, const char* symbol_name) {
    static std::mutex mutex;
    static std::map<std::string, DynamicLibrary, std::less<>> opened;
    // Held through both the opening and the lookup, so two threads asking first for the same
    // library do not both open it.
    std::lock_guard lock(mutex);
    auto at = opened.find(std::string_view(library));
    if (at == opened.end()) {
        auto lib = DynamicLibrary::open(library);
        // Thrown before anything is stored, so a failed open is tried again on the next call.
        if (!lib) throw std::runtime_error(lib.error().message());
        at = opened.emplace(library, std::move(*lib)).first;
    }
    auto found = at->second.symbol(symbol_name);
    if (!found) throw std::runtime_error(found.error().message());
    return *found;
}

}  // namespace platform
