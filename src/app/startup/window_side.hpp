// The side list's calls: what it shows besides the instances, and its links
// opened in the desktop's browser.
#pragma once

#include "base/error.hpp"
#include "community_links/community_links.hpp"
#include "run_context/folders.hpp"
#include "shell_messages/startup_calls.hpp"

namespace startup {

// The community links `shown` (the built-in ones until the links job has
// fetched the published ones: a call never waits on the network). The hosted
// servers are read by the "server-list" job: the window's thread reads no file.
shell_messages::SideListReply side_list_state(const community_links::Links& shown);

// One of the links `side_list_state` gives, opened as it is.
base::Result<void> open_side_link(const shell_messages::OpenLink& request, const community_links::Links& shown);

// The stats page the live count opens, and whether the player has answered
// the data-collection question.
shell_messages::HomeFactsReply home_facts(const run_context::Folders& folders, const community_links::Links& shown);
// The stats page of the web site shown, opened in the desktop's browser.
base::Result<void> open_stats_page(const community_links::Links& shown);

}  // namespace startup
