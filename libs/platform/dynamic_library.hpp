// Shared libraries opened while the program runs, so that a dependency with a
// deep tree (the HTTP client, later the window's toolkit) costs nothing until
// the first feature that needs it.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"

namespace platform {

// An opened library. It stays mapped for the rest of the process: libraries
// such as libcurl keep global state and exit handlers that must outlive every
// caller, so there is deliberately no close.
class DynamicLibrary {
public:
    // Opens `name` ("libcurl.so.4") through the system's search rules, with
    // every symbol bound now. Fails with the loader's own reason.
    static base::Result<DynamicLibrary> open(std::string_view name);

    const std::string& name() const { return name_; }
    // The address of the exported symbol, or a failure naming it and the library.
    base::Result<void*> symbol(std::string_view symbol_name) const;

    // `symbol` as a function pointer type `F`.
    template <class F>
    base::Result<F> function(std::string_view symbol_name) const {
        auto found = symbol(symbol_name);
        if (!found) return base::unexpected<base::Error>(std::move(found).error());
        return reinterpret_cast<F>(*found);
    }

    // `function` into `slot`, for filling a table of a library's functions.
    template <class F>
    base::Result<void> resolve(std::string_view symbol_name, F& slot) const {
        auto found = function<F>(symbol_name);
        if (!found) return base::unexpected<base::Error>(std::move(found).error());
        slot = *found;
        return {};
    }

private:
    DynamicLibrary(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}
    std::string name_;
    void* handle_ = nullptr;
};

// For functions that stand in for a library's own and have no error path: the
// symbol of `library`, which is opened once for the whole process. A library or
// symbol that can't be found is a broken installation and throws
// std::runtime_error with the loader's reason.
void* required_symbol(const char* library, const char* symbol_name);

template <class F>
F required_function(const char* library, const char* symbol_name) {
    return reinterpret_cast<F>(required_symbol(library, symbol_name));
}

}  // namespace platform
