/*
 * Passes the servers' messages to the shared envelope templates; decoding names the variant
 * itself, as text alone cannot select it.
 */
#include "shell_messages/server_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const ServerJobMessage& message) { return envelope::kind_name(message); }
std::string encode(const ServerJobMessage& message) { return envelope::encode(message); }
base::Result<ServerJobMessage> decode_servers(std::string_view text) {
    return envelope::decode<ServerJobMessage>(text);
}

}  // namespace shell_messages
