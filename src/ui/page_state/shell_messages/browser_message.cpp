/*
 * Binds the shared envelope templates to the BrowserMessage variant, so users of the header need
 * not include the envelope code.
 */
#include "shell_messages/browser_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const BrowserMessage& message) { return envelope::kind_name(message); }
std::string encode(const BrowserMessage& message) { return envelope::encode(message); }
base::Result<BrowserMessage> decode_browser(std::string_view text) {
    return envelope::decode<BrowserMessage>(text);
}

}  // namespace shell_messages
