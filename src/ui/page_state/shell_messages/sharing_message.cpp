/*
 * Hands the sharing variant to the shared envelope code, so callers need only these three plain
 * functions.
 */
#include "shell_messages/sharing_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const SharingMessage& message) { return envelope::kind_name(message); }
std::string encode(const SharingMessage& message) { return envelope::encode(message); }
base::Result<SharingMessage> decode_sharing(std::string_view text) {
    // The type is spelled out because the text argument cannot tell the compiler which variant to
    // build.
    return envelope::decode<SharingMessage>(text);
}

}  // namespace shell_messages
