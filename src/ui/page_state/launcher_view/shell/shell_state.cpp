/*
 * Applies what background jobs report to the window's Shell record and the settings, and starts
 * the jobs that follow from it. pump() drains the shell's receivers; a job message goes through
 * apply_message(), whose visit picks the receive() overload for its kind, and that overload sets
 * fields of Shell or hands over to a feature's own function. One version installs at a time: a
 * later request waits in queued_release until VersionInstalled arrives. Pages learn of changed
 * lists through stale flags and counters, which ListsSeen compares with what was last read.
 * pump_rest() tells how long the pump may rest before a timed duty is due.
 */
#include "launcher_view/shell/shell_state.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "i18n/i18n.hpp"

#include "json/codec.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "launcher_view/versions/versions.hpp"
#include "shell_messages/account_requests.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/settings_requests.hpp"
#include "shell_messages/startup_calls.hpp"
#include "shell_messages/version_requests.hpp"

namespace launcher_view {
namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;

// Counted from the last request, not from its answer. pump() and pump_rest() share it, so the rest
// ends when the check in pump() is ready to pass.
constexpr auto release_refresh_period = 1800s;

double ms_since(Instant start, Instant end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The end of the measure is the moment of this call by the hooks' clock, so the start has to come
// from hooks.now() as well. Without the record hook nothing is measured.
void record(const ShellHooks& hooks, std::string_view key, Instant start) {
    if (hooks.record) hooks.record(key, ms_since(start, hooks.now()));
}

// Without the hook the list already held stays as it is, so callers need no check of their own.
void refresh_installed(Shell& shell, const ShellHooks& hooks) {
    if (hooks.installed_versions) shell.installed_versions = hooks.installed_versions();
}

// An unset tag counts as not installed, which lets version_installed() pass settings.selected as
// it stands.
bool installed(const Shell& shell, const std::optional<std::string>& tag) {
    return tag && std::ranges::find(shell.installed_versions, *tag) != shell.installed_versions.end();
}

// Tells through `saved` whether the write went through; with no save hook it is true and
// settings_save_error keeps its value. A failed write leaves the changed settings in memory and
// its message in settings_save_error, which version_removed() reads before it takes the selection
// from the file. The next write that succeeds clears the message.
void save(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks, bool& saved) {
    saved = true;
    if (!hooks.save_settings) return;
    auto written = hooks.save_settings(settings);
    saved = written.has_value();
    if (saved) {
        shell.settings_save_error.reset();
    } else {
        shell.settings_save_error = written.error().message();
    }
}

// The oldest lines go first once the cap is passed, so the console keeps the newest
// console_line_cap lines.
void append_line(std::deque<std::string>& lines, std::string line) {
    lines.push_back(std::move(line));
    while (lines.size() > console_line_cap) lines.pop_front();
}

// An account answer counts only while its check is the one in flight.
bool current_check(const Shell& shell, const std::string& key, std::uint64_t generation) {
    // A key without an entry has no check in flight, so an answer that comes after
    // AccountCheckDone or AccountJobEnded erased the entry is dropped. A newer generation under
    // the same key shuts out the older answer in the same way.
    auto found = shell.account_checks.find(key);
    return found != shell.account_checks.end() && found->second == generation;
}

// Ends an installation, whether it worked or failed, and then starts the queued one.
// installing_tag has to be cleared before that last step: with a tag still set,
// install_or_queue_release() would put the queued release back in the queue instead of starting
// it.
void version_installed(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::VersionInstalled done) {
    shell.installing_tag.reset();
    shell.download_fraction = shell.previous_fraction = 0;
    refresh_installed(shell, hooks);
    // Exchanged rather than read, so the offer is used up by this installation even when it names
    // another tag. Its second value says whether the offered build is also to be selected.
    const auto offer = std::exchange(shell.select_after_install, std::nullopt);
    const bool offered = offer && offer->first == done.tag;
    const bool select_offered = offered && offer->second;
    bool from_list = false;
    // Settled ahead of the error check, so a failed installation leaves no list request behind for
    // a later message with the same tag.
    if (shell.install_requested_tag == done.tag) {
        shell.install_requested_tag.reset();
        from_list = true;
    }
    if (done.error) {
        shell.version_error = std::pair(done.tag, *done.error);
    } else {
        // The start time can be unset, because DownloadProgress sets installing_tag without one;
        // such an installation is not timed. A failed one is not timed either, and its start time
        // is cleared further down.
        if (shell.install_started_at)
            record(hooks, offered ? "launcher.update_ms" : "launcher.install_ms",
                   *std::exchange(shell.install_started_at, std::nullopt));
        if (shell.latest_release == done.tag) shell.latest_release.reset();
        // Installed again, it is the build for the architecture the settings select.
        for (auto& release : shell.release_records)
            if (release.tag == done.tag) release.needs_selected_architecture = false;
        // Whether the new build becomes the selected one depends on where the request came from.
        // An offer that said not to select leaves the selection alone. A build taken from the list
        // is selected only if the current selection is not installed: with 1.2 selected and
        // installed, installing 1.1 from the list keeps 1.2. In the remaining cases the new build
        // is selected.
        if (offered && !select_offered) {
            // The offered update installs beside the chosen build.
        } else if (!from_list || !installed(shell, settings.selected)) {
            settings.selected = done.tag;
        }
        bool saved = false;
        save(shell, settings, hooks, saved);
        // Pruning waits for a successful write, because after a failed one the settings file may
        // still name the earlier selection.
        if (saved) (void)start_job(hooks, sm::PruneVersions{});
    }
    shell.install_started_at.reset();
    // The exchanges empty the queue before the start, so the release cannot be started a second
    // time from here. This runs after a failed installation too, and queued_from_list decides
    // whether the request is handled as one from the list.
    if (auto queued = std::exchange(shell.queued_release, std::nullopt)) {
        if (std::exchange(shell.queued_from_list, false)) install_from_list(shell, settings, hooks, std::move(*queued));
        else install_or_queue_release(shell, settings, hooks, std::move(*queued));
    }
}

void version_removed(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::VersionRemoved done) {
    // Erased for a failed removal as well, so the tag does not stay marked as being removed.
    shell.removing_tags.erase(done.tag);
    refresh_installed(shell, hooks);
    // A save that failed earlier keeps the selection in memory, not the file's;
    // either way it settles on a build still installed.
    auto selected = settings.selected;
    if (!shell.settings_save_error && hooks.load_settings)
        if (auto file = hooks.load_settings()) selected = file->selected;
    // The settled selection changes the settings in memory; no write follows here.
    settings.selected = settled_selection(selected, shell.installed_versions);
    if (done.error) shell.version_error = std::pair(done.tag, *done.error);
}

// Only the answer for the face wanted now counts: a skin changed while the job
// ran waits for the newer job. A head that could not be made this time keeps
// the one shown; an account whose skin could not be fetched is asked again a
// minute later.
void player_head_made(Shell& shell, const ShellHooks& hooks, sm::PlayerHead made) {
    const auto asked = shell.heads_asked.find(made.id);
    if (asked == shell.heads_asked.end() || asked->second.source != made.source) return;
    asked->second.fetching = false;
    // Noted for an answer without pixels too, since the question has been answered. The retry time
    // is cleared next and set again only if the skin was unreachable.
    asked->second.fetched_at = hooks.now();
    asked->second.retry_at.reset();
    if (made.unreachable) asked->second.retry_at = hooks.now() + 60s;
    // A face asked again and answered the same (or not made this time) keeps
    // its enlargements; a new one is enlarged again at every size. The
    // players the heads refresh forgot meanwhile keep none.
    const auto kept = shell.player_heads.find(made.id);
    // Decided before the assignment below, which moves the pixels out of the message and may
    // overwrite the face `kept` refers to. Empty pixels mean no head was made this time, so a kept
    // face counts as unchanged.
    const bool same_face =
        kept != shell.player_heads.end() && (made.pixels.empty() || kept->second == made.pixels);
    // With no face kept, an empty answer is stored too, which gives the player an entry in
    // player_heads. With one kept, an empty answer must not replace it.
    if (!made.pixels.empty() || kept == shell.player_heads.end()) shell.player_heads[made.id] = std::move(made.pixels);
    if (!same_face) shell.head_images.erase(made.id);
    std::erase_if(shell.head_images, [&](const auto& images) { return !shell.player_heads.contains(images.first); });
}

// The import service selected the build in the file; this window's record follows.
void build_imported(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::BuildImported done) {
    // Cleared on failure too, since importing_build is what dropped_file_done() reads to tell
    // whether an import is under way.
    shell.importing_build = false;
    refresh_installed(shell, hooks);
    if (done.tag) {
        shell.versions_notice.reset();
        settings.selected = std::move(done.tag);
    } else {
        // An answer with neither a tag nor an error leaves an empty notice, not an unset one.
        shell.versions_notice = done.error.value_or(std::string());
    }
}

}  // namespace

// Gives the player's face enlarged for one size and scale, made at the first request and then kept
// in head_images. Null means that there is no face for the key or that its text does not decode;
// the images kept for that player are erased in both cases.
std::shared_ptr<const art::RenderImage> player_head_image(Shell& shell, const std::string& key, float size, float scale) {
    const auto face = shell.player_heads.find(key);
    if (face == shell.player_heads.end()) {
        shell.head_images.erase(key);
        return nullptr;
    }
    // An image kept was made from this face (a new face empties them), so
    // the 512 digits are read only when a size is enlarged the first time.
    const Shell::HeadImages::key_type at{std::bit_cast<std::uint32_t>(size), std::bit_cast<std::uint32_t>(scale)};
    // The key is made of the bit patterns of size and scale, so there is no rounding: sizes 32.0
    // (0x42000000) and 32.5 are kept as two images. The pointer is tested as well, because the
    // entry is created before the image is made and may be empty.
    if (const auto images = shell.head_images.find(key); images != shell.head_images.end())
        if (const auto made = images->second.find(at); made != images->second.end() && made->second) return made->second;
    const auto rgba = head_pixels(face->second);
    if (!rgba) {
        shell.head_images.erase(key);
        return nullptr;
    }
    auto& made = shell.head_images[key][at];
    // The face is 8 by 8 pixels, so size / 8 is the span of one face pixel before the scale: at
    // size 40 it is 5.
    made = std::make_shared<const art::RenderImage>(art::upscale_pixel_art(*rgba, 8, 8, size / 8, scale));
    return made;
}

base::Result<void> busy_failure() {
    return base::fail(std::string(i18n::translate("Wait for the current operation to finish.")));
}

// Keeps the order of nav_pages. Without cosmetics the Wardrobe and Shop pages are left out,
// matching start_page_named(), which does not accept their names then.
std::vector<Page> shown_nav_pages(bool cosmetics) {
    std::vector<Page> shown;
    for (auto page : nav_pages)
        if (cosmetics || (page != Page::Wardrobe && page != Page::Shop)) shown.push_back(page);
    return shown;
}

// These names are not translated. The last return answers for a value outside the enumeration, as
// the switch has no default.
std::string_view page_name(Page page) {
    switch (page) {
        case Page::Home: return "Home";
        case Page::Versions: return "Versions";
        case Page::Mods: return "Mods";
        case Page::Servers: return "Servers";
        case Page::Wardrobe: return "Wardrobe";
        case Page::Shop: return "Shop";
        case Page::Settings: return "Settings";
    }
    return "Home";
}

// Turns the program's reply into the state the window starts from. A reply without settings is an
// error, while settings that are present but do not decode still give a window, with default
// settings.
base::Result<WindowState> read_window_state(const sm::WindowStateReply& reply) {
    if (!reply.settings) return base::fail("the program's window state has no settings");
    WindowState state;
    auto decoded = settings::Settings::from_value(*reply.settings);
    // As the program reads the file: a record that does not read gives the defaults.
    state.settings = decoded ? std::move(*decoded) : settings::Settings{};
    // Unset, the Minecraft folder is the one found where another launcher keeps it (it may stay unset).
    if (!state.settings.minecraft_dir && reply.detected_minecraft_dir)
        state.settings.minecraft_dir = std::filesystem::path(*reply.detected_minecraft_dir);
    state.installed_versions = reply.installed_versions;
    state.data_location_problem = reply.data_location_problem;
    state.relocation_error = reply.relocation_error;
    state.relocation_backup = reply.relocation_backup;
    state.cosmetics = reply.cosmetics;
    state.self_update = reply.self_update;
    state.launcher_update_failure = reply.launcher_update_failure;
    state.update_block = reply.launcher_update_block;
    state.downloads_folder = reply.downloads_folder;
    state.consent_answered = reply.consent.answered;
    state.ping_explanation = reply.consent.ping;
    return state;
}

// Decodes the raw reply first and then goes through the overload above, so both forms follow the
// same rules. The copy is made because the reply is const and from_value() is given a value of its
// own.
base::Result<WindowState> read_window_state(const json::Value& reply) {
    auto read = json::from_value<sm::WindowStateReply>(json::Value(reply));
    if (!read) return base::fail("the program's window state does not read: " + read.error().text());
    return read_window_state(*read);
}

// Names are matched exactly. With cosmetics off, "wardrobe" and "shop" count as unknown, and
// start_page() then goes on to its default page.
std::optional<Page> start_page_named(std::string_view name, bool cosmetics) {
    if (name == "mods" || name == "shaders" || name == "modpacks" || name == "datapacks" || name == "resourcepacks")
        return Page::Mods;
    if (name == "servers") return Page::Servers;
    if (name == "versions") return Page::Versions;
    if (name == "settings") return Page::Settings;
    if (cosmetics && name == "wardrobe") return Page::Wardrobe;
    if (cosmetics && name == "shop") return Page::Shop;
    return std::nullopt;
}

// No name and an unknown name both give the Overview. The tab for an instance's mods is called
// "instance-mods" because plain "mods" is the Mods page in start_page_named().
HomeTab start_home_tab(std::optional<std::string_view> name) {
    if (!name) return HomeTab::Overview;
    if (*name == "instance-mods") return HomeTab::Mods;
    if (*name == "worlds") return HomeTab::Worlds;
    if (*name == "multiplayer") return HomeTab::Multiplayer;
    if (*name == "packs") return HomeTab::Packs;
    if (*name == "screenshots") return HomeTab::Screenshots;
    if (*name == "console") return HomeTab::Console;
    return HomeTab::Overview;
}

// The order of the tests is the order of precedence. A relocation error or backup opens Settings
// whatever was asked for; a page asked for by name comes before a data location problem. So "mods"
// with only a data location problem opens Mods, and with a relocation error it opens Settings.
Page start_page(std::optional<std::string_view> name, const WindowState& state) {
    if (state.relocation_error || state.relocation_backup) return Page::Settings;
    if (name)
        if (auto named = start_page_named(*name, state.cosmetics)) return *named;
    return state.data_location_problem ? Page::Settings : Page::Home;
}

// Keeps the selection if it is installed, else takes the first installed build, also when nothing
// was selected. With "b" selected and "a" and "c" installed the result is "a"; with nothing
// installed it is unset.
std::optional<std::string> settled_selection(const std::optional<std::string>& selected,
                                             const std::vector<std::string>& installed) {
    if (selected && std::ranges::find(installed, *selected) != installed.end()) return selected;
    if (installed.empty()) return std::nullopt;
    return installed.front();
}

// Choosing the page already shown still closes the menus, asks for a wardrobe reload and calls the
// hook. Only page_generation is held back, so it counts real changes of page.
void switch_page(Shell& shell, Page page) {
    if (page == Page::Wardrobe || page == Page::Shop) shell.wardrobe_reload = true;
    if (page != shell.page) {
        shell.page = page;
        ++shell.page_generation;
    }
    shell.version_picker_open = shell.language_menu_open = shell.play_as_menu_open = shell.sort_menu_open = false;
    // The hook runs before the accounts counter moves, so a page that reacts to the counter reads
    // what the hook has just brought up to date.
    if (shell.page_switched) {
        shell.page_switched();
        // The window read who may play again as told: the pages keeping a copy follow.
        list_changed(shell, Listing::Accounts);
    }
}

// Announces a change by moving a counter on, without reading the list here. Whoever keeps a copy
// finds the difference through ListsSeen when it next looks.
void list_changed(Shell& shell, Listing listing) {
    if (listing == Listing::Accounts) ++shell.accounts_changes;
    else list_changed(shell.home_lists, listing);
}

// The one place that knows where each counter is kept: Mods and Packs in home_lists, Accounts in
// the shell itself.
std::uint64_t generation(const Shell& shell, Listing listing) {
    switch (listing) {
        case Listing::Mods: return shell.home_lists.mods_changes;
        case Listing::Packs: return shell.home_lists.packs_changes;
        case Listing::Accounts: return shell.accounts_changes;
    }
    return 0;
}

// Compares for inequality, so three changes since the last look count as one. seen_ is indexed by
// the value of the Listing, so it needs a slot for each listing watched. Asking does not mark
// anything as seen.
bool ListsSeen::due(const Shell& shell) const {
    return std::ranges::any_of(listings_, [&](Listing l) { return seen_[std::size_t(l)] != generation(shell, l); });
}

void ListsSeen::note(const Shell& shell) {
    for (const auto l : listings_) seen_[std::size_t(l)] = generation(shell, l);
}

// The question has to come before the note, since noting first would make due() false every time.
// A second call with no change in between gives false.
bool ListsSeen::moved_on(const Shell& shell) {
    const bool moved = due(shell);
    note(shell);
    return moved;
}

// Starts an installation, or keeps the tag until the running one ends. The queue has room for one
// release: asking for B and then for C while A installs leaves C. A start that fails is told in
// version_error and leaves installing_tag unset, which is how install_from_list() notices it.
void install_or_queue_release(Shell& shell, settings::Settings&, const ShellHooks& hooks, std::string tag,
                              bool automatic) {
    // The build installing now is not asked for twice.
    if (shell.installing_tag == tag) return;
    if (shell.installing_tag) {
        shell.queued_release = std::move(tag);
        // Reset here so that a new request does not inherit the mark of the one it replaces.
        // install_from_list() sets it to true after this function has returned.
        shell.queued_from_list = false;
        return;
    }
    if (auto started = start_job(hooks, sm::InstallVersion{tag, automatic}); !started) {
        shell.version_error = std::pair(tag, started.error().message());
        return;
    }
    // Set now rather than at the first DownloadProgress, so a second request made in between is
    // already recognised. The job's message got its own copy of the tag, so the original can be
    // moved.
    shell.installing_tag = std::move(tag);
    shell.download_fraction = shell.previous_fraction = 0;
    shell.install_started_at = hooks.now();
}

// Installs like install_or_queue_release(), but remembers that the request came from the list,
// which makes version_installed() leave an installed selection in place. A request that has to
// wait carries the same mark in queued_from_list and comes back through here when its turn comes.
void install_from_list(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, std::string tag) {
    if (shell.installing_tag == tag) return;
    if (shell.installing_tag) {
        install_or_queue_release(shell, settings, hooks, std::move(tag));
        shell.queued_from_list = true;
        return;
    }
    shell.install_requested_tag = tag;
    // The tag is passed as a copy because the test below compares it with installing_tag.
    install_or_queue_release(shell, settings, hooks, tag);
    // A start that failed leaves nothing asked for.
    if (shell.installing_tag != tag) shell.install_requested_tag.reset();
}

void refresh_release_list(Shell& shell, const ShellHooks& hooks) {
    // Noted before the start is tried, and kept if it fails, so pump() tries again after the full
    // period and not on its next run.
    shell.release_list_requested_at = hooks.now();
    if (auto started = start_job(hooks, sm::FetchReleaseOverview{}); !started)
        shell.release_check_error = started.error().message();
}

// Hands the paths to a job and counts it in drop_jobs until its DropsEnded message. A job that
// could not start is not counted, because no such message would lower the count again.
void import_dropped_files(Shell& shell, const ShellHooks& hooks, std::vector<std::string> paths) {
    if (paths.empty()) return;
    if (auto started = start_job(hooks, sm::ImportDroppedFiles{std::move(paths)}); !started) {
        shell.import_notice = Shell::ImportNotice{started.error().message(), true};
        return;
    }
    ++shell.drop_jobs;
}

void start_instance_trash(Shell& shell, const ShellHooks& hooks, std::string instance, std::string name) {
    // One move at a time, and none while the game runs or is starting.
    if (trashing_instance(shell) || shell.game.running || shell.game.starting) return;
    // The job gets copies, as the record below takes the strings. The record is made even if the
    // start failed, with running false and the error set, so instance_trash_line() can show the
    // reason.
    auto started = start_job(hooks, sm::TrashInstance{instance, name});
    shell.instance_trash = Shell::InstanceTrash{std::move(instance), std::move(name), started.has_value(),
                                                started ? std::nullopt : std::optional(started.error().message())};
}

bool trashing_instance(const Shell& shell) { return shell.instance_trash && shell.instance_trash->running; }

// The record covers one instance, so the line for another is unset. A finished move that failed
// gives its error until the next move replaces the record.
std::optional<std::string> instance_trash_line(const Shell& shell, std::string_view instance) {
    if (!shell.instance_trash || shell.instance_trash->instance != instance) return std::nullopt;
    if (shell.instance_trash->running)
        return i18n::translate_with("Moving {name} to the Trash\u2026", {{"name", shell.instance_trash->name}});
    return shell.instance_trash->error;
}

// A running import goes before a stored notice; the notice is shown once the count is back at
// zero.
std::optional<ImportNoticeCard> import_notice_card(const Shell& shell) {
    if (shell.shared_imports_running > 0)
        return ImportNoticeCard{std::string(i18n::translate("Making the instance from the shared file…")),
                                shell.import_progress, false};
    if (!shell.import_notice) return std::nullopt;
    return ImportNoticeCard{shell.import_notice->text, std::nullopt, shell.import_notice->problem};
}

namespace {

// The move's end: the instance is gone, the window's selection follows the
// program's, which cleared it in settings.json; or its failure for the question.
void instance_trashed(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::InstanceTrashed done) {
    // A failure leaves the delete question and the selection as they are. The new record has
    // running false, so the move can be asked for again.
    if (done.error) {
        shell.instance_trash = Shell::InstanceTrash{done.instance, done.name, false, std::move(done.error)};
        return;
    }
    shell.instance_trash.reset();
    // The questions and the selection are cleared only where they still name this instance, since
    // the player may have turned to another one while the move ran.
    if (auto& asked = shell.overlays.instance_delete_confirm; asked && asked->first == done.instance) asked.reset();
    if (shell.home_delete_question == done.instance) shell.home_delete_question.reset();
    if (settings.instance == done.instance) settings.instance.reset();
    if (done.settings_error) shell.settings_save_error = std::move(done.settings_error);
    shell.lists_stale = true;
    if (!done.name.empty() && hooks.show_toast)
        hooks.show_toast(i18n::translate_with("Deleted {name}", {{"name", done.name}}));
}

// The notice of one dropped file's outcome; a new instance is selected and
// Home shows it. A Java modpack and a game build start their import here, as
// their pages' own buttons do, and wait for an import of their kind to end.
Shell::ImportNotice dropped_file_done(Shell& shell, settings::Settings& settings, const ShellHooks& hooks,
                                      sm::DroppedFileDone& done) {
    constexpr auto shared = sm::DroppedKind::SharedInstance, java_modpack = sm::DroppedKind::JavaModpack,
                   data_pack = sm::DroppedKind::DataPack, game_build = sm::DroppedKind::GameBuild;
    // Lowered ahead of the error return, because a failed import has ended too and the card would
    // otherwise go on showing it as running. The test keeps the count from going below zero when
    // no start was counted.
    if (done.kind == shared && shell.shared_imports_running > 0) --shell.shared_imports_running;
    // Every other kind told went to the selected instance as a pack, copied
    // or not: its Packs tab reads its lists again.
    if (done.kind != sm::DroppedKind::NotTold && done.kind != shared && done.kind != java_modpack && done.kind != data_pack &&
        done.kind != game_build)
        list_changed(shell, Listing::Packs);
    if (done.error) return {std::move(*done.error), true};
    if (done.kind == java_modpack) {
        show_modpacks(shell);
        switch_page(shell, Page::Mods);
        if (!shell.packs.busy && done.path) start_pack_import(shell, hooks, *done.path);
        return {i18n::translate_with("{name} is a Java modpack: importing it on the Modpacks page.",
                                     {{"name", done.file}}),
                false};
    }
    if (done.kind == game_build) {
        if (!can_import_build(shell))
            return {std::string(i18n::translate("Wait for the current operation to finish.")), true};
        import_game_build(shell, hooks, done.path.value_or(std::string()));
        // The import reports through the shell rather than by a return value. If importing_build
        // is still false nothing got under way, and versions_notice is used as the reason.
        if (!shell.importing_build) return {shell.versions_notice.value_or(std::string()), true};
        return {std::string(i18n::translate("Importing…")), false};
    }
    // Modpacks, game builds and failures have returned by now; what is left is a shared instance,
    // a data pack or a pack for an instance.
    shell.lists_stale = true;
    shell.packs.loaded = false;
    const auto title = done.title.value_or(std::string());
    const auto instance = done.instance.value_or(std::string());
    switch (done.kind) {
        case shared: {
            settings.instance = instance;
            bool saved = false;
            // `saved` is not read here: save() leaves a failure in settings_save_error, and the
            // new instance stays selected in memory either way.
            save(shell, settings, hooks, saved);
            switch_page(shell, Page::Home);
            return {i18n::translate_with("Made the instance {name} from the shared file.", {{"name", title}}), false};
        }
        case data_pack:
            // The true at the end marks the notice as a problem, as the player still has to choose
            // a world for the file.
            return {i18n::translate_with("{name} is a data pack: drop it on a world on Home, or install it into one "
                                         "from there.",
                                         {{"name", done.file}}),
                    true};
        default:
            return {i18n::translate_with("Added {title} to {instance}'s packs: switch it on under Packs.",
                                         {{"title", title}, {"instance", instance}}),
                    false};
    }
}

// What the shell does with each kind of `sm::JobMessage`, one function a kind;
// a kind added there without one here does not build.
void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::ReleaseList message) {
    // Timed from the request refresh_release_list() noted. A list that arrives without such a
    // request is applied but not timed.
    if (!message.error && shell.release_list_requested_at)
        record(hooks, "launcher.release_list_ms", *shell.release_list_requested_at);
    shell.releases = message.error ? Shell::Releases::Failed : Shell::Releases::Loaded;
    shell.releases_error = message.error;
    // A failed answer changes the state and the error only, so the tags and records of the last
    // good list remain.
    if (!message.error) {
        shell.releases_offline = message.offline;
        shell.game_releases = std::move(message.tags);
        shell.release_records = std::move(message.releases);
    }
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::DownloadProgress message) {
    // The fraction before this one is kept, so both ends of the step are at hand: after 0.3, a
    // message with 0.4 leaves 0.3 and 0.4. version_installed() and a new start put both back to
    // zero.
    shell.previous_fraction = shell.download_fraction;
    shell.download_fraction = message.fraction;
    shell.installing_tag = std::move(message.tag);
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::VersionInstalled message) {
    version_installed(shell, settings, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::VersionRemoved message) {
    version_removed(shell, settings, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::VersionsPruned message) {
    // No tags means that no build was removed, so the installed list need not be read again.
    if (!message.tags.empty()) refresh_installed(shell, hooks);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::ConsoleLine message) {
    // The game's session line carries the player's session: it never reaches the console.
    if (message.text.find("Session ID is") != std::string::npos || message.source == sm::Source::Other) return;
    // The first matching line after Play ends the measure. The exchange empties play_requested_at,
    // so a later matching line is not timed unless Play was pressed again.
    if (message.source == sm::Source::Game && message.text.starts_with("Torvane: first frame") && shell.play_requested_at)
        record(hooks, "launcher.play_to_game_frame_ms", *std::exchange(shell.play_requested_at, std::nullopt));
    append_line(shell.progress_lines, std::move(message.text));
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::ReleaseOverview message) {
    // Set before the error is looked at, because a failed check has been answered as well.
    shell.release_check_answered = true;
    if (message.error) {
        shell.release_check_error = std::move(message.error);
        return;
    }
    shell.release_check_error.reset();
    // Stored before install_newest_release() is called, which is handed the shell and no tag. The
    // releases of the last good answer survive a failed one, as the error return comes first.
    shell.latest_release = std::move(message.game);
    shell.launcher_release = std::move(message.launcher);
    // Unset counts as on, as the switch shows it.
    if (auto_install_on(settings)) install_newest_release(shell, settings, hooks);
    // A launcher that cannot replace itself says how to update it instead,
    // unless an earlier failure is on the card.
    if (shell.launcher_release && shell.self_update && shell.update_block != UpdateBlock::None) {
        if (shell.update_notice.state == UpdateNotice::State::Idle)
            shell.update_notice = {UpdateNotice::State::Failed, *shell.launcher_release, 0, {}};
    } else if (shell.launcher_release && shell.self_update && !shell.launcher_download_running &&
               start_job(hooks, sm::DownloadLauncherUpdate{})) {
        // Reached only when the job has started, as start_job() is the last test in the condition
        // above; a failed start leaves the notice as it was. While the flag is set, the next
        // overview does not start a second download.
        shell.launcher_download_running = true;
        shell.update_notice = {UpdateNotice::State::Downloading, *shell.launcher_release, 0, {}};
    }
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::LauncherUpdateProgress message) {
    // Progress that comes late, after the notice has moved on to another state, is ignored and
    // cannot change the fraction of a Ready or Failed notice.
    if (shell.update_notice.state == UpdateNotice::State::Downloading) shell.update_notice.fraction = message.fraction;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::LauncherUpdateDone message) {
    shell.launcher_download_running = false;
    // A version means the download is ready, with the fraction at 1. An error gives DownloadFailed
    // and keeps the version the notice already had. With neither, the notice is reset.
    if (message.version)
        shell.update_notice = {UpdateNotice::State::Ready, *message.version, 1, {}};
    else if (message.error)
        shell.update_notice = {UpdateNotice::State::DownloadFailed, shell.update_notice.version, 0, *message.error};
    else
        shell.update_notice = {};
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::VersionsChecked) {
    refresh_installed(shell, hooks);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::KeychainWarning message) {
    shell.keychain_warning = std::move(message.text);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::AccountsUsable message) {
    shell.account_ready = message.usable;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::AccountCheckStep message) {
    // The test keeps a step of an outdated check from being shown for the newer one under the same
    // key.
    if (current_check(shell, message.key, message.generation)) shell.account_steps[message.key] = static_cast<std::uint8_t>(message.step);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::AccountCheckDone message) {
    if (!current_check(shell, message.key, message.generation)) return;
    shell.account_checks.erase(message.key);
    shell.account_steps.erase(message.key);
    shell.account_states[message.key] = std::move(message.state);
    shell.account_details[message.key] = std::move(message.detail);
    // This check can only raise the flag: another result leaves it as it was, since it speaks for
    // one account. AccountsUsable is the message that can lower it.
    if (message.flag == sm::AccountPlay::Ready) shell.account_ready = true;
    // A renewal may have saved a changed record (a new profile name).
    shell.accounts_stale = true;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::AccountJobEnded message) {
    if (!current_check(shell, message.key, message.generation)) return;
    shell.account_checks.erase(message.key);
    shell.account_steps.erase(message.key);
    // A signed-out account leaves the lists; a failure stays on the
    // account card alone, as a failed sign-in's does, until the next start or Cancel.
    if (message.error) {
        shell.sign_in_failure = std::move(message.error);
        shell.signed_in_as.reset();
    } else {
        shell.account_states.erase(message.key);
        shell.account_details.erase(message.key);
        shell.accounts_stale = true;
    }
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SignInCode message) {
    // A cancelled sign-in's late code is not shown.
    if (!shell.signing_in || message.generation != shell.sign_in_generation) return;
    shell.sign_in_code = std::pair(std::move(message.user_code), std::move(message.verification_uri));
    shell.sign_in_private_browser = message.private_browser;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SignInStepped message) {
    // The code is dropped when a step arrives. Steps of a cancelled or replaced sign-in are shut
    // out by the generation, as the code message is.
    if (!shell.signing_in || message.generation != shell.sign_in_generation) return;
    shell.sign_in_code.reset();
    shell.sign_in_step = static_cast<std::uint8_t>(message.step);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SignInEnded message) {
    if (!shell.signing_in || message.generation != shell.sign_in_generation) {
        // One cancelled or replaced after the player approved it
        // still saved its account: the card stays as it is, the lists read it.
        if (message.name) shell.accounts_stale = true;
        return;
    }
    shell.signing_in = false;
    shell.sign_in_code.reset();
    shell.sign_in_step.reset();
    // Copied here because the same error is moved into sign_in_error two lines down; moving it
    // first would leave this field without its text.
    shell.sign_in_failure = message.error;
    shell.signed_in_as = message.name;
    shell.sign_in_error = std::move(message.error);
    // After a failure sign_in_target and the account flags keep their values.
    if (message.name) {
        shell.sign_in_target.reset();
        shell.accounts_stale = true;
        // Its tokens are new: the rows' states read before it are not.
        shell.account_checks_due = true;
        shell.signed_in_this_run = true;
        // Someone may play now: the hint that asked for a sign-in goes.
        shell.account_ready = true;
        shell.game.play_error.reset();
    }
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::Progress message) {
    shell.progress_text = std::move(message.text);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::PlayerHead message) {
    player_head_made(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SharedImportStarted) {
    ++shell.shared_imports_running;
    // The notice of an earlier drop and the last progress text would otherwise stand beside the
    // import that starts now.
    shell.import_notice.reset();
    shell.import_progress.reset();
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SharedImportProgress message) {
    shell.import_progress = std::move(message.text);
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::DroppedFileDone message) {
    shell.import_notice = dropped_file_done(shell, settings, hooks, message);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::DropsEnded message) {
    // With two drops running, the first end leaves the count at 1 and the imports untouched; the
    // second brings it to 0 and clears them. The test guards against an end that was not counted
    // in.
    if (shell.drop_jobs > 0) --shell.drop_jobs;
    // A job that faulted mid-import leaves no import counted.
    if (shell.drop_jobs == 0) {
        shell.shared_imports_running = 0;
        shell.import_progress.reset();
    }
    if (message.error) shell.import_notice = Shell::ImportNotice{std::move(*message.error), true};
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::InstanceSaved message) {
    // The answers from here to CollectionAnswered change nothing in the shell. They are passed on
    // through a hook, and dropped if the hook is not set.
    if (hooks.instance_saved) hooks.instance_saved(std::move(message));
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::MinecraftVersionsListed message) {
    if (hooks.minecraft_versions_listed) hooks.minecraft_versions_listed(std::move(message));
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::LoaderVersionsListed message) {
    if (hooks.loader_versions_listed) hooks.loader_versions_listed(std::move(message));
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::ChangeWarningsListed message) {
    if (hooks.change_warnings_listed) hooks.change_warnings_listed(std::move(message));
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::IconPictureLoaded message) {
    if (hooks.icon_picture_loaded) hooks.icon_picture_loaded(std::move(message));
}

void receive(Shell&, settings::Settings&, const ShellHooks& hooks, sm::CollectionAnswered message) {
    if (hooks.collection_answered) hooks.collection_answered(std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ServerPinged message) {
    server_pinged(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::LogShared message) {
    log_shared(shell.home_lists.share, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::LogUnshared message) {
    log_unshared(shell.home_lists.share, std::move(message), hooks.start_job);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ContentSwitched message) {
    // content_switched() may give back a text and a flag for the browser, which Outcome takes in
    // the opposite order. If it gives nothing back, the browser keeps its last result.
    if (auto told = content_switched(shell.home_lists, std::move(message)))
        shell.browser.install_result = BrowserState::Outcome{told->second, std::move(told->first)};
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ModsListed message) {
    mods_listed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::WorldsListed message) {
    worlds_listed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SavedServersRead message) {
    saved_servers_read(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SavedServerAdded message) {
    saved_server_added(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::SavedServerRemoved message) {
    saved_server_removed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::HomeTabsCounted message) {
    home_tabs_counted(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ScreenshotsCounted message) {
    screenshots_counted(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::HomeScreenshotsListed message) {
    home_screenshots_listed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ViewerScreenshotsListed message) {
    viewer_screenshots_listed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::ViewerScreenshotTrashed message) {
    viewer_screenshot_trashed(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::InstanceTrashed message) {
    instance_trashed(shell, settings, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::InstanceExported message) {
    export_done(shell, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::WorldActionDone message) {
    world_action_done(shell.home_lists, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::WardrobeAnswered message) {
    apply_wardrobe_answered(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::ClaimsRefreshed message) {
    apply_claims_refreshed(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::ShopAnswered message) {
    apply_shop_answered(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::GameStarted message) {
    game_started(shell, settings, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::ProcessEnded message) {
    // The game and the preparation before it share one message kind, told apart by the source.
    // Ends of other sources change nothing.
    if (message.source == sm::Source::Game) game_ended(shell, hooks, std::move(message));
    if (message.source == sm::Source::Preparation) prepare_ended(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::PrepareStatus message) {
    prepare_status(shell, message);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::NativeStartDecided message) {
    native_start_decided(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::NativeProgress message) {
    native_progress(shell, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks& hooks, sm::NativeDone message) {
    native_done(shell, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::PackProgress message) {
    pack_progress(shell, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::PackDone message) {
    pack_done(shell, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::AgentTaskDone message) {
    shell.agent_task_done = std::move(message);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::JobFailed message) {
    shell.job_failure = std::move(message.error);
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::BuildSizes message) {
    shell.build_sizes = std::move(message.builds);
}

void receive(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::BuildImported message) {
    build_imported(shell, settings, hooks, std::move(message));
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::CommunityLinks message) {
    shell.links = std::move(message);
    // Both flags are set because the side and the saved servers have to be built again with the
    // new links.
    shell.side_stale = true;
    shell.saved_servers_stale = true;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::LiveCount message) {
    shell.live_count = message.playing;
}

void receive(Shell& shell, settings::Settings&, const ShellHooks&, sm::OfficialServerPlayers message) {
    shell.official_server_players = message.online;
}

}  // namespace

void fetch_community_links(const ShellHooks& hooks) {
    // Nothing to show when it cannot start: the built-in links stay.
    (void)start_job(hooks, sm::FetchCommunityLinks{});
}

void start_telemetry(const ShellHooks& hooks) { (void)start_job(hooks, sm::TelemetryStart{}); }

void start_up_checks(const ShellHooks& hooks) {
    // Nothing to show when one cannot start: the window goes on without its answer.
    (void)start_job(hooks, sm::KeychainState{});
    (void)start_job(hooks, sm::CheckInstalledVersions{});
}

// Moves the kind held by the message into the receive() overload for it. The result is true even
// when that overload ignored a late answer, so each job message counts as a change in pump() and
// leads to a redraw.
bool apply_message(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, sm::JobMessage message) {
    std::visit([&](auto& kind) { receive(shell, settings, hooks, std::move(kind)); }, message);
    return true;
}

void restart_to_update(Shell& shell, const ShellHooks& hooks) {
    if (!hooks.call) return;
    auto answer = sm::call(hooks.call, sm::UpdateLauncher{});
    // The answer comes back from the call itself, so the window quits only once the update has
    // been accepted. On failure the notice turns to Failed with its version kept, and an earlier
    // Dismiss is undone, as update_card() would otherwise hide the error.
    if (!answer) {
        shell.update_notice = {UpdateNotice::State::Failed, shell.update_notice.version, 0, answer.error().message()};
        shell.update_notice_dismissed = false;
        if (hooks.redraw) hooks.redraw();
        return;
    }
    if (hooks.quit) hooks.quit();
}

// An error text goes first, then the advice for a managed launcher, then the advice to move it.
// The last two are reached with an empty error, which is how the ReleaseOverview answer sets up
// the Failed notice of a launcher that cannot replace itself.
std::string update_notice_text(const Shell& shell) {
    if (!shell.update_notice.error.empty())
        return i18n::translate_with("the update failed: {error}", {{"error", shell.update_notice.error}});
    if (shell.update_block == UpdateBlock::Managed)
        return std::string(i18n::translate("Update this launcher with your package manager."));
    // The translated word stands in when the program gave no downloads folder.
    const std::string folder =
        shell.downloads_folder ? *shell.downloads_folder : std::string(i18n::translate("Downloads"));
    return i18n::translate_with("Close this launcher, move it to {folder}, and open it there to enable updates.",
                                {{"folder", folder}});
}

std::optional<UpdateCard> update_card(const Shell& shell, bool flat) {
    const auto& notice = shell.update_notice;
    const std::string available(i18n::translate("A new version is available"));
    const auto launcher = [&] { return i18n::translate_with("Launcher {version}", {{"version", notice.version}}); };
    switch (notice.state) {
        case UpdateNotice::State::Downloading: {
            // Clamped before rounding, so the text stays between 0 and 100: 0.456 gives 46 and 1.2
            // gives 100. The fraction handed to the card is the one from the notice, not clamped.
            const auto per_cent = std::to_string(std::lround(std::clamp(notice.fraction, 0.0F, 1.0F) * 100));
            if (flat)
                return UpdateCard{i18n::translate_with("Launcher {version}  {percent}%",
                                                       {{"version", notice.version}, {"percent", per_cent}}),
                                  std::nullopt, notice.fraction, std::nullopt, {}};
            return UpdateCard{launcher(), per_cent + "%", notice.fraction, std::nullopt, {}};
        }
        case UpdateNotice::State::Ready:
            return UpdateCard{available, std::nullopt, std::nullopt, launcher(),
                              {{"update-launcher", std::string(i18n::translate("Update")), true}}};
        case UpdateNotice::State::Failed: {
            // Dismissing hides this state alone; a download in progress or one that is ready is
            // shown regardless.
            if (shell.update_notice_dismissed) return std::nullopt;
            UpdateCard card{available, std::nullopt, std::nullopt, update_notice_text(shell), {}};
            // A package manager's launcher is not downloaded by hand.
            if (shell.update_block != UpdateBlock::Managed)
                card.buttons.push_back({"download-launcher", std::string(i18n::translate("Download again")), true});
            card.buttons.push_back({"dismiss-launcher-update", std::string(i18n::translate("Dismiss")), !flat});
            return card;
        }
        case UpdateNotice::State::Idle:
        // A failed download stays recorded in the notice but has no card here.
        case UpdateNotice::State::DownloadFailed: return std::nullopt;
    }
    return std::nullopt;
}

// Adds ten seconds for each call, so it relies on being called every ten seconds. False means
// there is nothing left to count: the limit was reached or the partner is hidden.
bool partner_tick(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    if (settings.partner_seen_secs >= partner_seen_limit || settings.partner_hidden) return false;
    const auto before = settings.partner_seen_secs;
    settings.partner_seen_secs += 10;
    // At each minute, and on the last tick whatever count a hand-edited file started from.
    if (settings.partner_seen_secs % 60 == 0 || before + 10 >= partner_seen_limit) {
        bool saved = false;
        save(shell, settings, hooks, saved);
        if (hooks.redraw) hooks.redraw();
    }
    return true;
}

// One run of the pump: first the waiting messages and polls, then the timed duties, then at most
// one redraw. Returns whether something changed.
bool pump(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, bool glass) {
    bool changed = false;
    // Job answers go first, so the later steps work on a shell that already has them. The results
    // are joined with |=, which runs the right side even when `changed` is already true; a
    // short-circuiting || would leave messages taken from the receiver unapplied.
    for (auto& message : shell.job_receiver.take_all()) changed |= apply_message(shell, settings, hooks, std::move(message));
    for (auto& message : shell.sharing_receiver.take_all())
        changed |= apply_sharing_message(shell, hooks, std::move(message));
    changed |= refresh_sharing_status(shell, hooks, glass);
    for (auto& message : shell.servers_receiver.take_all())
        changed |= apply_server_message(shell, hooks, std::move(message));
    changed |= poll_servers(shell, hooks);
    for (auto& message : shell.browser_receiver.take_all())
        changed |= apply_browser_message(shell, hooks, std::move(message));
    changed |= open_start_project(shell, hooks);
    changed |= start_port_checks(shell, hooks);
    changed |= apply_project_answers(shell);
    for (auto& message : shell.github_receiver.take_all())
        changed |= apply_github_message(shell, settings, hooks, std::move(message));
    // toast_watch compares the current toast with the one it saw before, so a toast that stays up
    // does not count as a change on each run.
    if (hooks.current_toast) changed |= shell.toast_watch.changed(hooks.current_toast());
    // A running native build's elapsed time is redrawn once a second.
    changed |= native_tick(shell, hooks);
    // The sign-in pages show the private-window browser once it is known.
    changed |= read_private_browser(shell, hooks);
    // The claim windows asked again, and the redraw that ends a notice.
    changed |= wardrobe_tick(shell, hooks);
    // Strictly more than the period: the list is asked again only once it has passed.
    if (shell.release_list_requested_at && hooks.now() - *shell.release_list_requested_at > release_refresh_period)
        refresh_release_list(shell, hooks);
    // An account whose skin could not be fetched is asked again once its
    // minute is up, not only at the next page switch.
    retry_player_heads(shell, hooks);
    // A single redraw covers the run, however many messages it applied. Asking for the release
    // list or for a head does not count as a change; their answers do when they arrive.
    if (changed && hooks.redraw) hooks.redraw();
    return changed;
}

// Tells how long the pump may rest: zero when something has to be polled, a time when a duty is
// due later, unset when neither the release list nor a head is waiting for its time.
std::optional<std::chrono::nanoseconds> pump_rest(const Shell& shell, const ShellHooks& hooks) {
    // These states are watched by pump() on its runs and may change without a job message: the
    // Servers page, a native build's elapsed time, a toast on screen and the private browser still
    // being looked for.
    if (shell.page == Page::Servers || shell.native.started || shell.toast_watch.showing() ||
        shell.private_browser_warming)
        return std::chrono::nanoseconds::zero();
    const auto now = hooks.now();
    std::optional<std::chrono::nanoseconds> rest;
    // Strictly past the period, as the run itself asks.
    if (shell.release_list_requested_at)
        rest = *shell.release_list_requested_at + release_refresh_period - now + 1ms;
    // A head due to be asked again wakes the pump at its time.
    if (const auto retry = next_head_retry(shell)) {
        const std::chrono::nanoseconds left = *retry - now;
        // The earlier of the two duties decides. With no release list asked for yet, the head's
        // time stands alone.
        rest = rest ? std::min(*rest, left) : left;
    }
    if (!rest) return std::nullopt;
    // A duty already overdue gives a negative time, such as -5 s for a head due five seconds ago,
    // and is answered with zero.
    return std::max<std::chrono::nanoseconds>(*rest, std::chrono::nanoseconds::zero());
}

}  // namespace launcher_view
