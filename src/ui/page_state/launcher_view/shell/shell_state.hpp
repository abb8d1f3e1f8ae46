// The main window's shell state: which page shows and why, what the jobs
// reported, and the pump that applies their answers on the window's thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art.hpp"
#include "base/error.hpp"
#include "glass_toast/glass_toast.hpp"
#include "json/value.hpp"
#include "launcher_view/shared/animations.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/home/export_panel.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/servers/flat_server_create.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/home/game.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/home/preparation.hpp"
#include "launcher_view/mods/github.hpp"
#include "launcher_view/home/home_launch.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "launcher_view/shop/shop.hpp"
#include "launcher_view/wardrobe/wardrobe_window.hpp"
#include "launcher_view/shell/window_keys.hpp"
#include "settings/record.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/channel.hpp"
#include "shell_messages/github_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/server_message.hpp"
#include "shell_messages/sharing_message.hpp"
#include "shell_messages/startup_calls.hpp"

namespace launcher_view {

struct PlayAsEntry;

enum class Page : std::uint8_t { Home = 0, Versions = 1, Mods = 2, Servers = 3, Wardrobe = 4, Shop = 5, Settings = 6 };
enum class HomeTab : std::uint8_t { Overview = 0, Mods, Worlds, Multiplayer, Packs, Screenshots, Console };

// The top bar's order; Wardrobe and Shop only while cosmetics are offered.
inline constexpr std::array<Page, 7> nav_pages = {Page::Home,     Page::Mods, Page::Servers, Page::Wardrobe,
                                                  Page::Shop,     Page::Versions, Page::Settings};
std::vector<Page> shown_nav_pages(bool cosmetics);
std::string_view page_name(Page page);

// What the program says as the window opens (its `window-state` call).
struct WindowState {
    settings::Settings settings;
    std::vector<std::string> installed_versions;
    bool data_location_problem = false;
    std::optional<std::string> relocation_error;
    std::optional<std::string> relocation_backup;
    bool cosmetics = false;
    // The launcher may replace itself, and the failure an earlier update left.
    bool self_update = false;
    std::optional<std::string> launcher_update_failure;
    // Why this launcher cannot replace itself ("managed", "location"), and
    // the downloads folder as the player reads it.
    std::optional<std::string> update_block;
    std::optional<std::string> downloads_folder;
    // Whether the stored consent record answers the data-collection question,
    // and the always-on ping's explanation the question shows.
    bool consent_answered = false;
    std::string ping_explanation;
};
base::Result<WindowState> read_window_state(const shell_messages::WindowStateReply& reply);
base::Result<WindowState> read_window_state(const json::Value& reply);

// Why the launcher cannot replace itself: a package manager owns it, or its
// folder cannot take the new file (or is the temporary folder).
enum class UpdateBlock : std::uint8_t { None, Managed, Location };

// The launcher's own update as the side list's card shows it.
struct UpdateNotice {
    enum class State : std::uint8_t { Idle, Downloading, Ready, Failed, DownloadFailed };
    State state = State::Idle;
    std::string version;
    float fraction = 0;
    std::string error;
};

// The page a start name asks for, matched exactly; Wardrobe and Shop only with cosmetics.
std::optional<Page> start_page_named(std::string_view name, bool cosmetics);
HomeTab start_home_tab(std::optional<std::string_view> name);
// The start page: the named one, else Settings when the data location has a
// problem, else Home; a data-move notice always opens Settings.
Page start_page(std::optional<std::string_view> name, const WindowState& state);
// The selected build kept when installed, else the first installed, else none.
std::optional<std::string> settled_selection(const std::optional<std::string>& selected,
                                             const std::vector<std::string>& installed);

inline constexpr std::size_t console_line_cap = 2000;

// The saved account a Microsoft sign-in signs in again: its key, and its name
// as it was when that began (none when the caller did not know it).
struct SignInTarget {
    std::string key;
    std::optional<std::string> name = std::nullopt;
    bool operator==(const SignInTarget&) const = default;
};

struct Shell {
    Page page = Page::Home;
    std::uint64_t page_generation = 0;
    // Told at every page switch, the page shown again included: the window reads
    // the saved accounts and the game's player name again, checks the sign-ins
    // grown stale and asks for the faces still missing.
    std::function<void()> page_switched;
    // The generation of who may play (see `Listing`): a page keeping its own
    // copy (Settings) reads again once it moved on.
    std::uint64_t accounts_changes = 0;
    HomeTab home_tab = HomeTab::Overview;
    bool cosmetics = false;
    std::vector<std::string> installed_versions;
    std::optional<std::string> relocation_error;
    std::optional<std::string> relocation_backup;
    // location.json could not be used at start: the data folder part offers
    // "Retry" and "Use the default folder".
    bool data_location_problem = false;
    // The Wardrobe or Shop page (re)opens the wardrobe at its next draw.
    bool wardrobe_reload = false;
    bool version_picker_open = false;
    bool language_menu_open = false;
    bool play_as_menu_open = false;
    // A press outside an open menu closed it there; the toggle under that
    // very press must not reopen it.
    bool menu_dismissed = false;
    std::array<double, 2> menu_dismiss_point{};
    bool sort_menu_open = false;
    // What lies over the page, for the window's keys.
    Overlays overlays;

    // The game being started or played from this window.
    GameState game;
    // The preparation of a build's game data the window runs.
    PrepareState prepare;
    // The native build of the selected instance's mods.
    NativeBuildState native;
    // The saved servers' pings and the console log's sharing.
    HomeLists home_lists;
    // The playing account's wardrobe and the founder-set claim windows.
    WardrobeWindow wardrobe;
    // The Shop's choices and its one running checkout or look-up.
    ShopWindow shop;

    // Job answers.
    shell_messages::Receiver<shell_messages::JobMessage> job_receiver;
    std::deque<std::string> progress_lines;
    std::optional<std::string> progress_text;
    std::optional<Instant> play_requested_at;
    std::optional<Instant> release_list_requested_at;
    std::optional<Instant> install_started_at;
    enum class Releases : std::uint8_t { Loading, Loaded, Failed };
    Releases releases = Releases::Loading;
    std::vector<std::string> game_releases;
    std::optional<std::string> releases_error;
    bool releases_offline = false;  // the list is the copy saved when GitHub was last reached
    std::optional<std::string> installing_tag;
    float download_fraction = 0;
    float previous_fraction = 0;
    std::optional<std::pair<std::string, std::string>> version_error;
    std::set<std::string> removing_tags;
    // The Versions page: the releases whole, the one armed two-click removal,
    // the releases whose patch notes are open, the installed list last sent to
    // the size job and its answer, an import from the page and its failure.
    std::vector<shell_messages::ListedRelease> release_records;
    std::optional<std::string> armed_removal;
    std::set<std::string> expanded_notes;
    std::vector<std::string> sized_builds;
    std::vector<shell_messages::BuildFacts> build_sizes;
    bool importing_build = false;
    std::optional<std::string> versions_notice;
    std::optional<std::string> queued_release;
    // The queued release was asked for from the Versions list.
    bool queued_from_list = false;
    // The install asked for from the Versions list: once in, it is selected
    // only when no installed build is.
    std::optional<std::string> install_requested_tag;
    // The offered update being installed, and whether it is selected once in.
    std::optional<std::pair<std::string, bool>> select_after_install;
    std::optional<std::string> latest_release;
    std::optional<std::string> launcher_release;
    std::optional<std::string> release_check_error;
    // The release check has answered once, whatever it found.
    bool release_check_answered = false;
    std::optional<std::string> keychain_warning;
    bool account_ready = false;
    std::map<std::string, std::uint64_t> account_checks;
    // When the last round of account checks started.
    std::optional<Instant> account_check_stamp;
    // A device-code sign-in saved its account: every saved account is checked
    // again once the lists are read, however fresh the last round.
    bool account_checks_due = false;
    std::map<std::string, std::uint8_t> account_steps;
    std::map<std::string, std::string> account_states;
    // Each account's last check's own sentence, by account.
    std::map<std::string, std::string> account_details;
    std::uint64_t account_check_generation = 0;
    // A Microsoft sign-in under way: its number (answers of another are
    // dropped), its code once shown and whether the default browser opens
    // it privately; the last one's failure; the saved account it signs in
    // again with the name it had then (the card names it by that even once
    // it is signed out meanwhile), kept after a failure until a Cancel or a
    // success.
    bool signing_in = false;
    std::uint64_t sign_in_generation = 0;
    std::optional<std::pair<std::string, std::string>> sign_in_code;
    // The step the sign-in took once the player approved its code (an
    // `account::SignInPhase` code); the code is no longer shown then.
    std::optional<std::uint8_t> sign_in_step;
    bool sign_in_private_browser = false;
    std::optional<std::string> sign_in_error;
    std::optional<SignInTarget> sign_in_target;
    // How the last sign-in ended (its failure, or the account's name), kept
    // until another starts or a Cancel: the sign-in page and card show it.
    std::optional<std::string> sign_in_failure;
    std::optional<std::string> signed_in_as;
    // A Microsoft sign-in ended well during this run: Home offers Mojang's download.
    bool signed_in_this_run = false;
    // Whether the default browser opens private windows, once the program
    // worked it out; while its warm-up job runs the pump asks for it.
    std::optional<bool> private_browser;
    bool private_browser_warming = false;
    // Player heads by player id (512 hexadecimal digits), and for each player
    // asked for: the source its face was asked from, whether that answer is
    // still to come, when the last answer came (a page switch asks again once
    // it is a minute old, so a skin changed elsewhere shows) and when an
    // account whose skin could not be fetched is asked again.
    struct HeadAsked {
        std::optional<std::string> source;
        bool fetching = true;
        std::optional<Instant> retry_at;
        std::optional<Instant> fetched_at = std::nullopt;
    };
    std::map<std::string, std::string> player_heads;
    std::map<std::string, HeadAsked> heads_asked;
    // Each player's face enlarged for drawing, by (size, scale factor) as
    // their bits: made once and shared by every head drawn at that size, and
    // emptied when a new face arrives.
    using HeadImages = std::map<std::pair<std::uint32_t, std::uint32_t>, std::shared_ptr<const art::RenderImage>>;
    std::map<std::string, HeadImages> head_images;
    // The players the last heads refresh saw: the message pump runs the
    // refresh on them again once an account is due to be asked again.
    std::shared_ptr<const std::vector<PlayAsEntry>> head_players;
    // accounts.json changed behind the window's copy (a sign-in saved an account).
    bool accounts_stale = false;
    // The settings page's agent task that ended, until the page takes it.
    std::optional<shell_messages::AgentTaskDone> agent_task_done;
    // The last job that faulted, in its own words.
    std::optional<std::string> job_failure;
    std::optional<std::string> settings_save_error;
    // The port the Mods page shows (a side list port row sets it), and the
    // hosted server's folder the Servers page shows.
    std::optional<std::string> selected_port;
    std::optional<std::string> shown_server;
    // The Mods page's modpacks section: the packs as last read and the pack job.
    PacksState packs;
    // Files dropped on the window: the drop jobs under way, the shared
    // instances among their files being made, the last step of one, and the
    // notice of the last file's outcome.
    std::uint32_t drop_jobs = 0;
    std::uint32_t shared_imports_running = 0;
    std::optional<std::string> import_progress;
    struct ImportNotice {
        std::string text;
        bool problem = false;
    };
    std::optional<ImportNotice> import_notice;
    // A drop made an instance or added a pack: the pages' lists are read again.
    bool lists_stale = false;
    // An instance on its way to the trash until its job answers, or the
    // failure of the last move; the delete questions read it.
    struct InstanceTrash {
        std::string instance;  // its id
        std::string name;      // as shown
        bool running = true;
        std::optional<std::string> error = {};
    };
    std::optional<InstanceTrash> instance_trash;
    // The instance (its id) whose delete question the Home card asks; the
    // move's end closes it, as it closes the row menu's.
    std::optional<std::string> home_delete_question;
    // The Home page's export panel while open, and how many times it opened.
    std::optional<ExportPanel> export_panel;
    std::uint64_t export_openings = 0;
    // The Home page's launch-hooks panel while open.
    std::optional<LaunchPanel> launch_panel;
    glass_toast::ToastWatch toast_watch;
    bool self_update = false;
    UpdateBlock update_block = UpdateBlock::None;
    std::optional<std::string> downloads_folder;
    bool launcher_download_running = false;
    UpdateNotice update_notice;
    bool update_notice_dismissed = false;
    // The published community links once fetched (the built-in ones until
    // then); the side list reads its rows again when they come.
    std::optional<shell_messages::CommunityLinks> links;
    bool side_stale = false;
    // New links may name another official server: Home reads its saved-server
    // list again, merged with it, when it next shows it.
    bool saved_servers_stale = false;
    // The newest player counts the pollers posted, for the pages that show them.
    std::optional<std::uint64_t> live_count;
    std::optional<std::uint64_t> official_server_players;

    // The content browser's channel and what its answers left.
    shell_messages::Receiver<shell_messages::BrowserMessage> browser_receiver;
    BrowserState browser;
    // The flat Mods page's kind, source, switches and search text.
    ModsChoices mods;
    // The hosted servers' channel and what its answers left.
    shell_messages::Receiver<shell_messages::ServerMsg> servers_receiver;
    ServersState servers;
    // What the flat page of the open server keeps between frames.
    ServerPageChoices server_page;
    // The create-a-server dialog while it is open.
    std::optional<CreateDialog> create_dialog;
    // Sharing this computer through Tailscale: its channel and state.
    shell_messages::Receiver<shell_messages::SharingMessage> sharing_receiver;
    SharingState sharing;
    // Native mods added from GitHub: the channel, drained last, and the view's state.
    shell_messages::Receiver<shell_messages::GithubMessage> github_receiver;
    GithubState github;
};

// What the shell asks of the rest of the window; an empty one is skipped.
struct ShellHooks {
    Clock clock;
    // The hooks' clock, or the steady clock where none is set.
    Instant now() const { return clock ? clock() : std::chrono::steady_clock::now(); }
    // Starts a named job of the program with its request; its answers come
    // over `Shell::job_receiver`.
    std::function<base::Result<void>(std::string_view name, const json::Value& request)> start_job;
    // A timing of this run, in milliseconds.
    std::function<void(std::string_view key, double ms)> record;
    // The installed builds as the folders hold them now.
    std::function<std::vector<std::string>()> installed_versions;
    // Writes the settings; the failure's sentence is kept for the banner.
    std::function<base::Result<void>(const settings::Settings&)> save_settings;
    // settings.json as it is now.
    std::function<std::optional<settings::Settings>()> load_settings;
    std::function<std::optional<glass_toast::ShownToast>()> current_toast;
    std::function<void()> redraw;
    // A named call of the program, answered now.
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Ends the window as its close button does.
    std::function<void()> quit;
    // Shows the window's one toast.
    std::function<void(std::string)> show_toast;
    // Minimises the window (true), or restores and raises it (false).
    std::function<void(bool)> minimise;
    // The instance dialog's save answered, and its version lists.
    std::function<void(shell_messages::InstanceSaved)> instance_saved;
    std::function<void(shell_messages::MinecraftVersionsListed)> minecraft_versions_listed;
    std::function<void(shell_messages::LoaderVersionsListed)> loader_versions_listed;
    std::function<void(shell_messages::ChangeWarningsListed)> change_warnings_listed;
    std::function<void(shell_messages::IconPictureLoaded)> icon_picture_loaded;
    // The data collection pane's view or deletion answered.
    std::function<void(shell_messages::CollectionAnswered)> collection_answered;
};

// The refusal of a click while the page's one operation runs.
base::Result<void> busy_failure();

// Starts the background job `Request` names; a window without the hook says so.
template <class Request>
base::Result<void> start_job(const ShellHooks& hooks, const Request& request) {
    if (!hooks.start_job) return base::fail("this window cannot start background work");
    return shell_messages::start_job(hooks.start_job, request);
}

// The one operation every change of page goes through.
void switch_page(Shell& shell, Page page);

// The one place a list's generation moves on, and where a view reads it.
void list_changed(Shell& shell, Listing listing);
std::uint64_t generation(const Shell& shell, Listing listing);

// The generations a view read its copies of some lists at, so every view
// asks alike whether to read again. A view that never read counts as having
// read at the lists' first generation.
class ListsSeen {
public:
    ListsSeen(std::initializer_list<Listing> listings) : listings_(listings) {}
    // Whether any of the lists moved on since the last note.
    bool due(const Shell& shell) const;
    // Notes the generations now, as a view reads its copies.
    void note(const Shell& shell);
    // `due`, then `note`: true once for each change.
    bool moved_on(const Shell& shell);

private:
    std::vector<Listing> listings_;
    std::array<std::uint64_t, 3> seen_{};
};

// Installs `tag` now, or queues it behind the install that runs (a later
// request replaces the queued one); nothing for the tag installing now.
// `automatic` for the newest release installed by itself: its Nightly is marked as such.
void install_or_queue_release(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, std::string tag,
                              bool automatic = false);
// The same for a release asked for by a new instance (`install_requested_tag`):
// it takes the selection only where no selected build is installed.
void install_from_list(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, std::string tag);
void refresh_release_list(Shell& shell, const ShellHooks& hooks);
// The published community links, fetched once as the window opens.
void fetch_community_links(const ShellHooks& hooks);
// Once as the window opens: whether the credential store keeps sign-ins
// across runs, and the installed builds' start-up pass.
void start_up_checks(const ShellHooks& hooks);
// What waits in the outbox is sent once, and the player count pollers start
// while sending is on; as the window opens.
void start_telemetry(const ShellHooks& hooks);

// The update card's "update-launcher": the staged update applied with a
// restart (or the launcher started again) and the window quits; a failure
// shows on the card.
void restart_to_update(Shell& shell, const ShellHooks& hooks);

// The face of player `key` enlarged for a head of `size` px at the window's
// `scale`, without smoothing: made on the first draw at that size and scale
// and shared by every head drawn so until the player's next face; none while
// the player has no face.
std::shared_ptr<const art::RenderImage> player_head_image(Shell& shell, const std::string& key, float size, float scale);

// Files dropped on the window, imported one after the other in the order
// given; each file's outcome replaces the notice.
void import_dropped_files(Shell& shell, const ShellHooks& hooks, std::vector<std::string> paths);

// A confirmed delete: the instance's folder goes to the trash on a job, one
// move at a time and never while a game runs or starts; a refusal to start is
// the move's failure.
void start_instance_trash(Shell& shell, const ShellHooks& hooks, std::string instance, std::string name);
// Whether a move to the trash runs now: the delete buttons are inert meanwhile.
bool trashing_instance(const Shell& shell);
// What the delete question of the instance reads instead of its question:
// "Moving {name} to the Trash…" while its move runs, its failure once it
// failed; none otherwise.
std::optional<std::string> instance_trash_line(const Shell& shell, std::string_view instance);

// The import notice's card: the running text while a shared instance is
// being made (with its last step), else the last outcome; none once closed.
struct ImportNoticeCard {
    std::string text;
    std::optional<std::string> detail;
    bool problem = false;
};
std::optional<ImportNoticeCard> import_notice_card(const Shell& shell);

// The failed card's text: the failure, else how to update this launcher
// without the launcher's own update.
std::string update_notice_text(const Shell& shell);

// The side list's self-update card: none while idle, after a failed download,
// or once a failure was dismissed.
struct UpdateCard {
    std::string title;
    std::optional<std::string> subtitle;  // the download's per cent
    std::optional<float> progress;        // the progress line, 0 to 1
    std::optional<std::string> text;
    struct Button {
        std::string id;
        std::string label;
        bool filled = true;  // accent-filled, else text only
    };
    std::vector<Button> buttons;
};
// `flat`: the flat list's block, whose download names its per cent in the
// title and whose Dismiss is text only.
std::optional<UpdateCard> update_card(const Shell& shell, bool flat = false);

// Applies one message; true when the window must redraw (every message does).
bool apply_message(Shell& shell, settings::Settings& settings, const ShellHooks& hooks,
                   shell_messages::JobMessage message);

// One 10-second tick of the partner card's counter of seconds shown, saved at
// each full minute up to 180; false once the counter has ended (reached, or
// the card hidden), and the timer then stops.
bool partner_tick(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);
inline constexpr std::uint64_t partner_seen_limit = 180;

// One run of the message pump: drains the job channel and runs the clocked
// duties; redraws once, and only when something changed. Returns whether it did.
// `glass`: the look's glass flag, which some duties follow.
bool pump(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, bool glass = true);
// How long the pump may wait after a run when no answer, toast or change wakes
// it: zero (its next regular run) while a duty runs on the clock (the Servers
// page's polls, a running native build's seconds, a toast until it ends, the
// private-window browser's look-up until it answers), else the time left to
// the release list's refresh or to a player head's next ask, whichever comes
// first, else no limit.
std::optional<std::chrono::nanoseconds> pump_rest(const Shell& shell, const ShellHooks& hooks);

}  // namespace launcher_view
