/*
 * Hands the job channel's messages to the shared envelope code, keeping envelope.hpp out of the
 * header.
 */
#include "shell_messages/job_message.hpp"

#include "envelope.hpp"

namespace shell_messages {

std::string_view kind_name(const JobMessage& message) { return envelope::kind_name(message); }
std::string encode(const JobMessage& message) { return envelope::encode(message); }
// The variant is named explicitly because the text argument cannot deduce it.
base::Result<JobMessage> decode(std::string_view text) { return envelope::decode<JobMessage>(text); }

}  // namespace shell_messages
