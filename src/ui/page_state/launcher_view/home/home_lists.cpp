/*
 * Starts the home page's background jobs through a `StartJob` and files their answers in
 * `HomeLists` and `LogShare`. A starter changes the running state only after its job has started,
 * and the matching answer function clears it again. Listings and counts send the next generation
 * with the request, and the answer is kept only if it still bears the latest number. Edits,
 * sharing and switches carry no number: a busy flag, or a list of the projects under way, keeps a
 * second one from starting. Views read the stored answers from these structs.
 */
#include "launcher_view/home/home_lists.hpp"

#include <algorithm>

#include "i18n/i18n.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/home_requests.hpp"

namespace launcher_view {

namespace sm = shell_messages;

void ping_servers(HomeLists& lists, const StartJob& start, const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        // Checked before each address because every started ping raises the count. With six
        // running and five new addresses, two start and the other three get no entry in `pings`,
        // which is what lets a later call ask them.
        if (lists.pings_running >= pings_at_once) return;
        // An entry means asked, whether or not it was answered, so an address listed twice or
        // pinged earlier is not sent again while its entry stands.
        if (lists.pings.contains(address)) continue;
        auto& ping = lists.pings[address];
        // A ping that did not start takes no place in the count, as no answer will come to give it
        // back. Marking it done keeps it from looking like one still under way.
        if (!start || !sm::start_job(start, sm::ServerPing{address})) ping.done = true;
        else ++lists.pings_running;
    }
}

void ask_mod_icons(HomeLists& lists, const StartJob& start, const std::vector<shell_messages::ModRow>& rows) {
    shell_messages::ContentProjectIcons request;
    // `insert` reports true only for a project new to the set, so two rows of one project put it
    // in the request once. `icon_wanted` is tested first, so a row that wants no icon is not
    // recorded as asked.
    for (const auto& row : rows)
        if (row.icon_wanted && lists.icons_asked.insert(row.project).second) request.projects.push_back(row.project);
    if (request.projects.empty() || !start) return;
    (void)shell_messages::start_job(start, request);
}

void server_pinged(HomeLists& lists, shell_messages::ServerPinged answer) {
    // The count is unsigned: taking one from zero would wrap to a huge number and stop
    // `ping_servers` from starting anything more.
    if (lists.pings_running > 0) --lists.pings_running;
    // The subscript makes the entry again if the map was emptied while the ping ran; otherwise the
    // whole waiting entry is replaced, with `done` set.
    lists.pings[std::move(answer.address)] = {true, answer.answered, answer.online, answer.max};
}

void share_game_log(LogShare& share, const StartJob& start, const std::deque<std::string>& lines,
                    const std::filesystem::path& game_folder) {
    if (share.busy) return;
    // The text starts as none, and only a console with lines fills it in. An empty console
    // therefore sends no text at all rather than an empty one, which is how the job knows to read
    // the folder's log.
    sm::ShareLog request{std::nullopt, game_folder.string()};
    if (!lines.empty()) {
        std::string text;
        for (const auto& line : lines) {
            // Lines "a" and "b" become "a\nb\n": the last line gets its line feed too.
            text += line;
            text += '\n';
        }
        request.text = std::move(text);
    }
    if (!start) return;
    // On a failed start only `failed` changes. `asking` keeps its value, so an open question stays
    // open with the reason and the upload can be tried again.
    if (auto started = sm::start_job(start, request); !started) {
        share.failed = started.error().message();
        return;
    }
    share.asking = false;
    share.busy = true;
}

void unshare_game_log(LogShare& share, const StartJob& start) {
    if (share.busy || share.uploads.empty() || !start) return;
    // The entry stays in `uploads` until the deletion is confirmed, so a failure loses neither its
    // id nor its token. While `busy` is set no upload can start, so the last entry stays the one
    // this job deletes.
    if (auto started = sm::start_job(start, sm::UnshareLog{share.uploads.back().id, share.uploads.back().token});
        !started) {
        share.failed = started.error().message();
        return;
    }
    share.busy = true;
}

void log_shared(LogShare& share, shell_messages::LogShared answer) {
    share.busy = false;
    // Tested before `error` because this outcome reopens the question, which the start of the
    // upload had closed.
    if (answer.no_log) {
        share.asking = true;
        share.failed = std::string(i18n::translate("There is no log to share yet."));
        return;
    }
    if (answer.error) {
        // The link shown goes, but `uploads` is untouched, so logs uploaded before this failure
        // can still be deleted.
        share.shared.reset();
        share.failed = std::move(answer.error);
        return;
    }
    share.failed.reset();
    // Copied here before the move on the next line; the other way round the list would receive an
    // emptied answer.
    share.uploads.push_back(answer);
    share.shared = std::move(answer);
}

void log_unshared(LogShare& share, shell_messages::LogUnshared answer, const StartJob& start) {
    // Must come before the call at the end, since `unshare_game_log` returns at once while `busy`
    // is set.
    share.busy = false;
    if (answer.error) {
        share.failed = std::move(answer.error);
        return;
    }
    // `forget_log_share` may have emptied the list while the deletion ran, and `pop_back` on an
    // empty vector is undefined.
    if (!share.uploads.empty()) share.uploads.pop_back();
    if (share.uploads.empty()) {
        share.shared.reset();
        share.failed.reset();
        return;
    }
    // The next older upload becomes the one shown while its own deletion runs. With uploads A, B
    // and C, C goes first, its answer shows B and starts B's deletion, and B's answer does the
    // same for A. If that next start fails, the link shown still matches a kept upload.
    share.shared = share.uploads.back();
    unshare_game_log(share, start);
}

void forget_log_share(LogShare& share) {
    share.failed.reset();
    share.shared.reset();
    share.uploads.clear();
}

base::Result<void> switch_content(HomeLists& lists, const StartJob& start, const std::string& instance,
                                  const std::string& project) {
    // Both cases return success without starting a job, so a caller learns of an error only when a
    // start was tried and failed.
    if (!start || std::ranges::find(lists.mods_switching, project) != lists.mods_switching.end()) return {};
    if (auto started = sm::start_job(start, sm::SwitchContent{instance, project}); !started) return started;
    // Noted only after the start succeeded: a project listed without a job would never get the
    // answer that takes it off, and its switch would stay inert.
    lists.mods_switching.push_back(project);
    return {};
}

namespace {

// The rows shown no longer match the folder: every list of the mods reads them again.
void mods_changed(HomeLists& lists) {
    lists.mods_stale = true;
    lists.mods_invalid = true;
    list_changed(lists, Listing::Mods);
}

}  // namespace

void list_changed(HomeLists& lists, Listing listing) {
    switch (listing) {
        case Listing::Mods: ++lists.mods_changes; return;
        case Listing::Packs: ++lists.packs_changes; return;
        case Listing::Accounts: return;  // not a home list: the shell keeps its generation
    }
}

std::string switched_sentence(std::string_view title, bool on) {
    // The two state words stay in English, as the game's mod list says them.
    return i18n::translate_with("{title} is {state}. The game reads this when it starts.",
                                {{"title", title}, {"state", on ? "on" : "off"}});
}

std::optional<std::pair<std::string, bool>> content_switched(HomeLists& lists, shell_messages::ContentSwitched answer) {
    // Done for a failed switch too, so the row can be switched again. The rows are also read again
    // either way, before the error is looked at.
    std::erase(lists.mods_switching, answer.project);
    mods_changed(lists);
    if (answer.error) return std::pair(std::move(*answer.error), true);
    return std::pair(switched_sentence(answer.title, answer.on), false);
}

namespace {

// The next numbered read of `instance`'s mods, whatever read runs.
bool start_mods_read(HomeLists& lists, const StartJob& start, const std::string& instance) {
    // The request carries the number the counter will have once the job runs. At generation 4 it
    // sends 5; if the start fails the counter stays at 4, and the answer of read 4 is still
    // accepted.
    if (!start || !sm::start_job(start, sm::ReadInstanceMods{instance, lists.mods_generation + 1})) return false;
    ++lists.mods_generation;
    lists.mods_reading = true;
    return true;
}

}  // namespace

// Leaves `mods_listed` as it is, so an answer not taken yet survives, unlike in `read_mods_anew`.
bool reread_mods(HomeLists& lists, const StartJob& start, const std::string& instance) {
    return !lists.mods_reading && start_mods_read(lists, start, instance);
}

bool read_mods_anew(HomeLists& lists, const StartJob& start, const std::string& instance) {
    if (!start_mods_read(lists, start, instance)) return false;
    // Dropped only after the new read started, so an answer still waiting from an older read
    // cannot be taken for the new one's.
    lists.mods_listed.reset();
    return true;
}

void mods_listed(HomeLists& lists, shell_messages::ModsListed answer) {
    lists.mods_reading = false;
    if (answer.generation == lists.mods_generation) lists.mods_listed = std::move(answer);
}

bool list_worlds(HomeLists& lists, const StartJob& start, const std::string& instance) {
    if (!start || !sm::start_job(start, sm::ListWorlds{instance, lists.worlds_generation + 1})) return false;
    ++lists.worlds_generation;
    lists.worlds_listing = true;
    lists.worlds_listed.reset();
    return true;
}

void worlds_listed(HomeLists& lists, shell_messages::WorldsListed answer) {
    // Returns before touching `worlds_listing`: if listing 4 started while 3 ran, the answer of 3
    // leaves the flag set, and only the answer of 4 clears it.
    if (answer.generation != lists.worlds_generation) return;
    lists.worlds_listing = false;
    lists.worlds_listed = std::move(answer);
}

bool count_home_tabs(HomeLists& lists, const StartJob& start, const std::string& instance, bool mods) {
    if (!start || !sm::start_job(start, sm::CountHomeTabs{instance, mods, lists.tabs_generation + 1})) return false;
    ++lists.tabs_generation;
    lists.tabs_counted.reset();
    return true;
}

void home_tabs_counted(HomeLists& lists, shell_messages::HomeTabsCounted answer) {
    if (answer.generation == lists.tabs_generation) lists.tabs_counted = std::move(answer);
}

bool count_screenshots(HomeLists& lists, const StartJob& start, const std::string& instance) {
    if (!start || !sm::start_job(start, sm::CountScreenshots{instance, lists.shots_generation + 1})) return false;
    ++lists.shots_generation;
    lists.shots_counting = true;
    lists.shots_counted.reset();
    return true;
}

void screenshots_counted(HomeLists& lists, shell_messages::ScreenshotsCounted answer) {
    // As for the worlds, a late answer of an older count must not end the counting state of the
    // newer one.
    if (answer.generation != lists.shots_generation) return;
    lists.shots_counting = false;
    lists.shots_counted = std::move(answer);
}

bool list_home_screenshots(HomeLists& lists, const StartJob& start, const std::string& instance) {
    if (!start || !sm::start_job(start, sm::ListHomeScreenshots{instance, lists.grid_generation + 1})) return false;
    ++lists.grid_generation;
    lists.grid_listed.reset();
    return true;
}

void home_screenshots_listed(HomeLists& lists, shell_messages::HomeScreenshotsListed answer) {
    if (answer.generation == lists.grid_generation) lists.grid_listed = std::move(answer);
}

bool list_viewer_screenshots(HomeLists& lists, const StartJob& start, const std::optional<std::string>& instance) {
    if (!start || !sm::start_job(start, sm::ListViewerScreenshots{instance, lists.viewer_generation + 1})) return false;
    ++lists.viewer_generation;
    lists.viewer_listing = true;
    lists.viewer_listed.reset();
    return true;
}

void viewer_screenshots_listed(HomeLists& lists, shell_messages::ViewerScreenshotsListed answer) {
    if (answer.generation != lists.viewer_generation) return;
    lists.viewer_listing = false;
    lists.viewer_listed = std::move(answer);
}

bool trash_viewer_screenshot(HomeLists& lists, const StartJob& start, const std::optional<std::string>& instance,
                             std::string path) {
    // The flag is tested before the job is started, so a second request while one runs sends
    // nothing and leaves the first one's state alone.
    if (lists.viewer_trashing || !start || !sm::start_job(start, sm::TrashViewerScreenshot{instance, std::move(path)}))
        return false;
    lists.viewer_trashing = true;
    // Clears the previous outcome, so whatever appears here next belongs to this job.
    lists.viewer_trashed.reset();
    return true;
}

void viewer_screenshot_trashed(HomeLists& lists, shell_messages::ViewerScreenshotTrashed answer) {
    lists.viewer_trashing = false;
    lists.viewer_trashed = std::move(answer);
}

bool read_saved_servers(HomeLists& lists, const StartJob& start, const std::string& instance) {
    if (!start || !sm::start_job(start, sm::ReadSavedServers{instance, lists.servers_generation + 1})) return false;
    ++lists.servers_generation;
    lists.servers_read.reset();
    return true;
}

void saved_servers_read(HomeLists& lists, shell_messages::SavedServersRead answer) {
    if (answer.generation == lists.servers_generation) lists.servers_read = std::move(answer);
}

bool add_saved_server(HomeLists& lists, const StartJob& start, std::string instance, std::string name,
                      std::string address) {
    // Adding and removing share this one flag, so neither starts while the other is still changing
    // the list.
    if (lists.server_edit_running || !start ||
        !sm::start_job(start, sm::AddSavedServer{std::move(instance), std::move(name), std::move(address)}))
        return false;
    lists.server_edit_running = true;
    return true;
}

bool remove_saved_server(HomeLists& lists, const StartJob& start, const std::filesystem::path& folder,
                         std::size_t index, std::string name, std::string address) {
    // A removal names its row by `index`, a position that another edit of the same list could
    // shift; waiting for the running edit avoids that.
    if (lists.server_edit_running || !start ||
        !sm::start_job(start, sm::RemoveSavedServer{folder.string(), index, std::move(name), std::move(address)}))
        return false;
    lists.server_edit_running = true;
    return true;
}

void saved_server_added(HomeLists& lists, shell_messages::SavedServerAdded answer) {
    // Cleared whatever the answer says, so a failed edit does not block the next one.
    lists.server_edit_running = false;
    lists.server_added = std::move(answer);
}

void saved_server_removed(HomeLists& lists, shell_messages::SavedServerRemoved answer) {
    lists.server_edit_running = false;
    lists.server_removed = std::move(answer);
}

void run_world_action(HomeLists& lists, const StartJob& start, const std::string& instance,
                      const worlds::WorldRow& world, worlds_page::WorldAction action) {
    // `start` is tested first, so the page does not take on an action that no job could carry out.
    if (!start || !lists.worlds.run_world_action(world)) return;
    const sm::WorldAction job{instance, world.folder, static_cast<std::uint8_t>(action)};
    // The page has already taken the action on, and a job that never started sends no answer. It
    // is finished here as failed, with the start's message and no backup, through the same call
    // `world_action_done` uses.
    if (auto started = sm::start_job(start, job); !started)
        lists.worlds.finish_world_action({true, started.error().message(), std::nullopt});
}

void world_action_done(HomeLists& lists, shell_messages::WorldActionDone answer) {
    std::optional<std::filesystem::path> backup;
    // The path is made only when the answer names one, so no backup stays distinct from an empty
    // path.
    if (answer.backup) backup = std::filesystem::path(*answer.backup);
    lists.worlds.finish_world_action({answer.failed, std::move(answer.message), std::move(backup)});
}

bool row_hovered(HomeLists& lists, std::string_view key, bool entered) {
    if (entered) {
        // With no row hovered the comparison is false, so the first enter is stored. A repeated
        // enter of the same row reports no change.
        if (lists.hovered_row == key) return false;
        lists.hovered_row = std::string(key);
        return true;
    }
    // Going from "world-a" to "world-b", the enter of b may come first and store "world-b"; the
    // late leave of a then finds another key and changes nothing.
    if (lists.hovered_row != key) return false;
    lists.hovered_row.reset();
    return true;
}

void row_clicked(HomeLists& lists, std::string_view key) {
    // Clicking "world-a" twice selects and then clears it; clicking "world-b" after "world-a"
    // moves the selection in one step.
    if (lists.selected_row == key)
        lists.selected_row.reset();
    else
        lists.selected_row = std::string(key);
}

}  // namespace launcher_view
