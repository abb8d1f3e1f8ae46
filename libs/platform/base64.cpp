#include "platform/base64.hpp"

#include "platform/sodium_library.hpp"

namespace platform {

std::optional<std::string> decode_base64(std::string_view text) {
    auto sodium = sodium::api();
    if (!sodium) return std::nullopt;
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // No ignore set: a space or line break anywhere refuses the text.
    if ((*sodium)->base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                              nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace platform
