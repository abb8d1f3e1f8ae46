// The top bar's account calls: who may play and who plays now, and a choice
// of player made by the account service the `account` command runs.
#pragma once

#include "base/error.hpp"
#include "shell_messages/startup_calls.hpp"
#include "run_context/folders.hpp"

namespace startup {

// Every saved account, every offline name, then the game's own name, and
// who plays now, from accounts.json as it is now.
shell_messages::AccountsReply account_choices(const run_context::Folders& folders);

// One of those choices plays from now on (accounts.json changed under its
// lock), or "no-account": the account that plays steps back to the
// remembered offline name; replies the choices as they are then.
base::Result<shell_messages::AccountsReply> choose_player(const run_context::Folders& folders,
                                                          const shell_messages::ChoosePlayer& request);
// An offline name's skin, arms or cape changed; then who may play.
base::Result<shell_messages::AccountsReply> change_offline_look(const run_context::Folders& folders,
                                                                const shell_messages::OfflineLook& request);
// The skin chooser's pictures of that offline name.
shell_messages::OfflinePreviewReply offline_preview(const run_context::Folders& folders,
                                                    const shell_messages::OfflinePreview& request);

}  // namespace startup
