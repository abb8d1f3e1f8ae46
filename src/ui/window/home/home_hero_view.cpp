// The home page's hero: the edition card, the flat play card, the version
// picker, the folder menu, the friend's join field, the side panel and the
// player's picture behind the flat hero; the menus' openers.
#include "window/home/home_hero_view.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QTimer>
#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "launcher_view/shared/widths.hpp"
#include "launcher_view/versions/versions.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "themes/background.hpp"
#include "window/home/home_view.hpp"
#include "window/home/home_worlds_view.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shell/selected_instance.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// Turns the launcher's state into the maps QML reads for the hero, and turns clicks back into
// changes of that state. Reading goes through values_, which calls compute and holds the maps that
// the shown_ getters hand out. Most actions change the shared shell or settings and then ask the
// launcher to redraw. Facts that must be asked for (the card's facts, the screenshot count) are
// fetched by the two ask_ methods and kept in members, so building a map sends no request for
// them. The launcher is held weakly, so code that needs it locks it first and falls back to an
// empty, hidden or default result, or does nothing, when it is gone.
QString q(const std::string& text) { return QString::fromStdString(text); }

// The shell's own clock, not the system's: the one-second waits below compare instants, so both
// ends of a wait must come from this same hook.
launcher_view::Instant now_of(launcher_view::Launcher& live) {
    return live.shell_hooks.now();
}

}  // namespace

// The signals stand in the order of the Value enum, so a new value needs its signal at the same
// place in this list. values_ is declared before page_ and launcher_ and is therefore built first;
// compute must not run before this constructor has finished, since the maps read both.
HomeHeroView::HomeHeroView(HomeView& page, QObject* parent)
    : QObject(parent),
      values_(*this, &HomeHeroView::compute,
              {&HomeHeroView::editionCardChanged, &HomeHeroView::flatPlayChanged, &HomeHeroView::pickerChanged,
               &HomeHeroView::folderChanged, &HomeHeroView::joinChanged, &HomeHeroView::sidePanelChanged,
               &HomeHeroView::backgroundChanged}),
      page_(page) {}

// Builds one value afresh from the current state. Count only marks the end of the enum; it yields
// an invalid QVariant, which toMap turns into an empty map.
QVariant HomeHeroView::compute(Value value) const {
    switch (value) {
        case Value::EditionCard: return edition_card();
        case Value::FlatPlay: return flat_play();
        case Value::Picker: return picker();
        case Value::Folder: return folder();
        case Value::Join: return join();
        case Value::SidePanel: return side_panel();
        case Value::Background: return background();
        case Value::Count: break;
    }
    return {};
}

// Refreshes what edition_card later reads through card_facts; the map itself cannot ask, since it
// is built in a const method.
void HomeHeroView::ask_card_facts(launcher_view::Launcher& live) {
    const auto now = now_of(live);
    // Asked at 10.0 s, a call at 10.4 s returns here, and one at 11.0 s asks again because the
    // difference is no longer below one second.
    if (card_facts_ && now - card_facts_->asked < std::chrono::seconds(1)) return;
    // The defaults are stamped with the time before the call is tried. A failed call therefore
    // also waits a second before the next try, and until then the card has no stats page and an
    // unanswered consent.
    CardFacts facts{std::nullopt, false, now};
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::HomeFacts{})) {
            facts.stats_page = std::move(answer->stats_page);
            facts.consent_answered = answer->consent_answered;
        }
    card_facts_ = std::move(facts);
}

// Returns a reference in both cases, so the empty facts used before the first ask have to be
// static to outlive the call.
const HomeHeroView::CardFacts& HomeHeroView::card_facts() const {
    static const CardFacts none{};
    return card_facts_ ? *card_facts_ : none;
}

// Counted in the background while the folder menu is open, and again a second
// after each answer, so the count follows pictures the game saves meanwhile.
void HomeHeroView::ask_screenshot_count(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    // A closed menu stops the cycle here, and an answer that arrives meanwhile stays in the lists
    // until the next opening drops it.
    if (!folder_open_) return;
    const auto now = now_of(live);
    auto& lists = live.shell.home_lists;
    if (lists.shots_counted) {
        const auto counted = std::move(*lists.shots_counted);
        // The answer is taken out before it is looked at, so it counts once; one for an instance
        // that is no longer selected is dropped without touching the count.
        lists.shots_counted.reset();
        if (counted.instance == instance.id) {
            // A failed count shows as 0 rather than as no count. The time stored is that of taking
            // the answer, not of starting the job, so the second runs from here.
            shots_ = std::pair(counted.error ? 0 : counted.count, now);
            // The timer only asks for a redraw and does not count by itself. With this object as
            // its context it does not fire after the view is destroyed, and it does nothing once
            // the menu is closed.
            QTimer::singleShot(std::chrono::seconds(1), this, [this] {
                if (auto again = launcher_.lock(); again && folder_open_) again->redraw();
            });
        }
    }
    // One count at a time, and none within a second of the last: redraws come for many other
    // reasons and would otherwise each start a job.
    if (lists.shots_counting || (shots_ && now - shots_->second < std::chrono::seconds(1))) return;
    // True means the job has started, and its answer is taken from home_lists on a later call.
    if (launcher_view::count_screenshots(lists, live.shell_hooks.start_job, instance.id)) return;
    // A window that cannot start the job counts them here.
    std::uint64_t count = 0;
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::ScreenshotCount{instance.id}))
            count = answer->count;
    // Stored even when the call failed, as 0, so the direct count also keeps the one-second wait.
    shots_ = std::pair(count, now);
}

// Gathers the facts, lets home::edition_card decide what is shown, and only converts the result
// for QML.
QVariantMap HomeHeroView::edition_card() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto* instance = selected_instance(*live);
    home::EditionFacts f;
    // A Java instance is labelled by its game and loader and leaves the tag and readiness at their
    // defaults; any other case, no instance included, goes by the version that would be played.
    if (instance && instance->java) {
        std::optional<std::pair<std::uint8_t, std::string>> loader;
        if (instance->java->loader)
            loader = std::pair(static_cast<std::uint8_t>(instance->java->loader->kind), instance->java->loader->version);
        f.minecraft_version = home::java_game_label(instance->java->minecraft, loader);
    } else if (const auto tag = HomeView::playing_version(*live)) {
        f.tag = *tag;
        const auto& r = page_.readiness(*live, *tag);
        f.ready = r.prepared;
        f.minecraft_version = r.pin;
    }
    if (instance) {
        f.instance = instance->name;
        f.played_secs = instance->played_secs;
        // last_played is in seconds since the epoch. It stays unset for an instance that has never
        // been played, instead of becoming a date in 1970.
        if (instance->last_played)
            f.last_played = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance->last_played)));
    }
    const auto& program = card_facts();
    // The newest counts the pollers posted; none before their first answer.
    f.players_now = live->shell.live_count;
    f.official_players = live->shell.official_server_players;
    f.stats_page = program.stats_page;
    f.consent_answered = program.consent_answered;
    f.ping_notice_seen = live->settings.ping_notice_seen;
    f.update = live->shell.latest_release;
    // The title is filled in only when the newest release is found in the list and is a nightly; a
    // tag missing from the list still counts as an update, without that title.
    if (f.update) {
        const auto& list = live->shell.release_records;
        if (const auto r = std::ranges::find(list, *f.update, &shell_messages::ListedRelease::tag);
            r != list.end() && r->nightly)
            f.update_nightly_title = r->title;
    }
    f.installing_tag = live->shell.installing_tag;
    f.install_progress = live->shell.download_fraction;
    // The system clock here, unlike the waits above, because the last played time is a calendar
    // time and not an instant of the shell's clock.
    const auto card = home::edition_card(f, std::chrono::system_clock::now());
    // A missing line becomes an empty string, so QML sees the same key whether or not there is
    // something to show.
    const auto optional = [](const std::optional<std::string>& text) { return text ? q(*text) : QString(); };
    return {{"ready", card.ready},
            {"status", q(card.status)},
            {"playingNow", optional(card.playing_now)},
            {"playingNowLink", card.playing_now_link},
            {"officialPlayers", optional(card.official_players)},
            {"title", q(card.title)},
            {"icon", card.icon},
            {"initial", instance ? q(launcher_view::letter_tile(instance->name, std::nullopt, 0, 38).letter) : QString()},
            {"iconLook", instance && page_.icons() ? instance_look(*page_.icons(), *instance, live->page().ports, 56, live->scale_factor)
                                            : QVariantMap()},
            {"playTime", optional(card.play_time)},
            {"updateLine", optional(card.update_line)},
            {"installPercent", optional(card.install_percent)},
            {"installFraction", static_cast<double>(live->shell.download_fraction)},
            // The bar grows from the fraction shown before the latest report.
            {"installPrevious", static_cast<double>(live->shell.previous_fraction)},
            {"installLabel", q(std::string(i18n::translate("Install")))},
            {"pingNotice", card.ping_notice},
            {"pingTitle", q(home::ping_notice_title())},
            {"pingBody", q(home::ping_notice_body())},
            {"pingOk", q(std::string(i18n::translate("Got it")))}};
}

// While a preparation runs, the card carries the progress label and Cancel, and has no Mods or
// Folder labels.
QVariantMap HomeHeroView::flat_play() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto& shell = live->shell;
    if (shell.prepare.preparing) {
        const auto ready = home::getting_ready(shell.prepare.figures, shell.prepare.preview);
        return {{"preparing", true}, {"label", q(ready.label)}, {"enabled", false}, {"cancel", ready.cancel},
                {"cancelLabel", q(std::string(i18n::translate("Cancel")))}};
    }
    // The preparing case has returned above, so false is passed for it; flatPlayClicked passes the
    // real value because it has no such early return.
    const auto play = home::flat_play(shell.game.running.has_value(), shell.game.starting.has_value(), false);
    return {{"preparing", false}, {"label", q(play.label)}, {"enabled", play.enabled}, {"cancel", false},
            {"modsLabel", q(std::string(i18n::translate("Mods")))},
            {"folderLabel", q(std::string(i18n::translate("Folder")))}};
}

// Hidden for a Java instance, but shown when no instance is selected at all. pickVersion builds
// the same entries again to find a clicked id, so both must pass the same arguments.
QVariantMap HomeHeroView::picker() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!live || (instance && instance->java)) return {{"shown", false}};
    const auto playing = HomeView::playing_version(*live);
    const bool wide = page_.viewport_width() >= launcher_view::wide_window_width;
    QVariantList entries;
    for (const auto& entry : home::picker_entries(live->shell.installed_versions, live->settings.selected, playing))
        entries.append(QVariantMap{
            {"id", q(entry.id)},
            {"title", q(entry.title)},
            {"detail", entry.newest ? q(std::string(i18n::translate("Newest \u00b7 follows updates"))) : q(entry.tag)},
            {"newest", entry.newest},
            {"current", entry.current}});
    return {{"shown", true},
            {"caption", q(std::string(i18n::translate("Version")))},
            {"label", q(home::picker_label(playing))},
            {"open", live->shell.version_picker_open},
            {"minWidth", wide ? 220 : 170},
            {"entries", entries},
            {"autoUpdate", q(std::string(i18n::translate("auto-update")))},
            {"manageTitle", q(std::string(i18n::translate("Manage versions")))},
            {"manageDetail", q(std::string(i18n::translate("Install, remove and pick versions")))}};
}

// The button is shown for any selected instance, while the entries are built only when the menu is
// open, so a closed menu costs no path or text work.
QVariantMap HomeHeroView::folder() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    QVariantList entries;
    if (folder_open_) {
        // Used by display_path for the shown paths; an unknown home folder is passed as an empty
        // string.
        const auto home_dir = live->start.home.value_or(std::string());
        // The ids given to this helper are the strings folderEntry compares with; a row renamed
        // here alone would do nothing when clicked.
        const auto row = [&](const char* id, std::string title, std::string detail) {
            entries.append(QVariantMap{{"id", QString::fromLatin1(id)}, {"title", q(title)}, {"detail", q(detail)}});
        };
        row("folder-instance", std::string(i18n::translate("Open the instance folder")),
            launcher_view::display_path(instance->folder.string(), home_dir));
        // No count until the first one of this opening answers.
        const auto shots = shots_ ? shots_->first : 0;
        // Three cases: no answer yet gives an empty detail, 1 gives the singular text, and other
        // counts, 0 included, give the plural, as in "0 screenshots" or "5 screenshots".
        row("folder-shots", std::string(i18n::translate("Open the screenshots folder")),
            !shots_      ? std::string()
            : shots == 1 ? std::string(i18n::translate("1 screenshot"))
                         : i18n::translate_with("{count} screenshots", {{"count", std::to_string(shots)}}));
        // A Java instance has no such row, since the setting it changes belongs to the other kind.
        if (!instance->java)
            row("folder-minecraft", std::string(i18n::translate("Choose the Minecraft folder")),
                live->settings.minecraft_dir ? launcher_view::display_path(live->settings.minecraft_dir->string(), home_dir)
                                             : std::string(i18n::translate("Not found")));
        row("folder-edit-instance", std::string(i18n::translate("Edit instance")),
            i18n::translate_with("Edit {name}", {{"name", instance->name}}));
    }
    // The extra part stays visible while the menu is open even if the pointer has left the button.
    return {{"shown", true}, {"open", folder_open_}, {"more", folder_open_ || folder_hovered_}, {"entries", entries}};
}

// Takes the code straight from the text field's state, so joinTyped can republish this one value
// after a key press. With no version to play, the tag stays unset and the build unprepared.
QVariantMap HomeHeroView::join() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::FriendCode));
    home::JoinFacts f;
    if (field) f.code = field->text;
    if (auto tag = HomeView::playing_version(*live)) {
        f.tag = *tag;
        f.prepared = page_.readiness(*live, *tag).prepared;
    }
    f.running = live->shell.game.running.has_value();
    f.starting = live->shell.game.starting.has_value();
    f.preparing = live->shell.prepare.preparing;
    const std::string label(i18n::translate("Join"));
    // Measured from the translated label, so a longer word widens the button and the whole field
    // together: a room of 60 gives a width of 316.
    const double room = home::join_button_room(label);
    const bool wide = page_.viewport_width() >= launcher_view::wide_window_width;
    return {{"enabled", home::join_enabled(f)},
            {"label", q(label)},
            {"placeholder", q(std::string(i18n::translate(wide ? "Paste a friend's invite code" : "Paste an invite code")))},
            {"flatPlaceholder", q(std::string(i18n::translate("Paste an invite code")))},
            {"room", room},
            {"width", room + 256}};
}

// Shown without a selected instance too, but not for a Java one. The notes part stays an empty map
// until the release list is loaded and holds a highlight for the version in play.
QVariantMap HomeHeroView::side_panel() const {
    auto live = launcher_.lock();
    if (!live) return {{"shown", false}};
    const auto* instance = selected_instance(*live);
    if (instance && instance->java) return {{"shown", false}};
    QVariantMap whats_new;
    const auto tag = HomeView::playing_version(*live);
    if (tag && live->shell.releases == launcher_view::Shell::Releases::Loaded) {
        // Only the release in play is copied: the panel is read at every redraw.
        const auto& list = live->shell.release_records;
        std::vector<home::NotesRelease> releases;
        // At most one release is passed on; when the tag is not in the list, the vector stays
        // empty.
        if (const auto r = std::ranges::find(list, *tag, &shell_messages::ListedRelease::tag); r != list.end())
            releases.push_back({r->tag, r->title, r->notes, r->date, r->nightly, r->prerelease});
        if (const auto found = home::whats_new(releases, *tag))
            whats_new = {{"title", q(std::string(i18n::translate("What's new")))},
                         {"version", q(found->version)},
                         {"text", q(found->highlight)}};
    }
    return {{"shown", true}, {"whatsNew", whats_new}, {"joinTitle", q(std::string(i18n::translate("Join a friend")))}};
}

// The code must be in the shell before play_if_ready runs, because the start reads it from there.
void HomeHeroView::joinFriend() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::FriendCode));
    if (!field || !home::invite_code_valid(field->text)) return;
    // The code as typed; the play takes it for this one start. The play is
    // Play's own, so an unprepared build or a busy game starts nothing and a
    // pending native rebuild is built first.
    live->shell.game.join_code = field->text;
    live->shell.version_picker_open = false;
    page_.play_if_ready();
    // If no start began, the code is dropped; left in place, it would make a later plain Play join
    // this friend.
    if (!live->shell.game.starting) live->shell.game.join_code.reset();
    live->redraw();
}

// The answer is ignored and no redraw is asked for here.
void HomeHeroView::cancelDownload() {
    auto live = launcher_.lock();
    if (live && live->shell_hooks.call) (void)shell_messages::call(live->shell_hooks.call, shell_messages::CancelDownload{});
}

// The press outside a menu comes before the click. Without the check, a press that had just closed
// the menu would be followed by a click that toggled it open again.
void HomeHeroView::togglePicker(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!HomeView::dismissed_here(*live, x, y)) live->shell.version_picker_open = !live->shell.version_picker_open;
    live->redraw();
}

// Closes the folder menu whether the play menu opens or closes, but leaves the version picker
// alone.
void HomeHeroView::togglePlayMenu(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!HomeView::dismissed_here(*live, x, y)) {
        live->shell.game.play_menu_open = !live->shell.game.play_menu_open;
        page_.forget_shortcut();
        // One of the play and folder menus at a time.
        folder_open_ = false;
    }
    live->redraw();
}

// The counterpart of togglePlayMenu; the two flags live in different objects, so each toggle has
// to clear the other's.
void HomeHeroView::toggleFolderMenu(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!HomeView::dismissed_here(*live, x, y)) {
        folder_open_ = !folder_open_;
        live->shell.game.play_menu_open = false;
        // Each opening counts afresh.
        shots_.reset();
        // An answer left over from the previous opening would otherwise be taken as the first
        // count of this one.
        live->shell.home_lists.shots_counted.reset();
    }
    live->redraw();
}

// Each menu is judged by its own flag, so one press can close several. For example, a press
// outside everything with both the play menu and the picker open closes both.
void HomeHeroView::pressedOutside(int x, int y, bool in_hero, bool in_picker, bool in_world_menu) {
    auto live = launcher_.lock();
    if (!live) return;
    bool closed = false;
    // close_menu both closes and reports whether there was something to close, so it must not be
    // called for a press inside the world's menu.
    if (!in_world_menu && page_.worlds().close_menu()) closed = true;
    if (!in_hero && (live->shell.game.play_menu_open || folder_open_)) {
        live->shell.game.play_menu_open = false;
        folder_open_ = false;
        closed = true;
    }
    if (!in_picker && live->shell.version_picker_open) {
        live->shell.version_picker_open = false;
        closed = true;
    }
    // A press that closed nothing must leave no dismissal behind, or the click that ends it could
    // be swallowed by one of the toggles.
    if (!closed) return;
    // The flag and the point go together: they are the trace of this press, so that the click
    // ending it does not reopen a menu.
    live->shell.menu_dismissed = true;
    live->shell.menu_dismiss_point = {double(x), double(y)};
    live->redraw();
}

// Looks the id up in a freshly built list instead of trusting the click, so an id that has gone
// since the menu was drawn changes nothing and just closes the picker.
void HomeHeroView::pickVersion(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto* instance = selected_instance(*live);
    for (const auto& entry :
         home::picker_entries(live->shell.installed_versions, live->settings.selected, HomeView::playing_version(*live))) {
        if (q(entry.id) != id || !instance) continue;
        if (live->shell_hooks.call) {
            auto answer = shell_messages::call(live->shell_hooks.call,
                                               shell_messages::SetInstanceVersion{instance->id, home::pin_for(entry)});
            // A refusal is shown where a failed start is shown, as the play error.
            if (!answer) live->shell.game.play_error = answer.error().message();
        }
        // Marked after a failed call too, so the lists are read again rather than assumed to match
        // the pick.
        live->shell.lists_stale = true;
    }
    live->shell.version_picker_open = false;
    live->redraw();
}

void HomeHeroView::manageVersions() {
    auto live = launcher_.lock();
    if (!live) return;
    // Closed before the page changes, so that the picker is not still open on coming back to the
    // home page.
    live->shell.version_picker_open = false;
    live->switch_page(launcher_view::Page::Versions);
    live->redraw();
}

void HomeHeroView::openModsTab() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.home_tab = launcher_view::HomeTab::Mods;
    live->redraw();
}

void HomeHeroView::openModsPage() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Mods);
    live->redraw();
}

void HomeHeroView::openFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    // The opener is a callback that may not be set; then, or with no instance, the click only
    // redraws.
    if (instance && page_.open_folder) page_.open_folder(instance->folder);
    if (live) live->redraw();
}

// Carries out one row of the menu built by folder. The menu closes first, whichever row was
// clicked, and an unknown id does nothing more.
void HomeHeroView::folderEntry(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    folder_open_ = false;
    const auto* instance = selected_instance(*live);
    if (!instance) return;
    if (id == QLatin1String("folder-instance") && page_.open_folder) page_.open_folder(instance->folder);
    else if (id == QLatin1String("folder-shots") && page_.open_folder) page_.open_folder(instance->folder / "screenshots");
    else if (id == QLatin1String("folder-minecraft")) {
        // An answer given by the test environment takes the place of the system's dialog; an empty
        // one chooses nothing and leaves the setting as it was.
        if (const auto answer = test_env::file_dialog_answer()) {
            if (!answer->isEmpty()) minecraftFolderChosen(answer->front());
            live->redraw();
            return;
        }
        // The dialog is opened by the page, and its choice comes back later through
        // minecraftFolderChosen, so nothing is saved at this point.
        emit minecraftFolderWanted();
    } else if (id == QLatin1String("folder-edit-instance")) {
        new_instance::open_instance_dialog(*live, instance->id);
    }
    live->redraw();
}

void HomeHeroView::minecraftFolderChosen(const QUrl& folder) {
    auto live = launcher_.lock();
    // Only a local folder can be the setting; another kind of address, or an empty one, leaves the
    // old value in place.
    if (!live || !folder.isLocalFile()) return;
    live->settings.minecraft_dir = std::filesystem::path(folder.toLocalFile().toStdString());
    HomeView::save_settings(*live);
    live->redraw();
}

void HomeHeroView::installUpdate() {
    auto live = launcher_.lock();
    if (!live) return;
    // As Settings' Install and the automatic install do: an older build the player chose stays chosen.
    launcher_view::install_newest_release(live->shell, live->settings, live->shell_hooks);
    live->redraw();
}

void HomeHeroView::pingNoticeSeen() {
    auto live = launcher_.lock();
    if (!live) return;
    // Kept for the run even when the save fails.
    live->settings.ping_notice_seen = true;
    HomeView::save_settings(*live);
    live->redraw();
}

void HomeHeroView::openStats() {
    auto live = launcher_.lock();
    if (live && live->shell_hooks.call) (void)shell_messages::call(live->shell_hooks.call, shell_messages::OpenStats{});
}

void HomeHeroView::openServers() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Servers);
    live->redraw();
}

void HomeHeroView::setFolderHovered(bool hovered) {
    // Repeated reports of the same state would publish for nothing. A real change publishes the
    // page's values directly, without a redraw of the launcher.
    if (hovered == folder_hovered_) return;
    folder_hovered_ = hovered;
    page_.publish();
}

// Starts the game when it can be started and prepares it otherwise, so a first click on an
// unprepared build leads to page_.prepare and not to a start.
void HomeHeroView::flatPlayClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto& shell = live->shell;
    // The same rule that greys the button is checked again at the click, since the state may have
    // changed after the card was drawn.
    if (!home::flat_play(shell.game.running.has_value(), shell.game.starting.has_value(), shell.prepare.preparing).enabled)
        return;
    live->shell.version_picker_open = false;
    const auto f = page_.facts(*live);
    const auto* instance = selected_instance(*live);
    // With no instance selected the ask names none. The same ask serves both the start and the
    // preparation, so both concern the same instance.
    const launcher_view::PlayAsk ask{instance ? std::optional(instance->id) : std::nullopt, f.java};
    // A Java instance goes straight to the start whatever ready says; for the others ready decides
    // between starting and preparing.
    if (f.java || f.ready)
        HomeView::play_or_build_first(*live, ask, f.version);
    else
        page_.prepare(*live, ask);
    live->redraw();
}

// Hidden without a launcher root, because the picture's path is looked up under it.
QVariantMap HomeHeroView::background() const {
    auto live = launcher_.lock();
    const auto& root = page_.launcher_root();
    if (!live || root.empty()) return {{"shown", false}};
    // A named file that is gone shows no picture; one that cannot be decoded
    // leaves the Image empty, with the same look.
    const auto picture = themes::background_picture_path(root, live->settings.background);
    if (!picture) return {{"shown", false}};
    return {{"shown", true}, {"url", QUrl::fromLocalFile(QString::fromStdString(picture->string()))}};
}

// Width and height are logical, so the scale factor is passed along; without a launcher it counts
// as 1.0. The result is cut to a whole number, not rounded.
int HomeHeroView::backgroundSide(qreal width, qreal height) const {
    auto live = launcher_.lock();
    return static_cast<int>(home::background_side(width, height, live ? live->scale_factor : 1.0));
}

}  // namespace window
