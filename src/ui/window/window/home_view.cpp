/*
 * Turns the launcher's state into the maps, lists and strings the home page reads, and the page's
 * clicks into launcher actions. Getters compute their values anew on each read, and the Play
 * button, its menu and the preparation panel draw on one set of facts about the selected instance.
 * Clicks gather those facts again before acting, so they follow the present state and not what was
 * last drawn. Because one change can cause many reads, the program's answer about a build's
 * readiness is cached for a short while. When the launcher is gone, getters give empty or default
 * values and clicks do nothing.
 */
#include "window/home_view.hpp"

#include <algorithm>
#include <cmath>

#include "home/hero.hpp"
#include "home/home.hpp"
#include "i18n/i18n.hpp"
#include "instances/list.hpp"
#include "launcher_view/side_list.hpp"
#include "json/value.hpp"
#include "page_handlers/page_state.hpp"

namespace window {

// The lists are reloaded before the lookup, so a fresh instance can be found. An unset setting
// looks for "torvane", and an id that is not listed falls back to the first entry; null therefore
// means that there is no back end or no instance at all.
const instances::ListedInstance* HomeView::selected(launcher_view::Launcher& live) const {
    if (!live.page_back_end) return nullptr;
    live.reload_lists();
    const auto& listed = live.page().instances;
    if (listed.empty()) return nullptr;
    const std::string wanted = live.settings.instance.value_or("torvane");
    const auto named = std::ranges::find_if(listed, [&](const auto& entry) { return entry.id == wanted; });
    return named != listed.end() ? &*named : &listed.front();
}

// Holds one answer, reused while the build and the count of ended preparations are the same and it
// is under a second old: asked at 10.0 s, a read at 10.4 s reuses it and one at 11.0 s asks again.
// The reference is to that single slot, which the next ask overwrites, so callers copy what they
// need.
const HomeView::Readiness& HomeView::readiness(launcher_view::Launcher& live, const std::string& tag) const {
    const auto now = live.shell_hooks.clock ? live.shell_hooks.clock() : std::chrono::steady_clock::now();
    // Part of the cache key: a preparation that has just ended makes the old answer stale at once,
    // without waiting out the second.
    const auto ended = live.shell.prepare.ended;
    if (readiness_ && readiness_->tag == tag && readiness_->ended == ended && now - readiness_->asked < std::chrono::seconds(1))
        return *readiness_;
    Readiness r{tag, true, true, {}, ended, now};
    json::Object request;
    request.emplace_back("version", tag);
    // A build the program cannot tell about counts as not prepared.
    r.prepared = false;
    if (live.shell_hooks.call)
        if (auto answer = live.shell_hooks.call("version-readiness", json::Value(std::move(request)))) {
            // A field that is missing or not a boolean reads as false. An answer without "sounds"
            // thus clears it, while no answer at all leaves the true set above.
            const auto flag = [&](std::string_view name) {
                const auto* field = answer->find(name);
                return field && field->as_bool() && *field->as_bool();
            };
            r.prepared = flag("prepared");
            r.sounds = flag("sounds");
            if (const auto* pin = answer->find("pin"); pin && pin->as_string()) r.pin = std::string(pin->as_string()->view());
        }
    // Stored even when the call gave nothing, so a program that does not answer is also asked at
    // most once a second for the same build.
    readiness_ = std::move(r);
    return *readiness_;
}

home::PlayFacts HomeView::facts(launcher_view::Launcher& live) const {
    home::PlayFacts f;
    const auto& shell = live.shell;
    const auto* instance = selected(live);
    f.java = instance && instance->java;
    // A Java Edition instance keeps the version empty, so its readiness is not asked for and
    // prepare() returns without starting anything.
    if (!f.java) {
        // The build the instance pins, else the launcher's selected one, when installed.
        const auto tag = instance && instance->version ? instance->version : live.settings.selected;
        // A pinned build that is not installed leaves the version empty; it does not fall back to
        // the launcher's selected one, which is read only when the instance pins nothing.
        if (tag && std::ranges::find(shell.installed_versions, *tag) != shell.installed_versions.end())
            f.version = *tag;
    }
    if (!f.version.empty()) {
        const auto& r = readiness(live, f.version);
        f.ready = r.prepared;
        f.pin = r.pin;
    }
    // Set whether or not the pinned build is installed, so a pin together with an empty version
    // marks a build that is still to be fetched.
    if (instance) f.pinned = instance->version;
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
    const auto* instance = live ? selected(*live) : nullptr;
    return instance ? QString::fromStdString(instance->name) : QString();
}

QVariantMap HomeView::play() const {
    auto live = launcher_.lock();
    // Without a launcher the default facts still go through play_button, so QML finds the same
    // keys in the map either way.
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
    const auto* instance = selected(*live);
    // The command names the instance as the player calls it; the command line finds it by that name.
    for (const auto& entry : home::play_menu(facts(*live), instance ? std::optional(instance->name) : std::nullopt))
        rows.append(QVariantMap{{"id", QString::fromStdString(entry.id)},
                                {"title", QString::fromStdString(entry.title)},
                                {"description", QString::fromStdString(entry.description)},
                                {"disabled", entry.disabled}});
    return rows;
}

void HomeView::toggleMenu() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.game.play_menu_open = !live->shell.game.play_menu_open;
    live->redraw();
}

// Builds the menu again from the present facts and looks the id up in it, so an entry that became
// disabled after it was drawn does nothing.
void HomeView::menuEntry(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    // Closed before the lookup, so a disabled or unknown id closes the menu too.
    live->shell.game.play_menu_open = false;
    const auto* instance = selected(*live);
    const auto f = facts(*live);
    for (const auto& entry : home::play_menu(f, instance ? std::optional(instance->name) : std::nullopt)) {
        if (QString::fromStdString(entry.id) != id || entry.disabled) continue;
        switch (entry.action) {
            // No play ask is passed: this entry prepares the build without starting the game
            // afterwards.
            case home::PlayMenuAction::Prepare: prepare(*live, std::nullopt); break;
            case home::PlayMenuAction::PlayWithoutUpdating:
                launcher_view::play(live->shell, live->shell_hooks,
                                    {instance ? std::optional(instance->id) : std::nullopt, f.java});
                break;
            // The entry's description is the command itself, so the text copied is the text the
            // menu shows.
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

void HomeView::prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after) const {
    const auto f = facts(live);
    if (f.version.empty()) return;
    // Read from the player's own Minecraft copy, as the command line's prepare does by default.
    launcher_view::prepare_version(live.shell, live.shell_hooks, {f.version, false, play_after});
}

// Reading this also updates the launcher: the base for the time left is kept there between reads.
// That is why a const getter writes to p.eta_base.
QVariantMap HomeView::preparation() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.prepare.preparing) return {{"shown", false}};
    auto& p = live->shell.prepare;
    home::PanelFacts in;
    in.figures = p.figures;
    in.phase = p.phase;
    in.play_waiting = p.play_after.has_value();
    in.preview = p.preview;
    if (!live->shell.progress_lines.empty()) in.newest_line = live->shell.progress_lines.back();
    const auto f = facts(*live);
    in.pin = f.pin.empty() ? "26.3" : f.pin;
    home::EtaBase base;
    // The base is copied in, handed to the panel and written back below, so the next read goes on
    // from the one this read ended with. A base without a time clears the stored one.
    if (p.eta_base) base = {p.eta_base->first, p.eta_base->second};
    const auto now = live->shell_hooks.clock ? live->shell_hooks.clock() : std::chrono::steady_clock::now();
    const auto panel = home::preparation_panel(in, base, now);
    if (base.at)
        p.eta_base = std::pair(*base.at, base.done);
    else
        p.eta_base.reset();
    QVariantList steps;
    for (std::size_t s = 0; s < home::preparation_labels.size(); ++s)
        steps.append(QVariantMap{{"label", QString::fromStdString(std::string(i18n::translate(home::preparation_labels[s])))},
                                 {"state", s < panel.phase ? 0 : s == panel.phase ? 1 : 2}});
    return {{"shown", true},
            {"line", QString::fromStdString(panel.line)},
            {"fraction", panel.fraction ? static_cast<double>(*panel.fraction) : -1.0},
            {"timeLeft", panel.time_left ? QString::fromStdString(*panel.time_left) : QString()},
            {"phase", panel.phase},
            {"steps", steps},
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
    const auto* instance = selected(*live);
    home::PlayTimeFacts f;
    if (const auto& since = live->shell.game.playing_since) {
        const auto now = live->shell_hooks.clock ? live->shell_hooks.clock() : std::chrono::steady_clock::now();
        // Clamped before the cast to unsigned: a clock reading 3 s before the start would give -3,
        // which would otherwise wrap to a huge number of seconds.
        f.playing_for = static_cast<std::uint64_t>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::seconds>(now - *since).count()));
    }
    if (instance) {
        f.instance = true;
        f.played_secs = instance->played_secs;
        if (instance->last_played)
            f.last_played = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance->last_played)));
    }
    // The running game is timed on the launcher's own clock, while this argument is the wall
    // clock.
    return QString::fromStdString(home::play_time_text(f, std::chrono::system_clock::now()));
}

QVariantList HomeView::editions() const {
    QVariantList chips;
    auto live = launcher_.lock();
    const auto* instance = live ? selected(*live) : nullptr;
    // With no instance this is false, so the first edition's chip shows as selected.
    const bool java = instance && instance->java;
    for (const auto label : {home::rust_edition, home::java_edition}) {
        const QString text = QString::fromStdString(std::string(label));
        chips.append(QVariantMap{{"id", QStringLiteral("edition-") + text},
                                 {"label", QString::fromStdString(std::string(i18n::translate(label)))},
                                 {"edition", text},
                                 {"selected", (label == home::java_edition) == java}});
    }
    return chips;
}

void HomeView::switchEdition(const QString& label) {
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return;
    const bool java = label.toStdString() == home::java_edition;
    live->reload_lists();
    const auto& listed = live->page().instances;
    std::vector<home::EditionCandidate> candidates;
    // One candidate for each listed instance, in the same order and with none skipped, because the
    // index edition_pick returns is used on the list itself.
    for (const auto& entry : listed)
        candidates.push_back({entry.java.has_value(),
                              entry.kind == instances::InstanceKind::Home || entry.kind == instances::InstanceKind::Folder,
                              entry.last_played});
    // Without an instance of that edition nothing changes: making one is the instance dialog's.
    const auto pick = home::edition_pick(candidates, java);
    if (!pick) return;
    const auto& chosen = listed[*pick];
    // An unset setting counts as the home instance here, so picking the instance already chosen
    // does not save the setting again.
    if (chosen.id != live->settings.instance.value_or(std::string(instances::home_id))) {
        // The side list's own selection: the setting saved, Home shown.
        launcher_view::SideEntry entry;
        entry.name = chosen.id;
        entry.kind = chosen.java ? 1 : 0;
        launcher_view::side_entry_clicked(live->shell, live->settings, live->shell_hooks, entry);
    }
    live->redraw();
}

// An unchanged width stays silent. The signal makes QML read the properties again, and a width set
// from such a read could otherwise set it off once more. The new width is stored before the signal
// because facts() hands it to the button's layout.
void HomeView::set_viewport_width(qreal width) {
    if (width == viewport_width_) return;
    viewport_width_ = width;
    emit changed();
}

// The action comes from play_button on fresh facts, the same function that gives the button its
// look. A game that started since the last drawing is therefore met with whatever the button means
// now.
void HomeView::playClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.version_picker_open = false;
    const auto f = facts(*live);
    switch (home::play_button(f).click) {
        case home::PlayClick::Stop: launcher_view::stop_game(live->shell, live->shell_hooks); break;
        case home::PlayClick::Play:
        case home::PlayClick::PrepareThenPlay: {
            const auto* instance = selected(*live);
            // Names the instance by id, where the menu's command uses its display name. Without an
            // instance the id stays empty.
            const launcher_view::PlayAsk ask{instance ? std::optional(instance->id) : std::nullopt, f.java};
            if (home::play_button(f).click == home::PlayClick::PrepareThenPlay)
                prepare(*live, ask);
            else
                launcher_view::play(live->shell, live->shell_hooks, ask);
            break;
        }
        case home::PlayClick::Update:
            // The release is optional and is dereferenced below, so an update click without one
            // does nothing.
            if (live->shell.latest_release)
                launcher_view::install_or_queue_release(live->shell, live->settings, live->shell_hooks,
                                                        *live->shell.latest_release);
            break;
        case home::PlayClick::None: break;
    }
    live->redraw();
}

}  // namespace window
