/*
 * Starts jobs for server pings and for sharing or withdrawing a game log, then folds their answers
 * into HomeLists and LogShare. A request function hands JSON to the StartJob callback, and the
 * matching answer function later completes the entry. For logs, busy is set only once a job has
 * started and cleared by either answer, so a second log job is refused meanwhile.
 */
#include "launcher_view/home_lists.hpp"

#include "i18n/i18n.hpp"

namespace launcher_view {

void ping_servers(HomeLists& lists, const StartJob& start, const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        // An address that already has an entry is skipped, so a repeated address starts one job.
        if (lists.pings.contains(address)) continue;
        auto& ping = lists.pings[address];
        json::Object request;
        request.emplace_back("address", address);
        // Without a started job no answer will come, so the entry is closed here instead of
        // staying pending.
        if (!start || !start("server-ping", json::Value(std::move(request)))) ping.done = true;
    }
}

void server_pinged(HomeLists& lists, shell_messages::ServerPinged answer) {
    const auto ping = lists.pings.find(answer.address);
    // An answer for an address with no entry is dropped rather than added.
    if (ping == lists.pings.end()) return;
    ping->second = {true, answer.answered, answer.online, answer.max};
}

void share_game_log(LogShare& share, const StartJob& start, const std::deque<std::string>& lines,
                    const std::filesystem::path& game_folder) {
    if (share.busy) return;
    json::Object request;
    // With no lines the request carries only the folder.
    if (!lines.empty()) {
        std::string text;
        for (const auto& line : lines) {
            text += line;
            text += '\n';
        }
        request.emplace_back("text", std::move(text));
    }
    request.emplace_back("folder", game_folder.string());
    if (!start) return;
    if (auto started = start("share-log", json::Value(std::move(request))); !started) {
        share.failed = started.error().message();
        return;
    }
    share.asking = false;
    share.busy = true;
}

void unshare_game_log(LogShare& share, const StartJob& start) {
    if (share.busy || !share.shared || !start) return;
    json::Object request;
    request.emplace_back("id", share.shared->id);
    request.emplace_back("token", share.shared->token);
    if (auto started = start("unshare-log", json::Value(std::move(request))); !started) {
        share.shared.reset();
        share.failed = started.error().message();
        return;
    }
    share.busy = true;
}

void log_shared(LogShare& share, shell_messages::LogShared answer) {
    share.busy = false;
    if (answer.no_log) {
        // Puts the share back into its asking state, which share_game_log had ended when the job
        // started.
        share.asking = true;
        share.failed = std::string(i18n::translate("There is no log to share yet."));
        return;
    }
    if (answer.error) {
        share.shared.reset();
        share.failed = std::move(answer.error);
        return;
    }
    share.failed.reset();
    share.shared = std::move(answer);
}

void log_unshared(LogShare& share, shell_messages::LogUnshared answer) {
    share.busy = false;
    share.shared.reset();
    share.failed = std::move(answer.error);
}

}  // namespace launcher_view
