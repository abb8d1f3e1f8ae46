// What the home page's lists learn through the job channel: each saved
// server's status ping, and the console log's sharing on the paste service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "shell_messages/job_message.hpp"
#include "worlds_page/worlds_page.hpp"

namespace launcher_view {

using StartJob = std::function<base::Result<void>(std::string_view name, const json::Value& request)>;

// An address's ping once asked: `done` when it answered or gave up.
struct ServerPing {
    bool done = false;
    bool answered = false;
    std::uint64_t online = 0;
    std::uint64_t max = 0;
    bool operator==(const ServerPing&) const = default;
};
using ServerPings = std::map<std::string, ServerPing>;

// The console's sharing: the upload question, an upload or delete under
// way, and the last outcome (a failure, or the shared log whose link shows).
// Every upload of the run is kept with the token that deletes it, in memory
// only, so a second upload or a Copy never loses the only way to delete one.
struct LogShare {
    bool asking = false;
    bool busy = false;
    std::optional<std::string> failed;
    std::optional<shell_messages::LogShared> shared;
    // Not deleted yet, oldest first.
    std::vector<shell_messages::LogShared> uploads;
};

// The lists a view keeps its own copy of. Each has a generation that
// whatever changes the list moves on through `list_changed`, the one place
// they move; a view notes the generations it read at (`ListsSeen` beside the
// shell's state) and reads its copy again once one moved on.
enum class Listing : std::uint8_t {
    // The instance's installed content: a switch, a removal, an install's
    // end, a change on disk, the registry naming the game's own projects.
    Mods,
    // The Packs tab's packs: one dropped on the window.
    Packs,
    // Who may play: the top bar read them again (a page switch) or one was chosen.
    Accounts,
};

// The most saved-server pings that run at once: each holds a job's thread
// for up to its time-out, so a long list waits its turn.
inline constexpr std::size_t pings_at_once = 8;

struct HomeLists {
    // The pings of the saved servers' list shown, by address; emptied when
    // the list is of another instance.
    ServerPings pings;
    // Ping jobs started and not answered yet, of any list.
    std::size_t pings_running = 0;
    // The instance folder the pings are for.
    std::optional<std::filesystem::path> pings_folder;
    LogShare share;
    // The Mods tab's rows are to be read again.
    bool mods_stale = false;
    // The rows shown no longer match the folder (a switch, a removal, an
    // install's end, a change on disk, a game's end): until they are read
    // again the tab says it reads them.
    bool mods_invalid = false;
    // The generations of the Mods and Packs lists (see `Listing`).
    std::uint64_t mods_changes = 0;
    std::uint64_t packs_changes = 0;
    // Switches under way, by project: each row's switch is inert until its answer.
    std::vector<std::string> mods_switching;
    // The Mods tab's reads, numbered: a re-read job runs, and the answer of
    // the last read started, which the tab takes (an older one is dropped).
    std::uint64_t mods_generation = 0;
    bool mods_reading = false;
    std::optional<shell_messages::ModsListed> mods_listed;
    // The Worlds tab's worlds of the instance shown: their listing, the one
    // back-up, copy or move to the trash that runs, the deletion waiting for
    // its second click and the last job's outcome.
    worlds_page::WorldsPage worlds;
    // The Worlds tab's listings, numbered as the Mods tab's reads: the
    // answer of the last one started, which the tab hands to the page.
    std::uint64_t worlds_generation = 0;
    bool worlds_listing = false;
    std::optional<shell_messages::WorldsListed> worlds_listed;
    // The tabs' counts, numbered as the listings: the answer of the last count
    // started, which the tabs take (an older one is dropped).
    std::uint64_t tabs_generation = 0;
    std::optional<shell_messages::HomeTabsCounted> tabs_counted;
    // The folder menu's screenshot counts, numbered as the listings: the
    // answer of the last count started, which the menu takes.
    std::uint64_t shots_generation = 0;
    bool shots_counting = false;
    std::optional<shell_messages::ScreenshotsCounted> shots_counted;
    // The Home grid's screenshots and the viewer's pictures, listed by jobs
    // numbered as the listings: the answer of the last one started waits
    // here for its view, which shows the list it had until then.
    std::uint64_t grid_generation = 0;
    std::optional<shell_messages::HomeScreenshotsListed> grid_listed;
    std::uint64_t viewer_generation = 0;
    bool viewer_listing = false;
    std::optional<shell_messages::ViewerScreenshotsListed> viewer_listed;
    // The viewer's move to the trash, one at a time: set while its job runs;
    // its answer waits here for the viewer.
    bool viewer_trashing = false;
    std::optional<shell_messages::ViewerScreenshotTrashed> viewer_trashed;
    // The Multiplayer tab's readings, numbered as the listings: the answer of
    // the last one started, which the tab takes (an older one is dropped).
    std::uint64_t servers_generation = 0;
    std::optional<shell_messages::SavedServersRead> servers_read;
    // The instance whose saved servers the tab's rows are, once a reading answered.
    std::optional<std::string> servers_shown_for;
    // Home's add or removal of a saved server, one at a time: set while its
    // job runs; its answer waits here for the tab, which reads the list again.
    bool server_edit_running = false;
    std::optional<shell_messages::SavedServerAdded> server_added;
    std::optional<shell_messages::SavedServerRemoved> server_removed;
    // The Modrinth projects whose icons the Mods tab asked for: each once while the window lives.
    std::set<std::string> icons_asked;
    // The key of the list row under the pointer ("world-{folder}"), one for
    // all the lists: rows made anew as a list is read again take their hover
    // from it, not from a pointer event that reached them before their place.
    std::optional<std::string> hovered_row;
    // The key of the list row a click selected, one for all the lists.
    std::optional<std::string> selected_row;
};

// The pointer entered or left the row of `key`. A leave forgets the key only
// while it is still this row's: the next row's enter may come first. True
// when the hovered row changed.
bool row_hovered(HomeLists& lists, std::string_view key, bool entered);

// A click on the row of `key`: it becomes the selected row, or, when it was,
// nothing is selected.
void row_clicked(HomeLists& lists, std::string_view key);

// Marks each address running and starts its ping job, while fewer than
// `pings_at_once` run; the others stay unasked for a later call. One that
// could not start counts as not answering.
void ping_servers(HomeLists& lists, const StartJob& start, const std::vector<std::string>& addresses);
// The Mods tab's rows that want their project's icon (installed from
// Modrinth, no picture cached yet): the ones not asked for before go to one
// "content-project-icons" job, and count as asked whatever it gives.
void ask_mod_icons(HomeLists& lists, const StartJob& start, const std::vector<shell_messages::ModRow>& rows);
// An answer is kept under its address, also after the list that asked it was
// left (the list shown then takes it when it holds that address). Either
// frees its place for the next ping.
void server_pinged(HomeLists& lists, shell_messages::ServerPinged answer);

// "Upload": the console's lines, every one with a line feed after it, or
// when there are none the job reads logs/latest.log of `game_folder`.
void share_game_log(LogShare& share, const StartJob& start, const std::deque<std::string>& lines,
                    const std::filesystem::path& game_folder);
// "Delete it": every upload of the run deleted, newest first, one job at a
// time; nothing unless one is kept.
void unshare_game_log(LogShare& share, const StartJob& start);
// The answers: a log with nothing to send keeps the question open above its
// failure. A deletion that went through starts the next one; one that failed
// stops there and keeps what is left for another Delete it.
void log_shared(LogShare& share, shell_messages::LogShared answer);
void log_unshared(LogShare& share, shell_messages::LogUnshared answer, const StartJob& start);
// The console's Copy: the last outcome is put away, a link with the uploads
// its Delete it would delete; the question and a job under way stay.
void forget_log_share(LogShare& share);

// A switch of the Mods tab or the Mods page: one at a time per project, to
// the opposite of the state the job finds it in. A job that could not start
// is the error; a switch already under way for the project starts nothing.
[[nodiscard]] base::Result<void> switch_content(HomeLists& lists, const StartJob& start, const std::string& instance,
                                                const std::string& project);
// The sentence of a switch that worked: the state words stay in English.
std::string switched_sentence(std::string_view title, bool on);
// A switch answered, wherever it was asked: the rows are read again, and its
// sentence (or why it failed) is handed back, with whether it failed, to be
// the mod pages' notice. Always one.
std::optional<std::pair<std::string, bool>> content_switched(HomeLists& lists, shell_messages::ContentSwitched answer);
// A home list's generation moves on (Mods or Packs; the shell's own
// `list_changed` takes every list and hands these here).
void list_changed(HomeLists& lists, Listing listing);
// The Mods tab's rows of `instance` read again by the "instance-mods" job,
// one job at a time; false when none was started (one runs, or it could not start).
bool reread_mods(HomeLists& lists, const StartJob& start, const std::string& instance);
// The first rows of `instance` read by that job, whether or not an older read
// runs (its answer is then dropped); false when it could not start.
bool read_mods_anew(HomeLists& lists, const StartJob& start, const std::string& instance);
void mods_listed(HomeLists& lists, shell_messages::ModsListed answer);

// The Worlds tab's rows of `instance` listed by the "home-worlds" job, also
// while an older listing runs (its answer is then dropped); false when it
// could not start.
bool list_worlds(HomeLists& lists, const StartJob& start, const std::string& instance);
void worlds_listed(HomeLists& lists, shell_messages::WorldsListed answer);

// The tabs of `instance` counted by the "home-tab-counts" job (its mods when
// `mods`), also while an older count runs (its answer is then dropped);
// false when it could not start.
bool count_home_tabs(HomeLists& lists, const StartJob& start, const std::string& instance, bool mods);
void home_tabs_counted(HomeLists& lists, shell_messages::HomeTabsCounted answer);
// Starts the count of the instance's screenshots for the folder menu; false
// when the job could not start. The answer of the last count started waits
// in `shots_counted`.
bool count_screenshots(HomeLists& lists, const StartJob& start, const std::string& instance);
void screenshots_counted(HomeLists& lists, shell_messages::ScreenshotsCounted answer);

// The Home grid's screenshots of `instance` listed by the
// "home-screenshot-list" job, also while an older listing runs (its answer is
// then dropped); false when it could not start.
bool list_home_screenshots(HomeLists& lists, const StartJob& start, const std::string& instance);
void home_screenshots_listed(HomeLists& lists, shell_messages::HomeScreenshotsListed answer);
// The viewer's pictures of `instance` (none: the game's own data folder)
// listed by the "viewer-screenshot-list" job, the same way.
bool list_viewer_screenshots(HomeLists& lists, const StartJob& start, const std::optional<std::string>& instance);
void viewer_screenshots_listed(HomeLists& lists, shell_messages::ViewerScreenshotsListed answer);
// The viewer's picture at `path` moved to the trash by the
// "viewer-screenshot-trash" job; false while another runs or when it could not start.
bool trash_viewer_screenshot(HomeLists& lists, const StartJob& start, const std::optional<std::string>& instance,
                             std::string path);
void viewer_screenshot_trashed(HomeLists& lists, shell_messages::ViewerScreenshotTrashed answer);

// The saved servers of `instance` read by the "home-servers" job, also while
// an older reading runs (its answer is then dropped); false when it could not start.
bool read_saved_servers(HomeLists& lists, const StartJob& start, const std::string& instance);
void saved_servers_read(HomeLists& lists, shell_messages::SavedServersRead answer);

// A saved server added to `instance`'s list, or the armed row removed from
// the list in `folder`, in the background; false while another edit runs or
// when it could not start.
bool add_saved_server(HomeLists& lists, const StartJob& start, std::string instance, std::string name,
                      std::string address);
bool remove_saved_server(HomeLists& lists, const StartJob& start, const std::filesystem::path& folder,
                         std::size_t index, std::string name, std::string address);
void saved_server_added(HomeLists& lists, shell_messages::SavedServerAdded answer);
void saved_server_removed(HomeLists& lists, shell_messages::SavedServerRemoved answer);

// A back-up, copy or move to the trash of `world` of `instance` (named to the
// program by its id); ignored while another runs.
void run_world_action(HomeLists& lists, const StartJob& start, const std::string& instance,
                      const worlds::WorldRow& world, worlds_page::WorldAction action);
void world_action_done(HomeLists& lists, shell_messages::WorldActionDone answer);

}  // namespace launcher_view
