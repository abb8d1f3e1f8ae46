// `share-log` and `unshare-log`: an instance's log on the paste service, scrubbed first.
#pragma once

#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_share_log(const CliCommand::ShareLog& command, const Invocation& call);
base::Result<void> run_unshare_log(const CliCommand::UnshareLog& command, const Invocation& call);

}  // namespace cli
