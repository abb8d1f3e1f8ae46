// The home page: the Play button, its menu, the preparation, the editions
// and the tabs, and its parts made, asked for and published together.
#include "window/home/home_view.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "run_context/folders.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/mod_calls.hpp"
#include "window/home/home_hero_view.hpp"
#include "window/home/home_lists_view.hpp"
#include "window/home/home_overview_view.hpp"
#include "window/home/home_screenshots_view.hpp"
#include "window/home/home_worlds_view.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {

// Turns launcher state into the values QML binds to on the home page, and turns the page's clicks
// into launcher calls. Data takes two steps: ask_program calls the program and keeps the answers
// in members such as readiness_, shortcut_ and tab_counts_, then publish has compute build the
// values from those answers and the shell's state. An answer therefore shows with the next publish
// after it. The launcher is held weakly and locked again on use, so the values fall back to empty
// or default ones when it is gone. The signals given to values_ stand in the same order as
// compute's cases, and a new value needs its place in both.
HomeView::HomeView(QObject* parent)
    : QObject(parent),
      values_(*this, &HomeView::compute,
              {&HomeView::titleChanged, &HomeView::playChanged, &HomeView::playErrorChanged, &HomeView::noVersionChanged,
               &HomeView::menuOpenChanged, &HomeView::menuEntriesChanged, &HomeView::preparationChanged,
               &HomeView::prepareErrorChanged, &HomeView::playTimeChanged, &HomeView::editionsChanged,
               &HomeView::tabsChanged, &HomeView::tabEntriesChanged}),
      hero_(new HomeHeroView(*this, this)),
      overview_(new HomeOverviewView(*this, this)),
      lists_(new HomeListsView(*this, this)),
      worlds_(new HomeWorldsView(*this, this)),
      screenshots_(new HomeScreenshotsView(*this, this)) {}

// The parts get the launcher before publish runs, because publish computes their values along with
// the page's own. The pointer is moved into launcher_ last, since the lines above still copy from
// it.
void HomeView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    hero_->attach(launcher);
    overview_->attach(launcher);
    lists_->attach(launcher);
    worlds_->attach(launcher);
    screenshots_->attach(launcher);
    launcher_ = std::move(launcher);
    publish();
}

void HomeView::refresh() {
    // The parts bring their own state up to date first, so the publish below already shows it.
    // Without a launcher there is nothing to update, but publish still runs and gives the empty
    // values.
    if (auto live = launcher_.lock()) {
        overview_->prepare_memory_card(*live);
        worlds_->relist_datapacks_after_installs(*live);
    }
    publish();
}

// Builds one value afresh from the present state. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a value added without its case.
QVariant HomeView::compute(Value value) const {
    switch (value) {
        case Value::Title: return title();
        case Value::Play: return play();
        case Value::PlayError: return play_error();
        case Value::NoVersion: return no_version();
        case Value::MenuOpen: return menu_open();
        case Value::MenuEntries: return menu_entries();
        case Value::Preparation: return preparation();
        case Value::PrepareError: return prepare_error();
        case Value::PlayTime: return play_time();
        case Value::Editions: return editions();
        case Value::Tabs: return tabs();
        case Value::TabEntries: return tab_list();
        // Count is the number of values, not one of them. It leaves the switch and ends in the
        // invalid QVariant below.
        case Value::Count: break;
    }
    return {};
}

void HomeView::publish() {
    // The page first: its tabs and its no-version page decide which of the
    // parts' items are made.
    const std::array<PublishedValues*, 6> views = {&values_,           &hero_->published(),   &overview_->published(),
                                                   &screenshots_->published(), &worlds_->published(), &lists_->published()};
    // While another page is shown nothing is computed: the views are marked stale and left at
    // that. A launcher that is gone does not take this way out, so the views then go on to publish
    // their empty values.
    if (auto live = launcher_.lock(); live && live->shell.page != launcher_view::Page::Home) {
        for (auto* view : views) view->mark_stale();
        return;
    }
    // All computed before any is told: a binding a signal re-runs reads only
    // new values, of whichever of the page's views.
    for (auto* view : views) view->take();
    for (auto* view : views) view->tell_taken();
}

namespace {

// An absent tag counts as not installed, which lets callers pass an optional version without
// checking it first.
bool installed(const launcher_view::Shell& shell, const std::optional<std::string>& tag) {
    return tag && std::ranges::find(shell.installed_versions, *tag) != shell.installed_versions.end();
}

}  // namespace

// The build Play would start for the selected instance. A Java Edition instance has none.
// Otherwise the instance's own version wins if it is installed, then the version selected in the
// settings. With "a" set on the instance but not installed and "b" selected and installed, the
// result is "b"; with neither installed it is nullopt.
std::optional<std::string> HomeView::playing_version(launcher_view::Launcher& live) {
    const auto* instance = selected_instance(live);
    if (instance && instance->java) return std::nullopt;
    if (instance && installed(live.shell, instance->version)) return instance->version;
    if (installed(live.shell, live.settings.selected)) return live.settings.selected;
    return std::nullopt;
}

bool HomeView::can_start(launcher_view::Launcher& live, const instances::ListedInstance& instance) const {
    // A Java Edition instance passes no tag, and the && below then skips readiness, which needs
    // one. Readiness here is the answer ask_readiness last kept, so this method makes no call to
    // the program for it.
    const auto tag = instance.java ? std::nullopt : playing_version(live);
    return launcher_view::can_start_game(live.shell, instance.java.has_value(), tag,
                                         tag && readiness(live, *tag).prepared);
}

// A key's click comes at (-1, -1), where no press ever was, so it always toggles.
bool HomeView::dismissed_here(launcher_view::Launcher& live, int x, int y) {
    // The mark is cleared whether or not the point matches, so one dismissal can hold back one
    // click at most and a later click elsewhere is not swallowed.
    const bool dismissed = std::exchange(live.shell.menu_dismissed, false);
    // True for a click at the very point whose press closed the menu: that click must not open it
    // again.
    return dismissed && live.shell.menu_dismiss_point == std::array<double, 2>{double(x), double(y)};
}

// A failed save keeps the new value in this window and says so in the
// settings-save banner, which offers the retry.
void HomeView::save_settings(launcher_view::Launcher& live) {
    // Without the hook nothing is saved and the banner's error stays as it was.
    if (!live.save_settings) return;
    auto saved = live.save_settings(live.settings);
    // A save that succeeds also takes down the error left by an earlier one.
    if (saved) live.shell.settings_save_error.reset();
    else live.shell.settings_save_error = saved.error().message();
}

std::optional<std::filesystem::path> HomeView::log_folder(launcher_view::Launcher& live) {
    // The console's lines are the running or last game's, whichever instance is selected now.
    const auto& game = live.shell.game;
    // The running game comes before the last one. A run whose instance is no longer listed matches
    // nothing, so the search goes on to the next run and then to the selected instance below.
    for (const auto& run : {game.running, game.last_run})
        if (run)
            for (const auto& other : live.page().instances)
                if (other.id == *run) return other.folder;
    const auto* instance = selected_instance(live);
    if (instance) return instance->folder;
    return std::nullopt;
}

}  // namespace window

namespace window {

// Asks whether a build is prepared and keeps the answer in readiness_ for readiness() to read. The
// same question within a second is dropped, because this can be called often and the call holds up
// the caller. Asked at 10.0 s, a repeat at 10.4 s returns early and one at 11.0 s asks again.
// Another tag, or a changed count of ended preparations, asks at once.
void HomeView::ask_readiness(launcher_view::Launcher& live, const std::string& tag) {
    const auto now = live.shell_hooks.now();
    const auto ended = live.shell.prepare.ended;
    if (readiness_ && readiness_->tag == tag && readiness_->ended == ended && now - readiness_->asked < std::chrono::seconds(1))
        return;
    // The answer is kept with the tag, the ended count and the time it was asked, which are the
    // three things the test above compares.
    Readiness r{tag, true, true, {}, ended, now};
    // A build the program cannot tell about counts as not prepared.
    r.prepared = false;
    // A missing hook or a failed call still leaves an entry behind, with prepared false. The
    // failure is thus remembered for a second too, instead of being repeated at each call.
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::VersionReadiness{tag})) {
            r.prepared = answer->prepared;
            r.sounds = answer->sounds;
            r.pin = std::move(answer->pin);
        }
    readiness_ = std::move(r);
}

// Reads the kept answer without asking. The reference points at readiness_ itself or at a static,
// so it must not be held across a call to ask_readiness, which overwrites readiness_.
const HomeView::Readiness& HomeView::readiness(launcher_view::Launcher& live, const std::string& tag) const {
    // Not yet asked about this build: not prepared, as a build the program cannot tell about.
    static const Readiness unknown{{}, false, true, {}, 0, {}};
    // Age is not checked here: an answer older than a second stands until a new one replaces it.
    // Once a preparation ends, though, the kept answer no longer matches, and the build counts as
    // not prepared until it is asked about again.
    if (readiness_ && readiness_->tag == tag && readiness_->ended == live.shell.prepare.ended) return *readiness_;
    return unknown;
}

// Gathers what the getters need from the program, so that building the values can work from kept
// answers. The order matters: readiness comes first because the steps after it can depend on it,
// and what marks counts stale comes before what counts.
void HomeView::ask_program(launcher_view::Launcher& live) {
    if (live.shell.page != launcher_view::Page::Home) return;
    const auto* instance = selected_instance(live);
    const auto tag = playing_version(live);
    if (tag) ask_readiness(live, *tag);
    hero_->ask_card_facts(live);
    overview_->ask_crash_discord(live);
    // The rest belongs to one instance, so with none selected only the readiness, the card's facts
    // and the crash panel's question have been handled.
    if (!instance) return;
    // The state held for one instance is brought over to this one before the asks below refill it.
    screenshots_->keep_to(live, *instance);
    overview_->keep_launch_panel(live, *instance);
    overview_->keep_export_panel(live, *instance);
    // The menus' facts only while they are open, the only places that show them.
    if (live.shell.game.play_menu_open && (!shortcut_ || shortcut_->first != instance->id)) {
        bool has = false;
        // A failed call is kept as "no shortcut" under this instance's id, so it is not repeated
        // while the menu stays open.
        if (live.shell_hooks.call)
            if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::InstanceShortcut{instance->id, false}))
                has = answer->has;
        shortcut_ = std::pair(instance->id, has);
    }
    hero_->ask_screenshot_count(live, *instance);
    // Must come before ask_tab_counts: a changed stamp sets counts_stale_, which that method
    // consumes. In the other order the new count would wait for the next pass.
    compare_mods_stamp(live, *instance);
    ask_tab_counts(live, *instance);
    overview_->ask_card_shortcut(live, *instance);
    // The flat Overview's "Playing offline" row, shown with the Overview rows.
    if (instance->java || tag) overview_->ask_players(live);
    // The list of the tab shown, under the same conditions its value is shown.
    using launcher_view::HomeTab;
    // The chosen tab is what was last picked; the shown one is that choice set against the tabs
    // the instance has. They can differ, for example when Mods was picked and the instance
    // selected now has no such tab.
    const auto chosen = live.shell.home_tab;
    const auto shown = shown_tab(live);
    if (chosen == HomeTab::Worlds) worlds_->ask_worlds(live, *instance);
    // The pictures are read for every tab: their count decides whether the Screenshots tab is there.
    screenshots_->ask_shots(live, *instance);
    if (shown == HomeTab::Multiplayer) lists_->ask_servers(live, *instance);
    // Both must be Mods: when the page merely falls back to a tab, the choice was another one and
    // the rows are not read for it.
    if (chosen == HomeTab::Mods && shown == HomeTab::Mods) lists_->ask_mods(live, *instance);
}

void HomeView::ask_program() {
    if (auto live = launcher_.lock()) ask_program(*live);
}

// Collects one snapshot for the functions in home:: that decide the button, the menu and the
// no-version page, so all of them judge by the same facts. It reads kept answers and makes no call
// to the program.
home::PlayFacts HomeView::facts(launcher_view::Launcher& live) const {
    home::PlayFacts f;
    const auto& shell = live.shell;
    const auto* instance = selected_instance(live);
    f.java = instance && instance->java;
    // An empty version means there is no build to play: a Java Edition instance, or neither
    // candidate installed. Other methods here test for that empty string.
    if (auto tag = playing_version(live)) f.version = std::move(*tag);
    if (!f.version.empty()) {
        const auto& r = readiness(live, f.version);
        f.ready = r.prepared;
        f.pin = r.pin;
    }
    // The version set on the instance itself, kept apart from f.version, which may have fallen
    // back to the one selected in the settings.
    if (instance) f.pinned = instance->version;
    // Asked once for each opening of the menu, the only place that shows it.
    if (instance && shell.game.play_menu_open && shortcut_ && shortcut_->first == instance->id)
        f.has_shortcut = shortcut_->second;
    f.preparing = shell.prepare.preparing;
    f.mojang_files = shell.prepare.figures;
    f.starting = shell.game.starting.has_value();
    f.running = shell.game.running.has_value();
    f.installing_tag = shell.installing_tag;
    f.install_progress = shell.download_fraction;
    f.queued_install = shell.queued_release;
    f.available_update = shell.latest_release;
    f.viewport_width = viewport_width_;
    return f;
}

QString HomeView::title() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    return instance ? QString::fromStdString(instance->name) : QString();
}

QVariantMap HomeView::play() const {
    auto live = launcher_.lock();
    // Without a launcher the button is worked out from default facts, so QML still gets a map with
    // each key filled.
    const auto button = home::play_button(live ? facts(*live) : home::PlayFacts{});
    return {{"label", QString::fromStdString(button.label)},
            {"state", static_cast<int>(button.state)},
            {"busy", button.busy},
            {"fill", button.fill},
            {"width", button.width},
            {"icon", QString::fromStdString(button.icon)},
            {"clickable", button.click != home::PlayClick::None}};
}

QString HomeView::play_error() const {
    auto live = launcher_.lock();
    return live && live->shell.game.play_error ? QString::fromStdString(*live->shell.game.play_error) : QString();
}

QVariantMap HomeView::no_version() const {
    auto live = launcher_.lock();
    const auto page = live ? home::no_version_page(facts(*live)) : std::nullopt;
    // The hidden form carries no other keys, so readers have to look at "shown" before the texts.
    if (!page) return {{"shown", false}};
    return {{"shown", true},
            {"title", QString::fromStdString(page->title)},
            {"subtitle", QString::fromStdString(page->subtitle)},
            {"line", QString::fromStdString(page->line)},
            {"button", QString::fromStdString(page->button)}};
}

bool HomeView::menu_open() const {
    auto live = launcher_.lock();
    return live && live->shell.game.play_menu_open;
}

QVariantList HomeView::menu_entries() const {
    QVariantList rows;
    auto live = launcher_.lock();
    if (!live) return rows;
    // Without a selected instance the menu is still built, with no id for its command to name.
    const auto* instance = selected_instance(*live);
    // The command names the instance by its key, which the command line finds exactly.
    for (const auto& entry : home::play_menu(facts(*live), instance ? std::optional(instance->id) : std::nullopt))
        rows.append(QVariantMap{{"id", QString::fromStdString(entry.id)},
                                {"title", QString::fromStdString(entry.title)},
                                {"description", QString::fromStdString(entry.description)},
                                {"detail", QString::fromStdString(entry.description)},
                                {"disabled", entry.disabled}});
    return rows;
}

void HomeView::toggleMenu() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.game.play_menu_open = !live->shell.game.play_menu_open;
    live->redraw();
}

void HomeView::menuEntry(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    // The menu closes for whatever id came in, including one that is disabled or no longer
    // offered.
    live->shell.game.play_menu_open = false;
    const auto* instance = selected_instance(*live);
    const auto f = facts(*live);
    // The entries are built again from the present facts instead of trusting what QML showed. An
    // entry that has since gone or been disabled matches nothing, and nothing is done.
    for (const auto& entry : home::play_menu(f, instance ? std::optional(instance->id) : std::nullopt)) {
        if (QString::fromStdString(entry.id) != id || entry.disabled) continue;
        switch (entry.action) {
            case home::PlayMenuAction::Prepare: prepare(*live, std::nullopt); break;
            case home::PlayMenuAction::PlayWithoutUpdating:
                // Goes straight to play, past play_or_build_first, so no build is made ahead of
                // the game.
                launcher_view::play(live->shell, live->shell_hooks,
                                    {instance ? std::optional(instance->id) : std::nullopt, f.java});
                break;
            case home::PlayMenuAction::Shortcut: {
                // Forgets the kept answer before the call, which may change it. The next opening
                // of the menu then asks again whether the shortcut exists.
                shortcut_.reset();
                if (!instance || !live->shell_hooks.call) break;
                auto answer =
                    shell_messages::call(live->shell_hooks.call, shell_messages::InstanceShortcut{instance->id, true});
                // A failure and a notice both end as a toast; an answer without a notice says
                // nothing.
                if (!answer) live->toasts->show(answer.error().message());
                else if (answer->notice) live->toasts->show(*answer->notice);
                break;
            }
            // For this entry the description is the command itself, so it is the text to copy.
            case home::PlayMenuAction::CopyCommand: emit copyRequested(QString::fromStdString(entry.description)); break;
        }
    }
    live->redraw();
}

void HomeView::chooseVersion() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Versions);
    live->redraw();
}

// Starts preparing the build that facts() finds. With play_after set the game follows once the
// preparation is done, which is how playClicked uses it; the menu's Prepare passes nullopt and
// stops there.
void HomeView::prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after,
                       bool download) const {
    const auto f = facts(live);
    // With no installed build to name there is nothing to prepare.
    if (f.version.empty()) return;
    // Unless asked to download, read from the player's own Minecraft copy, as the command line's prepare does.
    launcher_view::prepare_version(live.shell, live.shell_hooks, {f.version, download, play_after});
}

QVariantMap HomeView::preparation() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.prepare.preparing) return {{"shown", false}};
    // Taken by non-const reference because this getter writes eta_base back below.
    auto& p = live->shell.prepare;
    home::PanelFacts in;
    in.figures = p.figures;
    in.figures_before = p.figures_before;
    in.phase = p.phase;
    in.play_waiting = p.play_after.has_value();
    in.preview = p.preview;
    if (!live->shell.progress_lines.empty()) in.newest_line = live->shell.progress_lines.back();
    const auto f = facts(*live);
    // A build whose pin is not known, including one not yet asked about, is shown with the
    // program's own game version.
    in.pin = f.pin.empty() ? std::string(run_context::game_minecraft_version) : f.pin;
    home::EtaBase base;
    // The time left is measured from a base that has to survive from one computation to the next.
    // It is loaded here, may be changed by preparation_panel, and is stored again afterwards. An
    // unset base.at clears it, so the next call starts without one.
    if (p.eta_base) base = {p.eta_base->first, p.eta_base->second};
    const auto now = live->shell_hooks.now();
    const auto panel = home::preparation_panel(in, base, now);
    if (base.at)
        p.eta_base = std::pair(*base.at, base.done);
    else
        p.eta_base.reset();
    // Absent values become numbers and strings QML can test: a fraction of -1 means unknown, while
    // 0 is a real start, and an empty timeLeft means no estimate.
    return {{"shown", true},
            {"line", QString::fromStdString(panel.line)},
            {"fraction", panel.fraction ? static_cast<double>(*panel.fraction) : -1.0},
            {"from", static_cast<double>(panel.from)},
            {"timeLeft", panel.time_left ? QString::fromStdString(*panel.time_left) : QString()},
            {"phase", panel.phase},
            {"playChip", panel.play_chip},
            {"playLabel", QString::fromStdString(std::string(i18n::translate("Play")))}};
}

QString HomeView::prepare_error() const {
    auto live = launcher_.lock();
    return live && live->shell.prepare.error ? QString::fromStdString(*live->shell.prepare.error) : QString();
}

QString HomeView::play_time() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto* instance = selected_instance(*live);
    home::PlayTimeFacts f;
    if (const auto& since = live->shell.game.playing_since) {
        // The running time uses the shell's clock, the one playing_since is compared with; the
        // system clock further down serves last_played, which is a calendar moment.
        const auto now = live->shell_hooks.now();
        // Clamped before the cast to unsigned. A start one second ahead of now gives -1, which
        // would otherwise turn into 18446744073709551615 seconds.
        f.playing_for = static_cast<std::uint64_t>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::seconds>(now - *since).count()));
    }
    if (instance) {
        f.instance = true;
        f.played_secs = instance->played_secs;
        // An instance without a last_played keeps the field unset; zero seconds would be read as a
        // moment in 1970.
        if (instance->last_played)
            f.last_played = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance->last_played)));
    }
    return QString::fromStdString(home::play_time_text(f, std::chrono::system_clock::now()));
}

QVariantList HomeView::editions() const {
    QVariantList chips;
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    // With no instance selected this is false, so the first edition's chip is the selected one.
    const bool java = instance && instance->java;
    for (const auto label : {home::rust_edition, home::java_edition}) {
        const QString text = QString::fromStdString(std::string(label));
        const bool grass = label == home::java_edition;
        // The launcher's own mark, or the grass block's with rounded corners;
        // none when the grass block's is missing.
        auto mark = icons_ && live ? InstanceIcons::map_of(icons_->mark(grass ? "grass" : "torvane", 18, live->scale_factor))
                                   : QVariantMap();
        if (grass && !mark.isEmpty()) mark.insert("rounded", true);
        EditionChip chip;
        // The id and the edition keep the untranslated label, and only chip.label is translated.
        // switchEdition compares the edition with home::java_edition, so a translated text there
        // would no longer match.
        chip.id = QStringLiteral("edition-") + text;
        chip.label = QString::fromStdString(std::string(i18n::translate(label)));
        chip.edition = text;
        chip.mark = std::move(mark);
        // The two flags are equal for exactly one of the two chips, so one chip is selected and
        // never both.
        chip.selected = grass == java;
        chips.append(QVariant::fromValue(std::move(chip)));
    }
    return chips;
}

void HomeView::editInstance() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    new_instance::open_instance_dialog(*live, instance->id);
    live->redraw();
}

// Selects an instance of the edition asked for, or opens the dialog that makes one. Any label
// other than home::java_edition is taken as the other edition.
void HomeView::switchEdition(const QString& label) {
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return;
    const bool java = label.toStdString() == home::java_edition;
    // Reloaded before the reference to the list is taken, so the pick is made from current
    // instances and the reference is not left behind by the reload.
    live->reload_lists();
    const auto& listed = live->page().instances;
    // One candidate for each listed instance, in the same order and with none left out, because
    // the index picked from candidates is used on the list below.
    std::vector<home::EditionCandidate> candidates;
    for (const auto& entry : listed)
        candidates.push_back({entry.java.has_value(),
                              entry.kind == instances::InstanceKind::Home || entry.kind == instances::InstanceKind::Folder,
                              entry.last_played});
    const auto pick = home::edition_pick(candidates, java);
    if (!pick) {
        // Nothing of that edition to play yet: the dialog that makes one, set to it.
        new_instance::open_instance_dialog(*live, std::nullopt);
        // The kind can be set only once the dialog is open, hence after the call above.
        new_instance::pick_instance_kind(*live, java ? new_instance::Kind::Vanilla : new_instance::Kind::Torvane);
        live->redraw();
        return;
    }
    const auto& chosen = listed[*pick];
    // An unset setting stands for the home instance. If the pick is already the selected instance,
    // neither the settings nor the page is touched.
    if (chosen.id != live->settings.instance.value_or(std::string(instances::home_id))) {
        // The side list's own selection: the setting saved, Home shown.
        launcher_view::SideEntry entry;
        entry.name = chosen.id;
        entry.kind = chosen.java ? 1 : 0;
        launcher_view::side_entry_clicked(live->shell, live->settings, live->shell_hooks, entry);
    }
    live->redraw();
}

void HomeView::set_viewport_width(qreal width) {
    // QML may report a width it has already given. Stopping here avoids computing the page again
    // for it.
    if (width == viewport_width_) return;
    viewport_width_ = width;
    emit viewportWidthChanged();
    // The button and the tab strip both depend on the width, through facts() and
    // home::strip_sizes, so they are published again at once.
    publish();
}

namespace {

// Where the instance's native mods stand against the build it plays, as the
// program compares them (2: changed since that build was made); 0 when unknown.
std::uint8_t native_state(launcher_view::Launcher& live, const std::string& instance, const std::string& tag) {
    // An empty tag means no build to compare with, so the program is not asked and the state is
    // unknown.
    if (!live.shell_hooks.call || tag.empty()) return 0;
    const auto answer = shell_messages::call(live.shell_hooks.call,
                                             shell_messages::NativePanel{.instance = instance, .tag = tag, .stamp = std::nullopt});
    // Limited to 3 before narrowing to eight bits. Narrowed first, a state of 256 would become 0
    // and pass for unknown; this way it gives 3. A failed call and an answer without a state both
    // give 0.
    return answer ? static_cast<std::uint8_t>(std::min<std::uint64_t>(answer->state.value_or(0), 3)) : 0;
}

}  // namespace

void HomeView::play_or_build_first(launcher_view::Launcher& live, const launcher_view::PlayAsk& ask,
                                   const std::string& tag) {
    // Java Edition and plays without an instance skip the comparison and its call to the program.
    // When play_builds_first returns true it has taken the play over, and starting the game here
    // as well would run it beside the build.
    if (!ask.java && ask.instance &&
        launcher_view::play_builds_first(live.shell, live.shell_hooks, ask, native_state(live, *ask.instance, tag)))
        return;
    launcher_view::play(live.shell, live.shell_hooks, ask);
}

void HomeView::playClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.version_picker_open = false;
    // Taken once, so both calls of play_button in this method judge the same facts and agree on
    // the click.
    const auto f = facts(*live);
    switch (home::play_button(f).click) {
        case home::PlayClick::Stop: launcher_view::stop_game(live->shell, live->shell_hooks); break;
        case home::PlayClick::Play:
        case home::PlayClick::PrepareThenPlay: {
            const auto* instance = selected_instance(*live);
            // The ask names the instance selected at the click. PrepareThenPlay hands it on to be
            // played after the preparation, so a selection changed meanwhile does not change what
            // it names.
            const launcher_view::PlayAsk ask{instance ? std::optional(instance->id) : std::nullopt, f.java};
            if (home::play_button(f).click == home::PlayClick::PrepareThenPlay)
                prepare(*live, ask);
            else
                play_or_build_first(*live, ask, f.version);
            break;
        }
        // The edition card's Install: nothing while another install runs, never queued behind it.
        case home::PlayClick::Update: hero_->installUpdate(); return;
        // A click that reaches a button with nothing to do is ignored, apart from closing the
        // version picker.
        case home::PlayClick::None: break;
    }
    live->redraw();
}

// Starts the selected instance if that can be done right now and otherwise does nothing: unlike
// playClicked it neither prepares a build nor stops a game.
void HomeView::play_if_ready() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto* instance = selected_instance(*live);
    if (!instance) return;
    const auto f = facts(*live);
    const auto& shell = live->shell;
    // As Play: an install of another build running beside it is no reason to wait.
    const bool free = !launcher_view::game_busy(shell) && !shell.prepare.preparing;
    // These checks hold back builds that need a version. It must be installed and prepared, with
    // no game busy and no preparation running. A Java Edition instance has no such build and goes
    // straight on.
    if (!f.java && (f.version.empty() || !f.ready || !free)) return;
    play_or_build_first(*live, {instance->id, f.java}, f.version);
    live->redraw();
}

}  // namespace window

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Counted off the window's thread once for each instance, and again after
// what changes its files: a game that ended, content installed or switched,
// packs added or removed, a saved server added or removed. The counts of
// the instance's last answer show while another count runs.
void HomeView::ask_tab_counts(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    auto& lists = live.shell.home_lists;
    // A count running off the thread leaves its answer here, and a later call of this method takes
    // it, once. An answer for an instance that is no longer selected is dropped, so its numbers
    // cannot appear on another one's tabs.
    if (lists.tabs_counted) {
        auto counted = std::move(*lists.tabs_counted);
        lists.tabs_counted.reset();
        if (counted.instance == instance.id) {
            const auto& c = counted.counts;
            tab_counts_ = TabCounts{instance.id, c.mods, c.worlds, c.servers, c.packs};
        }
    }
    const auto installs_ended = live.shell.browser.installs_ended;
    // Each of these is read into its own variable before the test below. Put into one || chain,
    // the first true one would skip the exchanges after it, and a flag left set would cause a
    // second count for the same change.
    const bool lists_changed = counts_lists_seen_.due(live.shell);
    const bool another = counts_asked_for_ != instance.id;
    const bool game_ended = std::exchange(live.shell.game.lists_stale, false);
    const bool changed = std::exchange(counts_stale_, false);
    if (!another && !game_ended && !changed && !lists_changed && installs_ended == counts_installs_seen_) return;
    // Another instance's counts go at once, so the tabs show no numbers until its own arrive.
    if (another) tab_counts_.reset();
    // The mods known changed (a game's end rewrites their list): their last
    // count stands until this one answers, but is not shown.
    else if (tab_counts_ && (game_ended || lists.mods_invalid)) tab_counts_->mods_current = false;
    // What was seen is noted when the count is asked for, not when it answers. A change made while
    // the count runs then differs from these notes and asks for another.
    counts_asked_for_ = instance.id;
    counts_installs_seen_ = installs_ended;
    counts_lists_seen_.note(live.shell);
    // Instances other than Java Edition count as modded, and a Java Edition one does if it has a
    // loader. tab_entries uses the same rule, and the two have to agree for the Mods tab to get
    // its count.
    const bool modded = !instance.java || instance.java->loader;
    if (launcher_view::count_home_tabs(lists, live.shell_hooks.start_job, instance.id, modded)) return;
    // A window that cannot start the job counts them here.
    TabCounts counts{instance.id, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::HomeTabCounts{instance.id, modded})) {
            counts.mods = answer->mods;
            counts.worlds = answer->worlds;
            counts.servers = answer->servers;
            counts.packs = answer->packs;
        }
    tab_counts_ = std::move(counts);
}

void HomeView::compare_mods_stamp(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    // A Java Edition instance's jars have no stamp: the window's own changes read them again.
    if (instance.java || !live.shell_hooks.call) return;
    auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::ModsStamp{instance.id});
    // The last stamp is kept when the call fails, so a change made in the meantime is still found
    // by the next call that answers.
    if (!answer) return;
    // Worked out before the next line overwrites the old stamp. One stamp is kept, for the
    // instance last asked about, so the first answer after switching instances is a starting point
    // and not a change.
    const bool changed = mods_stamp_ && mods_stamp_->first == instance.id && mods_stamp_->second != answer->stamp;
    mods_stamp_ = std::pair(instance.id, std::move(answer->stamp));
    if (!changed) return;
    // The rows shown no longer match the folder: the tab says so while it reads them again.
    live.shell.home_lists.mods_stale = true;
    live.shell.home_lists.mods_invalid = true;
    // Makes ask_tab_counts count again; in ask_program it runs right after this method.
    counts_stale_ = true;
}

// Puts together the numbers on the tabs from two sources: the counts taken for the whole instance,
// and the lists already read, which replace them where they belong to this instance.
HomeView::ShownCounts HomeView::tab_counts(launcher_view::Launcher& live, const instances::ListedInstance& instance) const {
    ShownCounts counts;
    // Not counted for this instance yet: no counts.
    if (tab_counts_ && tab_counts_->instance == instance.id)
        counts = {tab_counts_->mods, tab_counts_->worlds, tab_counts_->servers, tab_counts_->packs};
    // A tab's own list, once read for the instance, is what its pill counts.
    const auto& worlds = live.shell.home_lists.worlds;
    // Both tests are needed: the list may still be that of another instance's folder, or may not
    // have finished loading, and its size would then be wrong.
    if (worlds.worlds_for() == instance.folder && worlds.loaded()) counts.worlds = worlds.worlds().size();
    if (const auto& saved = live.page().servers;
        saved.folder == instance.folder && live.shell.home_lists.servers_shown_for == instance.id)
        counts.servers = saved.shown.size();
    // The Screenshots tab is there as soon as its list is: the list read for the tab is what it counts.
    counts.screenshots = screenshots_->shot_list(instance).size();
    // The Mods tab shown counts its rows, and no number while it reads them
    // (the first time, or again after a change). Hidden, rows due to be read
    // again give way to the count taken after the change, shown once it answers.
    const auto& lists = live.shell.home_lists;
    const auto mods = lists_->mods_read(instance);
    const bool rows_of = mods.rows.has_value();
    // The rows can be trusted as a number only if they were read for this instance, are not being
    // read again and have not been marked invalid.
    const bool rows_hold = rows_of && !mods.rereading && !lists.mods_invalid;
    if (live.shell.home_tab == launcher_view::HomeTab::Mods) {
        // Rows being read again still give their number, with mods_reading set beside it to say
        // that it may not hold.
        if (rows_of) counts.mods = *mods.rows;
        counts.mods_reading = !rows_hold;
    } else if (rows_hold && !lists.mods_stale) {
        counts.mods = *mods.rows;
    } else {
        // Here the number stays the one counted for the instance. It is flagged as being read
        // while that count dates from before a change: with 12 counted and a mod then added, mods
        // remains 12 and mods_reading is true until the new count answers.
        counts.mods_reading = tab_counts_ && tab_counts_->instance == instance.id && !tab_counts_->mods_current;
    }
    return counts;
}

std::vector<home::TabEntry> HomeView::tab_entries(launcher_view::Launcher& live) const {
    const auto* instance = selected_instance(live);
    // Without an instance the facts keep their defaults, and home::tab_entries decides what is
    // left to show.
    home::TabFacts f;
    if (instance) {
        const auto counts = tab_counts(live, *instance);
        f.instance = true;
        f.modded = !instance->java || instance->java->loader;
        f.mods = counts.mods;
        f.mods_reading = counts.mods_reading;
        f.worlds = counts.worlds;
        f.servers = counts.servers;
        f.packs = counts.packs;
        f.screenshots = counts.screenshots;
        // The Console has something to show once there are lines, or as soon as a game runs, even
        // before its first line.
        f.console = !live.shell.progress_lines.empty() || live.shell.game.running.has_value();
    }
    return home::tab_entries(f);
}

// The choice in home_tab is left as it is; only the result is set against the tabs present. A
// picked tab that is missing for one instance can therefore show again for the next. Each call
// builds the entries anew.
launcher_view::HomeTab HomeView::shown_tab(launcher_view::Launcher& live) const {
    return home::shown_tab(tab_entries(live), live.shell.home_tab);
}

QVariantMap HomeView::tabs() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto sizes = home::strip_sizes(static_cast<float>(viewport_width_));
    return {{"compact", sizes.compact},
            {"gap", sizes.gap},
            {"sidePadding", sizes.side_padding ? static_cast<qreal>(*sizes.side_padding) : qreal(-1)},
            {"icons", sizes.icons},
            {"shown", q(std::string(home::tab_name(shown_tab(*live))))}};
}

QVariantList HomeView::tab_list() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // Icons depend on the same strip sizes that tabs() publishes. A strip without room for them,
    // or a tab that has none, gives an empty icon name.
    const bool icons = home::strip_sizes(static_cast<float>(viewport_width_)).icons;
    QVariantList rows;
    for (const auto& entry : tab_entries(*live)) {
        const auto name = std::string(home::tab_name(entry.tab));
        const auto icon = home::tab_icon(entry.tab);
        const auto count = home::pill_count(entry);
        rows.append(QVariantMap{{"id", q("home-tab-" + name)},
                                {"name", q(name)},
                                {"label", q(std::string(i18n::translate(name)))},
                                {"icon", icons && icon ? q(std::string(*icon)) : QString()},
                                {"count", count ? static_cast<qlonglong>(*count) : qlonglong(-1)},
                                {"flatLabel", q(home::flat_tab_label(entry))}});
    }
    return rows;
}

// Expects the untranslated name that tab_list gives as "name", not its translated label. A name
// that matches no tab leaves the choice unchanged.
void HomeView::setHomeTab(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    // Walks the enum's values from 0 up to Console, so Console has to stay the last tab: one
    // declared after it could not be chosen here.
    for (std::uint8_t t = 0; t <= static_cast<std::uint8_t>(launcher_view::HomeTab::Console); ++t) {
        const auto tab = static_cast<launcher_view::HomeTab>(t);
        if (name == q(std::string(home::tab_name(tab)))) live->shell.home_tab = tab;
    }
    live->redraw();
}

}  // namespace window
