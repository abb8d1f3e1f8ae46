/*
 * Instantiates the envelope templates for `GithubMessage` here, so users of the header need not
 * include `envelope.hpp`.
 */
#include "shell_messages/github_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const GithubMessage& message) { return envelope::kind_name(message); }
std::string encode(const GithubMessage& message) { return envelope::encode(message); }
base::Result<GithubMessage> decode_github(std::string_view text) {
    return envelope::decode<GithubMessage>(text);
}

}  // namespace shell_messages
