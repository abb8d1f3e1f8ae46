/*
 * Converts between bytes and padded Base64 text. Encoding is done here and needs no library, while
 * decoding goes through libsodium and so can also fail because that cannot be opened.
 */
#include "platform/base64.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/sodium_library.hpp"

namespace platform {

std::string encode_base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < left ? static_cast<unsigned char>(bytes[at + i]) : 0U);
        // n bytes fill n + 1 digits and the rest is padding: the single byte 77 gives indexes 19
        // and 16, so `TQ==`.
        for (std::size_t i = 0; i < 4; ++i) out += i <= left ? digits[(group >> (18 - 6 * i)) & 63] : '=';
    }
    return out;
}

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
    // The buffer was sized generously; this cuts it to the bytes decoded.
    out.resize(length);
    return out;
}

}  // namespace platform
