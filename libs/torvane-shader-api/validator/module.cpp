// The validator module: SPIRV-Tools behind the plain C entry of boundary.hpp.

#include <cstdlib>
#include <cstring>

#include <spirv-tools/libspirv.h>

#include "torvane-shader-api/validator/boundary.hpp"

namespace {

// The copy comes from malloc because torvane_spirv_release hands it to free. The size counts the
// closing zero, so "abc" takes four bytes. A failed malloc gives null, and the caller then sees
// `invalid` with no text.
char* copied(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int torvane_spirv_validate(const std::uint32_t* words,
                                                                             std::size_t count, char** problem) {
    using namespace torvane_shader_api::validator;
    *problem = nullptr;
    // No exception may cross the C boundary.
    try {
        spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_0);
        if (!context) return not_run;
        spv_diagnostic diagnostic = nullptr;
        const spv_result_t result = spvValidateBinary(context, words, count, &diagnostic);
        int outcome = valid;
        if (result != SPV_SUCCESS) {
            // The outcome is set before the text is made, so a module that was refused stays
            // `invalid` even when its message cannot be copied.
            outcome = invalid;
            *problem = copied(diagnostic && diagnostic->error ? diagnostic->error : "invalid SPIR-V");
        }
        // Destroying the diagnostic frees its error text, so this has to come after `copied`.
        // After a success without a message the pointer is still null, which the call accepts.
        spvDiagnosticDestroy(diagnostic);
        spvContextDestroy(context);
        return outcome;
    } catch (...) {
        return not_run;
    }
}

extern "C" __attribute__((visibility("default"))) void torvane_spirv_release(char* problem) { std::free(problem); }
