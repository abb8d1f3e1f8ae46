// Sharing the game's log for a bug report: the names that could identify the
// player are masked and the home folder written as "~" before the tail of
// the log goes to the public paste service; what was shared can be deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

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
// torvane-player.txt, USER, USERNAME and the home folder's name; at least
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

// `tokens` wherever they stand and the sign-in secrets found by their place
// or shape (see scrub_secrets) first, then the home folder as "~" (both slash
// styles), each name as "<player>" where it stands as a whole word, letter
// case ignored.
std::string scrub_game_log(std::string_view text, const std::optional<std::filesystem::path>& home,
                           const std::vector<std::string>& names, const std::vector<std::string>& tokens = {});
std::string mask_name(std::string_view text, std::string_view name);
// The values of --accessToken, --uuid and --xuid, the game's "token:..."
// session, bearer tokens and JWTs, each replaced by "<token>" ("<uuid>",
// "<xuid>" for the options' ids).
std::string scrub_secrets(std::string_view text);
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
