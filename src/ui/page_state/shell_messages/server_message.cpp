/*
 * Writes and reads the servers channel's messages by handing them to the envelope functions.
 */
#include "shell_messages/server_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const ServerMsg& message) { return envelope::kind_name(message); }
std::string encode(const ServerMsg& message) { return envelope::encode(message); }
base::Result<ServerMsg> decode_servers(std::string_view text) {
    auto read = envelope::decode<ServerMsg::variant>(text);
    if (!read) return base::fail(read.error());
    // The envelope yields the plain base variant, so the alternative it holds is moved into the
    // derived ServerMsg.
    return std::visit([](auto& one) { return ServerMsg(std::move(one)); }, *read);
}

}  // namespace shell_messages
