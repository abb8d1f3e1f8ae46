// Any text either decodes or gives one of the three refusals. Bytes of a
// version-2 invite with a right check value, written as symbols, are never
// refused as a typo or as no code, and a short code reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/digest.hpp"
#include "torvane-friends/invite.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = friends::parse_invite_code(text);
    if (friends::decode_invite_code(text).has_value() != parsed.has_value()) std::abort();
    if (parsed) {
        if (auto* code = std::get_if<friends::ShortInvite>(&*parsed)) {
            auto again = friends::parse_invite_code(code->code.first + "-" + code->code.second);
            if (!again || !(*again == *parsed)) std::abort();
        }
    } else if (friends::invite_error_message(parsed.error()).empty()) {
        std::abort();
    }

    if (size < 13) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes[0] = 2;
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto digest = platform::digest::of(platform::digest::Algorithm::sha256, body);
    bytes.push_back(digest[0]);
    bytes.push_back(digest[1]);
    const std::string symbols = friends::encode_invite_symbols(bytes);
    if (symbols.size() == 8) return 0;
    auto full = friends::parse_invite_code(symbols);
    if (!full && full.error() != friends::InviteError::other_version) std::abort();
    if (full && !std::holds_alternative<friends::FullInvite>(*full)) std::abort();
    return 0;
}
