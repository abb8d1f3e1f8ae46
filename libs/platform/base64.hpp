// The one Base64 decoder: standard alphabet, "=" padding to a multiple of
// four, nothing else in the text and the last character's leftover bits zero,
// so one text decodes to one byte string and back (libsodium's decoder,
// opened on first use).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// None for a text that is not canonical Base64, or when libsodium cannot be opened.
std::optional<std::string> decode_base64(std::string_view text);
// The bytes as Base64 of the same form, which decode_base64 takes back.
std::string encode_base64(std::string_view bytes);

}  // namespace platform
