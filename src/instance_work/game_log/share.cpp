/*
 * Shares an instance's latest.log and takes a share back. Sharing finds the instance, reads its
 * log, masks it and only then uploads it; a failure at any step ends the run with that step's
 * error.
 */
#include <cerrno>
#include <cstdint>

#include "game_builds/game_logs.hpp"
#include "game_log/game_log.hpp"
#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

namespace game_log {

base::Result<SharedLog> share_instance_log(const run_context::Folders& folders, const ShareLogRequest& request) {
    const instances::Roots roots{folders.game_home(), folders.launcher_home()};
    instances::ListedInstance instance;
    if (request.instance) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *request.instance));
    } else {
        instance = instances::selected_instance(roots);
    }
    const auto path = instance.folder / "logs" / "latest.log";
    // The read is given the largest possible limit because the upload keeps the log's end, which a
    // shorter read could lose.
    const auto log = platform::read_text(path, UINT64_MAX);
    if (!log) return base::unexpected(log.error());
    return upload_game_log(outgoing_scrubber(folders, {instance.folder}).scrub(*log));
}

base::Result<SharedLog> unshare_log(std::string_view shared) {
    const auto colon = shared.find(':');
    if (colon == std::string_view::npos) return base::fail("Give the \"<id>:<token>\" share-log printed.");
    // Splits at the first colon: "a:b:c" is id "a" and token "b:c".
    SharedLog log{"", std::string(shared.substr(0, colon)), std::string(shared.substr(colon + 1))};
    TORVANE_TRY(delete_shared_log(log));
    return log;
}

}  // namespace game_log
