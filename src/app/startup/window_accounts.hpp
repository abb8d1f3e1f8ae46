// The top bar's account calls: who may play and who plays now, and a choice
// of player made by the account service the `account` command runs.
#pragma once

#include "base/error.hpp"
#include "json/value.hpp"
#include "run_context/folders.hpp"

namespace startup {

// {"choices": [{"kind": "microsoft" | "offline" | "game", "key", "name",
// "chosen"}], "playing": {"kind", "name"}}: every saved account, every offline
// name, then the game's own name, from accounts.json as it is now.
json::Value account_choices(const run_context::Folders& folders);

// {"kind", "key"} of one of those choices: that player plays from now on
// (accounts.json changed under its lock), or {"kind": "no-account"}: the account
// that plays steps back to the remembered offline name; replies the choices as they are then.
base::Result<json::Value> choose_player(const run_context::Folders& folders, const json::Value& request);
// An offline name's skin, arms or cape changed; then who may play.
base::Result<json::Value> change_offline_look(const run_context::Folders& folders, const json::Value& request);
// {"name"}: the skin chooser's pictures of that offline name as hexadecimal
// RGBA: "skin", the 16 by 32 front view, and "cape", its 10 by 16 front; each
// only while the name's look uses a file that reads as one.
json::Value offline_preview(const run_context::Folders& folders, const json::Value& request);

}  // namespace startup
