// Sharing the game's log for a bug report: what could identify the player or
// sign in as them is scrubbed before the tail of the log goes to the public
// paste service; what was shared can be deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-telemetry/scrub.hpp"

namespace run_context {
class Folders;
}

namespace game_log {

struct SharedLog {
    std::string url;
    std::string id;
    std::string token;  // deletes the upload: never logged
    bool operator==(const SharedLog&) const = default;
};

// TORVANE_LAUNCHER_PASTE_URL when set and not empty (as it stands), else the built-in address.
std::string paste_base_url();
// The service's name in messages.
std::string_view paste_service_name();

// Saved account names and ids, offline names, the player names of `folders`'
// torvane-player.txt and the home folder's name (the user's own name is the
// scrubber's already); at least
// three characters each, sorted, without duplicates.
std::vector<std::string> log_private_names(const run_context::Folders& folders,
                                           const std::vector<std::filesystem::path>& player_folders);
// The same from names already collected.
std::vector<std::string> private_names_from(std::vector<std::string> names);
// The player name a torvane-player.txt gives.
std::optional<std::string> player_name_in(std::string_view text);

// The secrets this run holds that a log could carry in any shape: the saved
// accounts' sign-in tokens from the secret store and TORVANE_GITHUB_TOKEN;
// at least eight bytes each, longest first.
std::vector<std::string> log_known_tokens(const run_context::Folders& folders);

// The addresses of the servers in the folders' multiplayer lists.
std::vector<std::string> log_server_addresses(const std::vector<std::filesystem::path>& player_folders);

// The one scrubber of every text that leaves the machine or reaches an agent
// (a bug report, a shared log, a game's crash, a log or console an agent
// reads): the secrets found by shape and the tokens this run holds; the home
// folder by its path and by its real path when a link leads to it; the
// private names of the game folder, of every instance's and of
// `player_folders`; their servers; the game folder's world names.
telemetry::Scrubber outgoing_scrubber(const run_context::Folders& folders,
                                      const std::vector<std::filesystem::path>& player_folders = {});

// `text` through that scrubber; a JSON object or array (a command's --json
// answer) keeps its form, its texts scrubbed.
std::string scrub_outgoing(const run_context::Folders& folders, std::string_view text);

// The text through the one scrubber of every text that leaves (the
// telemetry's): `tokens` and the secrets found by their place or shape
// first, then the home folder as "~", each name as "<private>" (also as a
// whole word in any letter case), the servers, e-mail and IP addresses,
// UUIDs and the system user's name.
std::string scrub_game_log(std::string_view text, const std::optional<std::filesystem::path>& home,
                           const std::vector<std::string>& names, const std::vector<std::string>& tokens = {},
                           const std::vector<std::string>& servers = {});
// The last 25,000 lines, and at most 10 MiB of whole lines.
std::string_view log_tail_for_upload(std::string_view text);

// Every word of the query in the line, letter case ignored.
bool log_line_matches(std::string_view line, std::string_view query);

// The scrubbed text's tail to the paste service.
base::Result<SharedLog> upload_game_log(std::string_view text);
// Only `id` and `token` are used.
base::Result<void> delete_shared_log(const SharedLog& shared);

// ---- the `share-log` and `unshare-log` commands' services ----

struct ShareLogRequest {
    std::optional<std::string> instance;  // none: the selected one
};
// The instance's latest.log, scrubbed, shared.
base::Result<SharedLog> share_instance_log(const run_context::Folders& folders, const ShareLogRequest& request);
// The upload that "{id}:{token}" (as sharing printed it) names, deleted; its id and token.
base::Result<SharedLog> unshare_log(std::string_view shared);

}  // namespace game_log
