#include "window/home/home_view.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "i18n/i18n.hpp"
#include "instances/list.hpp"
#include "launcher_view/flat_servers.hpp"
#include "launcher_view/native_build.hpp"
#include "launcher_view/side_list.hpp"
#include "launcher_view/top_bar.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "themes/background.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {

const HomeView::Readiness& HomeView::readiness(launcher_view::Launcher& live, const std::string& tag) const {
    const auto now = live.shell_hooks.clock ? live.shell_hooks.clock() : std::chrono::steady_clock::now();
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
            const auto flag = [&](std::string_view name) {
                const auto* field = answer->find(name);
                return field && field->as_bool() && *field->as_bool();
            };
            r.prepared = flag("prepared");
            r.sounds = flag("sounds");
            if (const auto* pin = answer->find("pin"); pin && pin->as_string()) r.pin = std::string(pin->as_string()->view());
        }
    readiness_ = std::move(r);
    return *readiness_;
}

home::PlayFacts HomeView::facts(launcher_view::Launcher& live) const {
    home::PlayFacts f;
    const auto& shell = live.shell;
    const auto* instance = selected_instance(live);
    f.java = instance && instance->java;
    if (auto tag = playing_version(live)) f.version = std::move(*tag);
    if (!f.version.empty()) {
        const auto& r = readiness(live, f.version);
        f.ready = r.prepared;
        f.pin = r.pin;
    }
    if (instance) f.pinned = instance->version;
    // Asked once for each opening of the menu, the only place that shows it.
    if (instance && shell.game.play_menu_open) {
        if (!shortcut_ || shortcut_->first != instance->id) {
            bool has = false;
            json::Object request;
            request.emplace_back("instance", instance->id);
            if (live.shell_hooks.call)
                if (auto answer = live.shell_hooks.call("instance-shortcut", json::Value(std::move(request))))
                    if (const auto* field = answer->find("has"); field && field->as_bool()) has = *field->as_bool();
            shortcut_ = std::pair(instance->id, has);
        }
        f.has_shortcut = shortcut_->second;
    }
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
    const auto* instance = selected_instance(*live);
    // The command names the instance as the player calls it; the command line finds it by that name.
    for (const auto& entry : home::play_menu(facts(*live), instance ? std::optional(instance->name) : std::nullopt))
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
    live->shell.game.play_menu_open = false;
    const auto* instance = selected_instance(*live);
    const auto f = facts(*live);
    for (const auto& entry : home::play_menu(f, instance ? std::optional(instance->name) : std::nullopt)) {
        if (QString::fromStdString(entry.id) != id || entry.disabled) continue;
        switch (entry.action) {
            case home::PlayMenuAction::Prepare: prepare(*live, std::nullopt); break;
            case home::PlayMenuAction::PlayWithoutUpdating:
                launcher_view::play(live->shell, live->shell_hooks,
                                    {instance ? std::optional(instance->id) : std::nullopt, f.java});
                break;
            case home::PlayMenuAction::Shortcut: {
                shortcut_.reset();
                if (!instance || !live->shell_hooks.call) break;
                json::Object request;
                request.emplace_back("instance", instance->id);
                request.emplace_back("toggle", true);
                auto answer = live->shell_hooks.call("instance-shortcut", json::Value(std::move(request)));
                if (!answer) live->toasts->show(answer.error().message());
                else if (const auto* notice = answer->find("notice"); notice && notice->as_string())
                    live->toasts->show(std::string(notice->as_string()->view()));
                break;
            }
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

void HomeView::prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after,
                       bool download) const {
    const auto f = facts(live);
    if (f.version.empty()) return;
    // Unless asked to download, read from the player's own Minecraft copy, as the command line's prepare does.
    launcher_view::prepare_version(live.shell, live.shell_hooks, {f.version, download, play_after});
}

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
    const auto* instance = selected_instance(*live);
    home::PlayTimeFacts f;
    if (const auto& since = live->shell.game.playing_since) {
        const auto now = live->shell_hooks.clock ? live->shell_hooks.clock() : std::chrono::steady_clock::now();
        f.playing_for = static_cast<std::uint64_t>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::seconds>(now - *since).count()));
    }
    if (instance) {
        f.instance = true;
        f.played_secs = instance->played_secs;
        if (instance->last_played)
            f.last_played = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance->last_played)));
    }
    return QString::fromStdString(home::play_time_text(f, std::chrono::system_clock::now()));
}

QVariantList HomeView::editions() const {
    QVariantList chips;
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const bool java = instance && instance->java;
    for (const auto label : {home::rust_edition, home::java_edition}) {
        const QString text = QString::fromStdString(std::string(label));
        const bool grass = label == home::java_edition;
        // The launcher's own mark, or the grass block's with rounded corners;
        // none when the grass block's is missing.
        auto mark = icons_ && live ? InstanceIcons::map_of(icons_->mark(grass ? "grass" : "torvane", 18, live->scale_factor))
                                   : QVariantMap();
        if (grass && !mark.isEmpty()) mark.insert("rounded", true);
        chips.append(QVariantMap{{"id", QStringLiteral("edition-") + text},
                                 {"label", QString::fromStdString(std::string(i18n::translate(label)))},
                                 {"edition", text},
                                 {"mark", mark},
                                 {"selected", grass == java}});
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

void HomeView::switchEdition(const QString& label) {
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return;
    const bool java = label.toStdString() == home::java_edition;
    live->reload_lists();
    const auto& listed = live->page().instances;
    std::vector<home::EditionCandidate> candidates;
    for (const auto& entry : listed)
        candidates.push_back({entry.java.has_value(),
                              entry.kind == instances::InstanceKind::Home || entry.kind == instances::InstanceKind::Folder,
                              entry.last_played});
    const auto pick = home::edition_pick(candidates, java);
    if (!pick) {
        // Nothing of that edition to play yet: the dialog that makes one, set to it.
        new_instance::open_instance_dialog(*live, std::nullopt);
        new_instance::pick_instance_kind(*live, java ? new_instance::Kind::Vanilla : new_instance::Kind::Torvane);
        live->redraw();
        return;
    }
    const auto& chosen = listed[*pick];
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
    if (width == viewport_width_) return;
    viewport_width_ = width;
    emit viewportWidthChanged();
    publish();
}

namespace {

// Where the instance's native mods stand against the build it plays, as the
// program compares them (2: changed since that build was made); 0 when unknown.
std::uint8_t native_state(launcher_view::Launcher& live, const std::string& instance, const std::string& tag) {
    if (!live.shell_hooks.call || tag.empty()) return 0;
    json::Object request;
    request.emplace_back("instance", instance);
    request.emplace_back("tag", tag);
    const auto answer = live.shell_hooks.call("native-panel", json::Value(std::move(request)));
    const auto* state = answer ? answer->find("state") : nullptr;
    return state && state->as_u64() ? static_cast<std::uint8_t>(std::min<std::uint64_t>(*state->as_u64(), 3)) : 0;
}

// Play as the button means it: a build whose native mods changed is built first.
void play_or_build_first(launcher_view::Launcher& live, const launcher_view::PlayAsk& ask, const std::string& tag) {
    if (!ask.java && ask.instance &&
        launcher_view::play_builds_first(live.shell, live.shell_hooks, ask, native_state(live, *ask.instance, tag)))
        return;
    launcher_view::play(live.shell, live.shell_hooks, ask);
}

}  // namespace

void HomeView::playClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.version_picker_open = false;
    const auto f = facts(*live);
    switch (home::play_button(f).click) {
        case home::PlayClick::Stop: launcher_view::stop_game(live->shell, live->shell_hooks); break;
        case home::PlayClick::Play:
        case home::PlayClick::PrepareThenPlay: {
            const auto* instance = selected_instance(*live);
            const launcher_view::PlayAsk ask{instance ? std::optional(instance->id) : std::nullopt, f.java};
            if (home::play_button(f).click == home::PlayClick::PrepareThenPlay)
                prepare(*live, ask);
            else
                play_or_build_first(*live, ask, f.version);
            break;
        }
        case home::PlayClick::Update:
            if (live->shell.latest_release)
                launcher_view::install_or_queue_release(live->shell, live->settings, live->shell_hooks,
                                                        *live->shell.latest_release);
            break;
        case home::PlayClick::None: break;
    }
    live->redraw();
}

}  // namespace window

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QVariantList buttons_list(const std::vector<page_kit::Button>& buttons) {
    QVariantList out;
    for (const auto& button : buttons)
        out.append(QVariantMap{{"id", q(button.id)},
                               {"label", q(button.label)},
                               {"kind", button.kind == page_kit::ButtonKind::Secondary ? 1 : 2}});
    return out;
}

QVariantMap datapacks_map(const datapacks_page::View& view) {
    QVariantList cards;
    for (const auto& card : view.cards)
        cards.append(QVariantMap{{"name", q(card.name)},
                                 {"description", q(card.description)},
                                 {"caption", card.caption ? q(*card.caption) : QString()},
                                 {"buttons", buttons_list(card.buttons)}});
    return {{"title", q(std::string(i18n::translate("Data packs")))},
            {"header", buttons_list(view.header)},
            {"notice", view.notice ? q(view.notice->text) : QString()},
            {"noticeFailed", view.notice && view.notice->failed},
            {"emptyText", view.empty_text ? q(*view.empty_text) : QString()},
            {"cards", cards}};
}

launcher_view::Instant now_of(launcher_view::Launcher& live) {
    return live.shell_hooks.clock ? live.shell_hooks.clock() : std::chrono::steady_clock::now();
}

bool installed(const launcher_view::Shell& shell, const std::optional<std::string>& tag) {
    return tag && std::ranges::find(shell.installed_versions, *tag) != shell.installed_versions.end();
}

}  // namespace

std::optional<std::string> HomeView::playing_version(launcher_view::Launcher& live) const {
    const auto* instance = selected_instance(live);
    if (instance && instance->java) return std::nullopt;
    if (instance && installed(live.shell, instance->version)) return instance->version;
    if (installed(live.shell, live.settings.selected)) return live.settings.selected;
    return std::nullopt;
}

const HomeView::CardFacts& HomeView::card_facts(launcher_view::Launcher& live) const {
    const auto now = now_of(live);
    if (card_facts_ && now - card_facts_->asked < std::chrono::seconds(1)) return *card_facts_;
    CardFacts facts{std::nullopt, false, now};
    if (live.shell_hooks.call)
        if (auto answer = live.shell_hooks.call("home-facts", json::Value(json::Object{}))) {
            if (const auto* page = answer->find("stats_page"); page && page->as_string())
                facts.stats_page = std::string(page->as_string()->view());
            if (const auto* answered = answer->find("consent_answered"); answered && answered->as_bool())
                facts.consent_answered = *answered->as_bool();
        }
    card_facts_ = std::move(facts);
    return *card_facts_;
}

std::uint64_t HomeView::screenshot_count(launcher_view::Launcher& live, const instances::ListedInstance& instance) const {
    const auto now = now_of(live);
    if (shots_ && now - shots_->second < std::chrono::seconds(1)) return shots_->first;
    std::uint64_t count = 0;
    json::Object request;
    request.emplace_back("instance", instance.id);
    if (live.shell_hooks.call)
        if (auto answer = live.shell_hooks.call("screenshot-count", json::Value(std::move(request))))
            if (const auto* n = answer->find("count"); n && n->as_u64()) count = *n->as_u64();
    shots_ = std::pair(count, now);
    return count;
}

QVariantMap HomeView::edition_card() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto* instance = selected_instance(*live);
    home::EditionFacts f;
    if (instance && instance->java) {
        std::optional<std::pair<std::uint8_t, std::string>> loader;
        if (instance->java->loader)
            loader = std::pair(static_cast<std::uint8_t>(instance->java->loader->kind), instance->java->loader->version);
        f.minecraft_version = home::java_game_label(instance->java->minecraft, loader);
    } else if (const auto tag = playing_version(*live)) {
        f.tag = *tag;
        const auto& r = readiness(*live, *tag);
        f.ready = r.prepared;
        f.minecraft_version = r.pin;
    }
    if (instance) {
        f.instance = instance->name;
        f.played_secs = instance->played_secs;
        if (instance->last_played)
            f.last_played = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance->last_played)));
    }
    const auto& program = card_facts(*live);
    // The newest counts the pollers posted; none before their first answer.
    f.players_now = live->shell.live_count;
    f.official_players = live->shell.official_server_players;
    f.stats_page = program.stats_page;
    f.consent_answered = program.consent_answered;
    f.ping_notice_seen = live->settings.ping_notice_seen;
    f.update = live->shell.latest_release;
    if (f.update) {
        const auto& list = live->shell.release_records;
        if (const auto r = std::ranges::find(list, *f.update, &shell_messages::ListedRelease::tag);
            r != list.end() && r->nightly)
            f.update_nightly_title = r->title;
    }
    f.installing_tag = live->shell.installing_tag;
    f.install_progress = live->shell.download_fraction;
    const auto card = home::edition_card(f, std::chrono::system_clock::now());
    const auto optional = [](const std::optional<std::string>& text) { return text ? q(*text) : QString(); };
    return {{"ready", card.ready},
            {"status", q(card.status)},
            {"playingNow", optional(card.playing_now)},
            {"playingNowLink", card.playing_now_link},
            {"officialPlayers", optional(card.official_players)},
            {"title", q(card.title)},
            {"icon", card.icon},
            {"initial", instance ? q(launcher_view::letter_tile(instance->name, std::nullopt, 0, 38).letter) : QString()},
            {"iconLook", instance && icons_ ? instance_look(*icons_, *instance, live->page().ports, 56, live->scale_factor)
                                            : QVariantMap()},
            {"playTime", optional(card.play_time)},
            {"updateLine", optional(card.update_line)},
            {"installPercent", optional(card.install_percent)},
            {"installFraction", static_cast<double>(live->shell.download_fraction)},
            {"installLabel", q(std::string(i18n::translate("Install")))},
            {"pingNotice", card.ping_notice},
            {"pingTitle", q(home::ping_notice_title())},
            {"pingBody", q(home::ping_notice_body())},
            {"pingOk", q(std::string(i18n::translate("Got it")))}};
}

QVariantMap HomeView::flat_play() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto& shell = live->shell;
    if (shell.prepare.preparing) {
        const auto ready = home::getting_ready(shell.prepare.figures, shell.prepare.preview);
        return {{"preparing", true}, {"label", q(ready.label)}, {"enabled", false}, {"cancel", ready.cancel},
                {"cancelLabel", q(std::string(i18n::translate("Cancel")))}};
    }
    const auto play = home::flat_play(shell.game.running.has_value(), shell.game.starting.has_value(), false);
    return {{"preparing", false}, {"label", q(play.label)}, {"enabled", play.enabled}, {"cancel", false},
            {"modsLabel", q(std::string(i18n::translate("Mods")))},
            {"folderLabel", q(std::string(i18n::translate("Folder")))}};
}

QVariantMap HomeView::picker() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!live || (instance && instance->java)) return {{"shown", false}};
    const auto playing = playing_version(*live);
    const bool wide = viewport_width_ >= 1280;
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

QVariantMap HomeView::folder() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    QVariantList entries;
    if (folder_open_) {
        const auto home_dir = qEnvironmentVariable("HOME").toStdString();
        const auto shots = screenshot_count(*live, *instance);
        const auto row = [&](const char* id, std::string title, std::string detail) {
            entries.append(QVariantMap{{"id", QString::fromLatin1(id)}, {"title", q(title)}, {"detail", q(detail)}});
        };
        row("folder-instance", std::string(i18n::translate("Open the instance folder")),
            launcher_view::display_path(instance->folder.string(), home_dir));
        row("folder-shots", std::string(i18n::translate("Open the screenshots folder")),
            shots == 1 ? std::string(i18n::translate("1 screenshot"))
                       : i18n::translate_with("{count} screenshots", {{"count", std::to_string(shots)}}));
        if (!instance->java)
            row("folder-minecraft", std::string(i18n::translate("Choose the Minecraft folder")),
                live->settings.minecraft_dir ? launcher_view::display_path(live->settings.minecraft_dir->string(), home_dir)
                                             : std::string(i18n::translate("Not found")));
        row("folder-edit-instance", std::string(i18n::translate("Edit instance")),
            i18n::translate_with("Edit {name}", {{"name", instance->name}}));
    }
    return {{"shown", true}, {"open", folder_open_}, {"more", folder_open_ || folder_hovered_}, {"entries", entries}};
}

QVariantMap HomeView::join() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::FriendCode));
    home::JoinFacts f;
    if (field) f.code = field->text;
    if (auto tag = playing_version(*live)) {
        f.tag = *tag;
        f.prepared = readiness(*live, *tag).prepared;
    }
    f.running = live->shell.game.running.has_value();
    f.starting = live->shell.game.starting.has_value();
    f.preparing = live->shell.prepare.preparing;
    const std::string label(i18n::translate("Join"));
    const double room = home::join_button_room(label);
    const bool wide = viewport_width_ >= 1280;
    return {{"enabled", home::join_enabled(f)},
            {"label", q(label)},
            {"placeholder", q(std::string(i18n::translate(wide ? "Paste a friend's invite code" : "Paste an invite code")))},
            {"flatPlaceholder", q(std::string(i18n::translate("Paste an invite code")))},
            {"room", room},
            {"width", room + 256}};
}

QVariantMap HomeView::side_panel() const {
    auto live = launcher_.lock();
    if (!live) return {{"shown", false}};
    const auto* instance = selected_instance(*live);
    if (instance && instance->java) return {{"shown", false}};
    QVariantMap whats_new;
    const auto tag = playing_version(*live);
    if (tag && live->shell.releases == launcher_view::Shell::Releases::Loaded) {
        // Only the release in play is copied: the panel is read at every redraw.
        const auto& list = live->shell.release_records;
        std::vector<home::NotesRelease> releases;
        if (const auto r = std::ranges::find(list, *tag, &shell_messages::ListedRelease::tag); r != list.end())
            releases.push_back({r->tag, r->title, r->notes, r->date, r->nightly, r->prerelease});
        if (const auto found = home::whats_new(releases, *tag))
            whats_new = {{"title", q(std::string(i18n::translate("What's new")))},
                         {"version", q(found->version)},
                         {"text", q(found->highlight)}};
    }
    return {{"shown", true}, {"whatsNew", whats_new}, {"joinTitle", q(std::string(i18n::translate("Join a friend")))}};
}

void HomeView::play_if_ready() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto* instance = selected_instance(*live);
    if (!instance) return;
    const auto f = facts(*live);
    const auto& shell = live->shell;
    const bool free = !launcher_view::game_busy(shell) && !shell.prepare.preparing && !shell.installing_tag;
    if (!f.java && (f.version.empty() || !f.ready || !free)) return;
    play_or_build_first(*live, {instance->id, f.java}, f.version);
    live->redraw();
}

void HomeView::joinFriend() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::FriendCode));
    if (!field || !home::invite_code_valid(field->text)) return;
    const auto* instance = selected_instance(*live);
    // The code as typed; the play takes it for this one start.
    live->shell.game.join_code = field->text;
    live->shell.version_picker_open = false;
    launcher_view::play(live->shell, live->shell_hooks,
                        {instance ? std::optional(instance->id) : std::nullopt, instance && instance->java});
    if (!live->shell.game.starting) live->shell.game.join_code.reset();
    live->redraw();
}

void HomeView::flatPlayClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto& shell = live->shell;
    if (!home::flat_play(shell.game.running.has_value(), shell.game.starting.has_value(), shell.prepare.preparing).enabled)
        return;
    live->shell.version_picker_open = false;
    const auto f = facts(*live);
    const auto* instance = selected_instance(*live);
    const launcher_view::PlayAsk ask{instance ? std::optional(instance->id) : std::nullopt, f.java};
    if (f.java || f.ready)
        play_or_build_first(*live, ask, f.version);
    else
        prepare(*live, ask);
    live->redraw();
}

void HomeView::cancelDownload() {
    auto live = launcher_.lock();
    if (live && live->shell_hooks.call) (void)live->shell_hooks.call("cancel-download", json::Value(json::Object{}));
}

// A key's click comes at (-1, -1), where no press ever was, so it always toggles.
bool HomeView::dismissed_here(launcher_view::Launcher& live, int x, int y) const {
    const bool dismissed = std::exchange(live.shell.menu_dismissed, false);
    return dismissed && live.shell.menu_dismiss_point == std::array<double, 2>{double(x), double(y)};
}

void HomeView::togglePicker(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!dismissed_here(*live, x, y)) live->shell.version_picker_open = !live->shell.version_picker_open;
    live->redraw();
}

void HomeView::togglePlayMenu(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!dismissed_here(*live, x, y)) {
        live->shell.game.play_menu_open = !live->shell.game.play_menu_open;
        shortcut_.reset();
        // One of the play and folder menus at a time.
        folder_open_ = false;
    }
    live->redraw();
}

void HomeView::toggleFolderMenu(int x, int y) {
    auto live = launcher_.lock();
    if (!live) return;
    if (!dismissed_here(*live, x, y)) {
        folder_open_ = !folder_open_;
        live->shell.game.play_menu_open = false;
        shots_.reset();
    }
    live->redraw();
}

void HomeView::pressedOutside(int x, int y, bool in_hero, bool in_picker, bool in_world_menu) {
    auto live = launcher_.lock();
    if (!live) return;
    bool closed = false;
    if (!in_world_menu && world_menu_) {
        world_menu_.reset();
        world_menu_armed_ = false;
        closed = true;
    }
    if (!in_hero && (live->shell.game.play_menu_open || folder_open_)) {
        live->shell.game.play_menu_open = false;
        folder_open_ = false;
        closed = true;
    }
    if (!in_picker && live->shell.version_picker_open) {
        live->shell.version_picker_open = false;
        closed = true;
    }
    if (!closed) return;
    live->shell.menu_dismissed = true;
    live->shell.menu_dismiss_point = {double(x), double(y)};
    live->redraw();
}

void HomeView::pickVersion(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto* instance = selected_instance(*live);
    for (const auto& entry :
         home::picker_entries(live->shell.installed_versions, live->settings.selected, playing_version(*live))) {
        if (q(entry.id) != id || !instance) continue;
        json::Object request;
        request.emplace_back("instance", instance->id);
        if (const auto pin = home::pin_for(entry)) request.emplace_back("version", *pin);
        if (live->shell_hooks.call) {
            auto answer = live->shell_hooks.call("set-instance-version", json::Value(std::move(request)));
            if (!answer) live->shell.game.play_error = answer.error().message();
        }
        live->shell.lists_stale = true;
    }
    live->shell.version_picker_open = false;
    live->redraw();
}

void HomeView::manageVersions() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.version_picker_open = false;
    live->switch_page(launcher_view::Page::Versions);
    live->redraw();
}

void HomeView::openModsTab() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.home_tab = launcher_view::HomeTab::Mods;
    live->redraw();
}

void HomeView::openModsPage() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Mods);
    live->redraw();
}

void HomeView::openFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder);
    if (live) live->redraw();
}

void HomeView::folderEntry(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    folder_open_ = false;
    const auto* instance = selected_instance(*live);
    if (!instance) return;
    if (id == QLatin1String("folder-instance") && open_folder) open_folder(instance->folder);
    else if (id == QLatin1String("folder-shots") && open_folder) open_folder(instance->folder / "screenshots");
    else if (id == QLatin1String("folder-minecraft")) {
#if defined(TORVANE_TEST_HOOKS)
        // Test builds: TORVANE_TEST_FILE_DIALOG answers the picker without showing it.
        if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
            const auto answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
            if (answer != QLatin1String("cancel")) minecraftFolderChosen(QUrl::fromLocalFile(answer));
            live->redraw();
            return;
        }
#endif
        emit minecraftFolderWanted();
    } else if (id == QLatin1String("folder-edit-instance")) {
        new_instance::open_instance_dialog(*live, instance->id);
    }
    live->redraw();
}

void HomeView::minecraftFolderChosen(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live || !folder.isLocalFile()) return;
    live->settings.minecraft_dir = std::filesystem::path(folder.toLocalFile().toStdString());
    save_settings(*live);
    live->redraw();
}

void HomeView::installUpdate() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    // Unless an install runs or that build is here already.
    if (shell.latest_release && !shell.installing_tag && !installed(shell, shell.latest_release))
        launcher_view::install_or_queue_release(shell, live->settings, live->shell_hooks, *shell.latest_release);
    live->redraw();
}

void HomeView::pingNoticeSeen() {
    auto live = launcher_.lock();
    if (!live) return;
    // Kept for the run even when the save fails.
    live->settings.ping_notice_seen = true;
    save_settings(*live);
    live->redraw();
}

void HomeView::openStats() {
    auto live = launcher_.lock();
    if (live && live->shell_hooks.call) (void)live->shell_hooks.call("open-stats", json::Value(json::Object{}));
}

void HomeView::openServers() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Servers);
    live->redraw();
}

void HomeView::setFolderHovered(bool hovered) {
    if (hovered == folder_hovered_) return;
    folder_hovered_ = hovered;
    publish();
}

const HomeView::TabCounts& HomeView::tab_counts(launcher_view::Launcher& live,
                                                const instances::ListedInstance& instance) const {
    const auto now = now_of(live);
    if (tab_counts_ && tab_counts_->instance == instance.id && now - tab_counts_->asked < std::chrono::seconds(2))
        return *tab_counts_;
    TabCounts counts{instance.id, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, now};
    const bool modded = !instance.java || instance.java->loader;
    json::Object request;
    request.emplace_back("instance", instance.id);
    request.emplace_back("mods", modded);
    if (live.shell_hooks.call)
        if (auto answer = live.shell_hooks.call("home-tab-counts", json::Value(std::move(request)))) {
            const auto count = [&](std::string_view name) -> std::optional<std::uint64_t> {
                const auto* field = answer->find(name);
                if (!field || !field->as_u64()) return std::nullopt;
                return *field->as_u64();
            };
            counts.mods = count("mods");
            counts.worlds = count("worlds");
            counts.servers = count("servers");
            counts.packs = count("packs");
            counts.screenshots = count("screenshots").value_or(0);
        }
    tab_counts_ = std::move(counts);
    return *tab_counts_;
}

std::vector<home::TabEntry> HomeView::tab_entries(launcher_view::Launcher& live) const {
    const auto* instance = selected_instance(live);
    home::TabFacts f;
    if (instance) {
        const auto& counts = tab_counts(live, *instance);
        f.instance = true;
        f.modded = !instance->java || instance->java->loader;
        f.mods = counts.mods;
        f.worlds = counts.worlds;
        f.servers = counts.servers;
        f.packs = counts.packs;
        f.screenshots = counts.screenshots;
        f.console = !live.shell.progress_lines.empty() || live.shell.game.running.has_value();
    }
    return home::tab_entries(f);
}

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

void HomeView::setHomeTab(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    for (std::uint8_t t = 0; t <= static_cast<std::uint8_t>(launcher_view::HomeTab::Console); ++t) {
        const auto tab = static_cast<launcher_view::HomeTab>(t);
        if (name == q(std::string(home::tab_name(tab)))) live->shell.home_tab = tab;
    }
    live->redraw();
}

const HomeView::Players& HomeView::players(launcher_view::Launcher& live) const {
    const auto now = now_of(live);
    if (players_ && now - players_->asked < std::chrono::seconds(1)) return *players_;
    Players p{false, false, now};
    if (live.shell_hooks.call)
        if (auto answer = live.shell_hooks.call("accounts", json::Value(json::Object{}))) {
            if (auto read = launcher_view::read_play_as(*answer))
                p.microsoft = read->playing == launcher_view::PlayAsKind::Microsoft;
            if (const auto* available = answer->find("signInAvailable"); available && available->as_bool())
                p.sign_in_available = *available->as_bool();
        }
    players_ = p;
    return *players_;
}

home::OverviewFacts HomeView::overview_facts(launcher_view::Launcher& live, bool flat) const {
    home::OverviewFacts f;
    f.flat = flat;
    const auto* instance = selected_instance(live);
    if (instance && instance->java) {
        f.java = true;
        f.java_minecraft = instance->java->minecraft;
    } else if (const auto tag = playing_version(live)) {
        const auto& r = readiness(live, *tag);
        f.prepared = r.prepared;
        f.sounds = r.sounds;
        f.pin = r.pin;
    }
    f.preparing = live.shell.prepare.preparing;
    f.signed_in_this_run = live.shell.signed_in_this_run;
    const auto home_dir = qEnvironmentVariable("HOME").toStdString();
    if (live.settings.minecraft_dir)
        f.minecraft_dir = launcher_view::display_path(live.settings.minecraft_dir->string(), home_dir);
    if (live.settings.minecraft_jar)
        f.minecraft_jar = launcher_view::display_path(live.settings.minecraft_jar->string(), home_dir);
    if (flat) {
        const auto& p = players(live);
        f.microsoft_selected = p.microsoft;
        f.sign_in_available = p.sign_in_available;
    }
    return f;
}

QVariantMap HomeView::overview() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // A game instance without a build shows the no-version page instead.
    const auto* instance = selected_instance(*live);
    if (!(instance && instance->java) && !playing_version(*live)) return {{"glass", QVariantList{}}, {"flat", QVariantList{}}};
    const auto rows_of = [&](bool flat) {
        QVariantList rows;
        for (const auto& row : home::overview_rows(overview_facts(*live, flat))) {
            QVariantList buttons;
            for (const auto& b : row.buttons)
                buttons.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"enabled", b.enabled}});
            rows.append(QVariantMap{{"id", q(row.id)},
                                    {"title", q(row.title)},
                                    {"description", q(row.description)},
                                    {"mono", row.mono},
                                    {"buttons", buttons}});
        }
        return rows;
    };
    return {{"glass", rows_of(false)}, {"flat", rows_of(true)}};
}

// A failed save keeps the new value in this window and says so in the
// settings-save banner, which offers the retry.
void HomeView::save_settings(launcher_view::Launcher& live) const {
    if (!live.save_settings) return;
    auto saved = live.save_settings(live.settings);
    if (saved) live.shell.settings_save_error.reset();
    else live.shell.settings_save_error = saved.error().message();
}

void HomeView::overviewButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto rows = home::overview_rows(overview_facts(*live, true));
    const home::RowButton* pressed = nullptr;
    for (const auto& row : rows)
        for (const auto& b : row.buttons)
            if (q(b.id) == id) pressed = &b;
    if (!pressed || !pressed->enabled) return;
    if (id == QLatin1String("prepare") || id == QLatin1String("prepare-install")) prepare(*live, std::nullopt, false);
    else if (id == QLatin1String("prepare-download")) prepare(*live, std::nullopt, true);
    else if (id == QLatin1String("choose-mc")) folderEntry(QStringLiteral("folder-minecraft"));
    else if (id == QLatin1String("auto-jar")) {
        live->settings.minecraft_jar.reset();
        save_settings(*live);
    } else if (id == QLatin1String("choose-jar")) {
#if defined(TORVANE_TEST_HOOKS)
        // Test builds: TORVANE_TEST_FILE_DIALOG answers the picker without showing it.
        if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
            const auto answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
            if (answer != QLatin1String("cancel")) minecraftJarChosen(QUrl::fromLocalFile(answer));
            live->redraw();
            return;
        }
#endif
        emit minecraftJarWanted();
    } else if (id == QLatin1String("accounts")) {
        live->switch_page(launcher_view::Page::Settings);
    }
    live->redraw();
}

void HomeView::minecraftJarChosen(const QUrl& jar) {
    auto live = launcher_.lock();
    if (!live || !jar.isLocalFile()) return;
    live->settings.minecraft_jar = std::filesystem::path(jar.toLocalFile().toStdString());
    save_settings(*live);
    live->redraw();
}

home::InstanceCardFacts HomeView::card_facts_of(launcher_view::Launcher& live,
                                                const instances::ListedInstance& instance) const {
    const auto now = now_of(live);
    if (!card_shortcut_ || std::get<0>(*card_shortcut_) != instance.id ||
        now - std::get<2>(*card_shortcut_) >= std::chrono::seconds(1)) {
        bool has = false;
        json::Object request;
        request.emplace_back("instance", instance.id);
        if (live.shell_hooks.call)
            if (auto answer = live.shell_hooks.call("instance-shortcut", json::Value(std::move(request))))
                if (const auto* field = answer->find("has"); field && field->as_bool()) has = *field->as_bool();
        card_shortcut_ = std::tuple(instance.id, has, now);
    }
    home::InstanceCardFacts f;
    f.name = instance.name;
    std::optional<time_labels::Moment> last;
    if (instance.last_played)
        last = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance.last_played)));
    f.play_time = home::play_time_label(instance.played_secs, last, std::chrono::system_clock::now());
    if (instance_notice_ && std::get<0>(*instance_notice_) == instance.id)
        f.notice = std::pair(std::get<1>(*instance_notice_), std::get<2>(*instance_notice_));
    f.has_shortcut = std::get<1>(*card_shortcut_);
    f.own_folder = instance.kind == instances::InstanceKind::Folder;
    f.trashing = launcher_view::trashing_instance(live.shell);
    f.busy = live.shell.game.running.has_value() || live.shell.game.starting.has_value() || f.trashing;
    f.confirming = live.shell.home_delete_question == instance.id;
    f.exporting = live.shell.export_panel.has_value();
    if (f.confirming) f.delete_error = launcher_view::instance_trash_line(live.shell, instance.id);
    f.launch_open = live.shell.launch_panel && live.shell.launch_panel->instance == instance.id;
    return f;
}

QVariantMap HomeView::instance_card() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    const auto card = home::instance_card(card_facts_of(*live, *instance));
    const auto buttons = [](const std::vector<home::RowButton>& list) {
        QVariantList out;
        for (const auto& b : list)
            out.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"enabled", b.enabled}});
        return out;
    };
    return {{"shown", true},
            {"title", q(std::string(i18n::translate("Instance")))},
            {"name", q(card.name)},
            {"playTime", q(card.play_time)},
            {"notice", card.notice ? q(card.notice->first) : QString()},
            {"noticeFailed", card.notice && card.notice->second},
            {"buttons", buttons(card.buttons)},
            {"question", card.question ? q(*card.question) : QString()},
            {"answers", buttons(card.answers)}};
}

QVariantMap HomeView::export_panel() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // A panel opened for another instance closes as that one leaves.
    launcher_view::keep_export_panel_for(live->shell, instance->id);
    if (!live->shell.export_panel) return {{"shown", false}};
    const auto view = launcher_view::export_panel_view(*live->shell.export_panel);
    QVariantList formats, worlds;
    for (const auto& b : view.formats)
        formats.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"chosen", b.chosen}});
    for (const auto& w : view.worlds) worlds.append(QVariantMap{{"name", q(w.name)}, {"chosen", w.chosen}});
    const bool failed = view.outcome && view.outcome->failed;
    return {{"shown", true},
            {"heading", q(view.heading)},
            {"formats", formats},
            {"description", q(view.description)},
            {"worldsHeading", q(view.worlds_heading)},
            {"noWorlds", view.no_worlds ? q(*view.no_worlds) : QString()},
            {"worlds", worlds},
            {"carried", q(view.carried)},
            {"runLabel", q(view.run_label)},
            {"running", view.running},
            {"runningText", view.running_text ? q(*view.running_text) : QString()},
            {"failure", failed ? q(view.outcome->text) : QString()},
            {"outcome", view.outcome && !failed ? q(view.outcome->text) : QString()},
            {"showLabel", q(view.show_label)}};
}

void HomeView::exportButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !live->shell.export_panel) return;
    auto& shell = live->shell;
    const QString world = QStringLiteral("export-world-");
    if (id == QLatin1String("export-mrpack")) {
        launcher_view::choose_export_format(shell, launcher_view::ExportFormat::Mrpack);
    } else if (id == QLatin1String("export-zip")) {
        launcher_view::choose_export_format(shell, launcher_view::ExportFormat::Zip);
    } else if (id == QLatin1String("export-run")) {
        launcher_view::start_export(shell, live->shell_hooks);
    } else if (id == QLatin1String("export-show")) {
        const auto& outcome = shell.export_panel->outcome;
        if (outcome && outcome->path && reveal) reveal(std::filesystem::path(*outcome->path));
    } else if (id.startsWith(world)) {
        bool number = false;
        const auto index = id.mid(world.size()).toUInt(&number);
        if (number) launcher_view::flip_export_world(shell, index);
    }
    publish();
    live->redraw();
}

void HomeView::instanceButton(const QString& id) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    const auto card = home::instance_card(card_facts_of(*live, *instance));
    bool enabled = false;
    for (const auto* list : {&card.buttons, &card.answers})
        for (const auto& b : *list)
            if (q(b.id) == id) enabled = b.enabled;
    if (!enabled) return;
    const auto instance_id = instance->id;
    const auto name = instance->name;
    if (id == QLatin1String("instance-edit")) {
        new_instance::open_instance_dialog(*live, instance_id);
    } else if (id == QLatin1String("instance-copy")) {
        new_instance::duplicate_selected_instance(*live);
    } else if (id == QLatin1String("instance-shortcut")) {
        card_shortcut_.reset();
        json::Object request;
        request.emplace_back("instance", instance_id);
        request.emplace_back("toggle", true);
        auto answer = live->shell_hooks.call ? live->shell_hooks.call("instance-shortcut", json::Value(std::move(request)))
                                             : base::Result<json::Value>(base::fail("no shortcuts from this window"));
        if (!answer) instance_notice_ = std::tuple(instance_id, answer.error().message(), true);
        else if (const auto* notice = answer->find("notice"); notice && notice->as_string())
            instance_notice_ = std::tuple(instance_id, std::string(notice->as_string()->view()), false);
    } else if (id == QLatin1String("instance-launch")) {
        // A panel left open for another instance counts as closed.
        auto& panel = live->shell.launch_panel;
        if (panel && panel->instance == instance_id) panel.reset();
        else if (auto opened = launcher_view::open_launch_panel(live->shell, live->text_fields, live->shell_hooks, instance_id); !opened)
            instance_notice_ = std::tuple(instance_id, opened.error().message(), true);
    } else if (id == QLatin1String("instance-folder")) {
        if (open_folder) open_folder(instance->folder);
    } else if (id == QLatin1String("instance-delete")) {
        live->shell.home_delete_question = instance_id;
        // A new question forgets the last move's failure.
        if (!launcher_view::trashing_instance(live->shell)) live->shell.instance_trash.reset();
    } else if (id == QLatin1String("instance-keep")) {
        live->shell.home_delete_question.reset();
        if (!launcher_view::trashing_instance(live->shell)) live->shell.instance_trash.reset();
    } else if (id == QLatin1String("instance-export")) {
        launcher_view::toggle_export_panel(live->shell, live->shell_hooks, instance_id);
    } else if (id == QLatin1String("instance-trash")) {
        // The move runs as a job; its end closes the question or says why not.
        launcher_view::start_instance_trash(live->shell, live->shell_hooks, instance_id, name);
    }
    // The question and the notice are this view's own.
    publish();
    live->redraw();
}

const HomeView::Shots& HomeView::shot_list(launcher_view::Launcher& live, const instances::ListedInstance& instance) const {
    const auto now = now_of(live);
    if (!shots_list_ || shots_list_->instance != instance.id || now - shots_list_->asked >= std::chrono::seconds(2)) {
        // Each instance starts with its first pictures.
        if (shots_list_ && shots_list_->instance != instance.id) show_all_shots_ = false;
        Shots read{instance.id, {}, now};
        json::Object request;
        request.emplace_back("instance", instance.id);
        if (live.shell_hooks.call)
            if (auto answer = live.shell_hooks.call("home-screenshots", json::Value(std::move(request))))
                if (const auto* list = answer->find("screenshots"); list && list->as_array())
                    for (const auto& row : *list->as_array()) {
                        const auto* path = row.find("path");
                        const auto* name = row.find("name");
                        if (path && path->as_string() && name && name->as_string())
                            read.list.emplace_back(std::string(path->as_string()->view()), std::string(name->as_string()->view()));
                    }
        shots_list_ = std::move(read);
    }
    return *shots_list_;
}

QVariantMap HomeView::overview_panels() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // Picked as the tab strip picks the shown tab: a chosen tab the instance lacks shows Overview.
    if (shown_tab(*live) != launcher_view::HomeTab::Overview) return kept_while_hidden(Value::OverviewPanels);
    if (live->shell.home_tab != launcher_view::HomeTab::Overview) return {{"shown", false}};
    const auto& shots = shot_list(*live, *instance).list;
    QVariantList cells;
    for (std::size_t n = 0; n < std::min<std::size_t>(shots.size(), 3); ++n)
        cells.append(QVariantMap{{"id", q("overview-shot-" + std::to_string(n))},
                                 {"url", QUrl::fromLocalFile(q(shots[n].first))}});

    const auto tag = instance->java ? std::nullopt : playing_version(*live);
    std::vector<home::NotesRelease> releases;
    if (live->shell.releases == launcher_view::Shell::Releases::Loaded)
        for (const auto& r : live->shell.release_records)
            releases.push_back({r.tag, r.title, r.notes, r.date, r.nightly, r.prerelease});
    const auto notes = home::patch_notes(releases, tag);
    QVariantList sections;
    if (notes)
        for (const auto& section : notes->sections) {
            QStringList lines;
            for (const auto& line : section.lines) lines.append(q(line));
            sections.append(QVariantMap{{"title", q(section.title)}, {"lines", lines}});
        }

    const auto& game = live->shell.game;
    home::LogFacts log{.instance = true,
                       .lines = !live->shell.progress_lines.empty(),
                       .preparing = live->shell.prepare.preparing,
                       .running = game.running.has_value(),
                       .folder = instance->folder,
                       .name = instance->name,
                       .tag = tag};
    if (game.running)
        for (const auto& other : live->page().instances)
            if (other.id == *game.running) log.running_folder = other.folder;
    // A start names its instance by id; none is the selected one.
    if (game.starting) log.starting_for = game.starting->empty() || *game.starting == instance->id ? instance->name : *game.starting;
    const bool log_shown = home::game_log_shown(log);
    QStringList lines;
    if (log_shown)
        for (const auto& line : home::last_log_lines(live->shell.progress_lines)) lines.append(q(line));

    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    return {{"shown", true},
            {"texts", QVariantMap{{"gameLog", t("Game log")},
                                  {"screenshots", t("Screenshots")},
                                  {"seeAll", t("See all")},
                                  {"noShots", t("No screenshots yet. Press F2 in the game.")},
                                  {"patchLog", t("Patch log")},
                                  {"allNotes", t("All notes")}}},
            {"stacked", viewport_width_ < 1200},
            {"shots", QVariantMap{{"count", static_cast<int>(shots.size())}, {"cells", cells}}},
            {"patch",
             QVariantMap{{"heading", q(notes ? notes->heading : std::string(i18n::translate("No notes yet")))},
                         {"sections", sections},
                         {"headings", sections.size() >= 2}}},
            {"log", QVariantMap{{"shown", log_shown},
                                {"countText", q(home::line_count_text(live->shell.progress_lines.size()))},
                                {"lines", lines}}}};
}

QVariantMap HomeView::console() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || shown_tab(*live) != launcher_view::HomeTab::Console) return {{"shown", false}};
    const bool running = live->shell.game.running.has_value();
    if (live->shell.progress_lines.empty() && !running) return {{"shown", false}};
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::ConsoleSearch));
    const auto view = home::console_view(live->shell.progress_lines, field ? std::string_view(field->text) : "", running);
    QVariantList lines;
    for (const auto& line : view.lines) lines.append(QVariantMap{{"text", q(line.text)}, {"kind", static_cast<int>(line.kind)}});
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    return {{"shown", true},
            {"countText", q(view.count_text)},
            {"placeholder", t("Search the log")},
            {"followLabel", t("Follow")},
            {"follow", console_follow_},
            {"copyLabel", t("Copy")},
            {"folderLabel", t("Open logs folder")},
            {"copyText", q(view.copy_text)},
            {"total", static_cast<qulonglong>(live->shell.progress_lines.size())},
            {"lines", lines}};
}

void HomeView::toggleConsoleFollow() {
    console_follow_ = !console_follow_;
    publish(Value::Console);
}

void HomeView::copyConsole() {
    emit copyRequested(console().value("copyText").toString());
    // Copy puts away the last share's failure; a link stays, so its upload
    // can still be deleted.
    if (auto live = launcher_.lock()) {
        live->shell.home_lists.share.failed.reset();
        publish();
    }
}

void HomeView::openLogsFolder() {
    auto live = launcher_.lock();
    if (!live || !open_folder) return;
    if (const auto folder = log_folder(*live)) open_folder(*folder / "logs");
}

void HomeView::openScreenshotsTab() { setHomeTab(QStringLiteral("Screenshots")); }

void HomeView::openAllNotes() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Versions);
    live->redraw();
}

QVariantMap HomeView::screenshots() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Screenshots) return {{"shown", false}};
    shot_list(*live, *instance);
    const auto panel = home::screenshots_panel(shots_list_->list.size(), show_all_shots_, static_cast<float>(viewport_width_));
    QVariantList cells;
    for (std::size_t n = 0; n < panel.shown; ++n)
        cells.append(QVariantMap{{"id", q("screenshot-" + std::to_string(n))},
                                 {"url", QUrl::fromLocalFile(q(shots_list_->list[n].first))},
                                 {"name", q(shots_list_->list[n].second)}});
    // A failed action on a picture stays told under the header once the viewer is closed.
    const auto& overlays = live->shell.overlays;
    const bool failed = !overlays.screenshot && overlays.screenshot_notice && overlays.screenshot_notice_failed;
    return {{"shown", true},
            {"countText", q(panel.count_text)},
            {"failure", failed ? q(*overlays.screenshot_notice) : QString()},
            {"columns", static_cast<int>(panel.columns)},
            {"cells", cells},
            {"allButton", panel.all_button ? q(*panel.all_button) : QString()},
            // The flat look's header button and the size its tiles' pictures are asked at.
            {"folderLabel", q(std::string(i18n::translate("Open folder")))},
            {"thumbSize", static_cast<int>(home::screenshot_thumb_px(live->scale_factor))}};
}

QVariantMap HomeView::shots_privacy() const {
    const auto button = shots_state_.privacy_button();
    return {{"id", q(button.id)}, {"icon", q(button.icon)}, {"active", button.active}};
}

void HomeView::toggleShotsPrivacy() {
    shots_state_.click("shots-privacy");
    publish();
}

void HomeView::toggleShowAllScreenshots() {
    show_all_shots_ = !show_all_shots_;
    publish();
}

void HomeView::openScreenshotsFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder / "screenshots");
}

QVariantMap HomeView::worlds() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Worlds) return {{"shown", false}};
    const auto now = now_of(*live);
    auto& lists = live->shell.home_lists;
    if (std::exchange(lists.worlds_stale, false)) worlds_list_.reset();
    if (!worlds_list_ || worlds_list_->instance != instance->id || now - worlds_list_->asked >= std::chrono::seconds(2)) {
        Worlds read{instance->id, {}, now};
        json::Object request;
        request.emplace_back("instance", instance->id);
        if (live->shell_hooks.call)
            if (auto answer = live->shell_hooks.call("home-worlds", json::Value(std::move(request))))
                if (const auto* list = answer->find("worlds"); list && list->as_array()) read.rows = *list->as_array();
        worlds_list_ = std::move(read);
    }
    const auto text = [](const json::Value& row, std::string_view name) -> std::optional<std::string> {
        const auto* field = row.find(name);
        if (!field || !field->as_string()) return std::nullopt;
        return std::string(field->as_string()->view());
    };
    const auto number = [](const json::Value& row, std::string_view name) -> std::uint64_t {
        const auto* field = row.find(name);
        return field && field->as_u64() ? *field->as_u64() : 0;
    };
    const auto wall = std::chrono::system_clock::now();
    bool icons = false;
    bool menu_packs_open = false;
    QVariantList rows;
    for (const auto& row : worlds_list_->rows) {
        const auto folder = text(row, "folder").value_or("");
        const auto icon = text(row, "icon");
        icons = icons || icon.has_value();
        // The panel of this instance's world, compared as paths.
        worlds::WorldRow world;
        world.path = text(row, "path").value_or("");
        const auto packs = datapacks_instance_ == instance->id ? datapacks_.view(world) : std::nullopt;
        if (world_menu_ == folder) menu_packs_open = packs.has_value();
        const time_labels::Moment last{std::chrono::seconds(static_cast<std::int64_t>(number(row, "last_played")))};
        rows.append(QVariantMap{
            {"id", q("world-" + folder)},
            {"folder", q(folder)},
            {"title", q(text(row, "name").value_or(folder))},
            {"detail", q(home::world_detail(text(row, "mode").value_or("Survival"), text(row, "version"), last, wall))},
            {"size", q(home::world_size_label(number(row, "size")))},
            {"icon", icon ? QUrl::fromLocalFile(q(*icon)) : QUrl()},
            {"busy", lists.busy_world == folder},
            {"menuOpen", world_menu_ == folder},
            {"armed", world_menu_ == folder && world_menu_armed_},
            {"datapacks", packs ? datapacks_map(*packs) : QVariantMap()}});
    }
    // A Java Edition instance opens no world from here; nor does a game that
    // runs or starts, nor any row while a world's action runs.
    const bool clickable = !instance->java && playing_version(*live) && !launcher_view::game_busy(live->shell) &&
                           !lists.busy_world;
    const auto& notice = lists.world_notice;
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    return {{"shown", true},
            {"clickable", clickable},
            {"icons", icons},
            {"rows", rows},
            {"emptyText", q(std::string(i18n::translate("No worlds yet. Make one in the game and it shows up here.")))},
            {"folderLink", q(std::string(i18n::translate("Open folder")))},
            {"playLabel", q(std::string(i18n::translate("Play")))},
            {"workingLabel", t("Working\u2026")},
            {"notice", notice ? q(notice->message) : QString()},
            {"noticeFailed", notice && notice->failed},
            {"backups", notice && !notice->failed && notice->backup.has_value()},
            {"backupsLabel", t("Open backups")},
            {"menu", QVariantList{QVariantMap{{"id", "world-menu-backup"}, {"icon", "download-04"}, {"label", t("Back up")}},
                                  QVariantMap{{"id", "world-menu-copy"}, {"icon", "copy-01"}, {"label", t("Copy")}},
                                  QVariantMap{{"id", "world-menu-packs"},
                                              {"icon", "package-01"},
                                              {"label", menu_packs_open ? t("Hide data packs") : t("Data packs")}},
                                  QVariantMap{{"id", "world-menu-folder"}, {"icon", "folder-01"}, {"label", t("Open folder")}}}},
            {"deleteLabel", t("Delete\u2026")},
            {"armedLabel", t("Click again to delete")}};
}

void HomeView::toggleWorldMenu(const QString& folder, int x, int y) {
    auto live = launcher_.lock();
    if (!live || dismissed_here(*live, x, y)) return;
    const auto world = folder.toStdString();
    world_menu_armed_ = false;
    if (world_menu_ == world) world_menu_.reset();
    else world_menu_ = world;
    publish();
}

void HomeView::worldMenuItem(const QString& folder, const QString& id) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto world = folder.toStdString();
    if (!instance || world_menu_ != world) return;
    if (id == QStringLiteral("world-menu-delete") && !world_menu_armed_) {
        // The first click arms it; the menu stays open.
        world_menu_armed_ = true;
        publish();
        return;
    }
    world_menu_.reset();
    world_menu_armed_ = false;
    const auto run = [&](std::uint8_t action) {
        launcher_view::run_world_action(live->shell.home_lists, live->shell_hooks.start_job, instance->id, world, action);
    };
    if (id == QStringLiteral("world-menu-backup")) run(0);
    else if (id == QStringLiteral("world-menu-copy")) run(1);
    else if (id == QStringLiteral("world-menu-delete")) run(2);
    else if (const auto* row = world_row(world); row && id == QStringLiteral("world-menu-folder") && open_folder) {
        // The folder as the program listed it, never one made from the name.
        if (const auto* path = row->find("path"); path && path->as_string())
            open_folder(std::filesystem::path(std::string(path->as_string()->view())));
    } else if (row && id == QStringLiteral("world-menu-packs")) {
        if (datapacks_instance_ != instance->id) datapacks_.close();
        datapacks_instance_ = instance->id;
        worlds::WorldRow listed;
        if (const auto* path = row->find("path"); path && path->as_string())
            listed.path = std::string(path->as_string()->view());
        datapacks_.toggle_world_datapacks(listed);
    }
    publish();
}

const json::Value* HomeView::world_row(const std::string& folder) const {
    if (!worlds_list_) return nullptr;
    for (const auto& row : worlds_list_->rows)
        if (const auto* name = row.find("folder"); name && name->as_string() && name->as_string()->view() == folder)
            return &row;
    return nullptr;
}

namespace {

std::string row_text(const json::Value& row, std::string_view name) {
    const auto* field = row.find(name);
    return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
}

datapacks::DatapackRow datapack_of(const json::Value& row) {
    const auto* enabled = row.find("enabled");
    return {row_text(row, "name"), row_text(row, "path"), row_text(row, "description"),
            !enabled || !enabled->as_bool() || *enabled->as_bool()};
}

}  // namespace

base::Result<json::Value> HomeView::datapack_call(std::string_view name, const std::filesystem::path& world,
                                                  std::string_view field, const std::string& value) const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return base::fail("the window is closing");
    json::Object request;
    request.emplace_back("instance", datapacks_instance_);
    request.emplace_back("world", world.filename().string());
    if (!field.empty()) request.emplace_back(std::string(field), value);
    return live->shell_hooks.call(name, json::Value(std::move(request)));
}

// The panel's world is named to the program by its folder in the instance
// the panel was opened in; the program finds it among that instance's worlds.
datapacks_page::Operations HomeView::datapack_calls() {
    return {
        .list =
            [this](const std::filesystem::path& world) {
                std::vector<datapacks::DatapackRow> packs;
                // A world whose packs cannot be listed shows none.
                if (auto answer = datapack_call("world-datapacks", world, {}, {}))
                    if (const auto* rows = answer->find("packs"); rows && rows->as_array())
                        for (const auto& row : *rows->as_array()) packs.push_back(datapack_of(row));
                return packs;
            },
        .add = [this](const std::filesystem::path& world,
                      const std::filesystem::path& file) -> base::Result<datapacks::DatapackRow> {
            TORVANE_TRY_ASSIGN(const auto added, datapack_call("add-datapack", world, "file", file.string()));
            return datapack_of(added);
        },
        .trash = [this](const std::filesystem::path& world, const datapacks::DatapackRow& pack) -> base::Result<void> {
            TORVANE_TRY(datapack_call("trash-datapack", world, "name", pack.name));
            return {};
        }};
}

namespace {

// Test builds: TORVANE_TEST_FILE_DIALOG answers a file picker without showing
// it: "cancel" (no files), or the chosen files apart by ":". None otherwise.
std::optional<QList<QUrl>> test_dialog_answer() {
#if defined(TORVANE_TEST_HOOKS)
    if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
        const auto answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
        QList<QUrl> files;
        if (answer != QLatin1String("cancel"))
            for (const auto& file : answer.split(QLatin1Char(':'), Qt::SkipEmptyParts)) files.append(QUrl::fromLocalFile(file));
        return files;
    }
#endif
    return std::nullopt;
}

}  // namespace

void HomeView::run_datapack_intents() {
    for (const auto& intent : datapacks_.take_intents()) {
        if (intent.kind == datapacks_page::Intent::Kind::OpenFolderCreating) {
            if (open_folder) open_folder(intent.path);
            continue;
        }
        datapacks_picking_ = intent.path;
        if (const auto answered = test_dialog_answer()) {
            datapackFilesChosen(*answered);
            continue;
        }
        emit datapackFilesWanted();
    }
}

void HomeView::datapacksClick(const QString& id) {
    datapacks_.click(id.toStdString());
    run_datapack_intents();
    publish();
}

namespace {

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files)
        if (file.isLocalFile()) paths.emplace_back(file.toLocalFile().toStdString());
    return paths;
}

}  // namespace

void HomeView::datapackFilesChosen(const QList<QUrl>& files) {
    const auto world = std::exchange(datapacks_picking_, std::nullopt);
    const auto paths = local_files(files);
    // A cancelled picker leaves the panel as it was.
    if (!world || paths.empty()) return;
    datapacks_.add_world_datapacks(*world, paths);
    publish();
}

void HomeView::dropDatapacks(const QString& folder, const QList<QUrl>& files) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = world_row(folder.toStdString());
    const auto paths = local_files(files);
    if (!instance || !row || paths.empty()) return;
    if (datapacks_instance_ != instance->id) datapacks_.close();
    datapacks_instance_ = instance->id;
    datapacks_.add_world_datapacks(std::filesystem::path(row_text(*row, "path")), paths);
    publish();
}

void HomeView::openBackups() {
    auto live = launcher_.lock();
    if (!live || !open_folder) return;
    const auto& notice = live->shell.home_lists.world_notice;
    if (!notice || !notice->backup) return;
    const std::filesystem::path archive(*notice->backup);
    open_folder(archive.has_parent_path() ? archive.parent_path() : archive);
}

void HomeView::playWorld(const QString& folder) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || instance->java || !playing_version(*live) || launcher_view::game_busy(live->shell) ||
        live->shell.home_lists.busy_world)
        return;
    live->shell.game.join = std::pair(std::string("--world"), folder.toStdString());
    live->shell.version_picker_open = false;
    launcher_view::play(live->shell, live->shell_hooks, {instance->id, false});
    // A start that did not begin keeps no world for the next Play.
    if (!live->shell.game.starting) live->shell.game.join.reset();
    live->redraw();
}

void HomeView::openSavesFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder / "saves");
}

namespace {

std::string field_text(const json::Value& row, std::string_view name) {
    const auto* field = row.find(name);
    return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
}

std::string pack_key(const json::Value& row) { return "pack-" + field_text(row, "kind") + "-" + field_text(row, "file"); }

}  // namespace

QVariantMap HomeView::packs() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Packs) return {{"shown", false}};
    const auto now = now_of(*live);
    if (!packs_list_ || packs_list_->instance != instance->id || now - packs_list_->asked >= std::chrono::seconds(2)) {
        Worlds read{instance->id, {}, now};
        json::Object request;
        request.emplace_back("instance", instance->id);
        if (live->shell_hooks.call)
            if (auto answer = live->shell_hooks.call("home-packs", json::Value(std::move(request))))
                if (const auto* list = answer->find("packs"); list && list->as_array()) read.rows = *list->as_array();
        packs_list_ = std::move(read);
    }
    QVariantList rows;
    for (const auto& row : packs_list_->rows) {
        const auto* on = row.find("on");
        const bool enabled = on && on->as_bool() && *on->as_bool();
        const auto key = pack_key(row);
        rows.append(QVariantMap{
            {"key", q(key)},
            {"title", q(field_text(row, "title"))},
            {"detail", q(home::pack_detail(field_text(row, "kind") == "shader", enabled, field_text(row, "description")))},
            {"on", enabled},
            {"armed", pack_armed_ == key},
            {"icon", row.find("icon") ? q("data:image/png;base64," + field_text(row, "icon")) : QString()}});
    }
    const auto count = packs_list_->rows.size();
    return {{"shown", true},
            {"count", static_cast<int>(count)},
            {"header", q(home::packs_header(count, instance->name))},
            {"notice", pack_notice_ ? q(pack_notice_->first) : QString()},
            {"noticeFailed", pack_notice_ && pack_notice_->second},
            {"running", live->shell.game.running.has_value()},
            {"runningNote",
             q(std::string(i18n::translate("The game is running: change packs in its own menus, or here once it is closed.")))},
            {"emptyText", q(std::string(i18n::translate("No resource packs. Find them on the Mods page under Modrinth.")))},
            {"folderLabel", q(std::string(i18n::translate("Open folder")))},
            {"addLabel", q(std::string(i18n::translate("Add pack\u2026")))},
            {"trashLabel", q(std::string(i18n::translate("Click again to remove")))},
            {"rows", rows}};
}

const json::Value* HomeView::pack_of(const QString& key) const {
    if (!packs_list_) return nullptr;
    for (const auto& row : packs_list_->rows)
        if (q(pack_key(row)) == key) return &row;
    return nullptr;
}

void HomeView::switchPack(const QString& key) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = pack_of(key);
    // The running game holds its packs: they change in its own menus.
    if (!instance || !row || live->shell.game.running || !live->shell_hooks.call) return;
    const auto* on = row->find("on");
    const bool turn_on = !(on && on->as_bool() && *on->as_bool());
    json::Object request;
    request.emplace_back("instance", instance->id);
    request.emplace_back("kind", field_text(*row, "kind"));
    request.emplace_back("file", field_text(*row, "file"));
    request.emplace_back("on", turn_on);
    auto answer = live->shell_hooks.call("change-pack", json::Value(std::move(request)));
    if (!answer)
        pack_notice_ = std::pair(answer.error().message(), true);
    else
        pack_notice_ = std::pair(i18n::translate_with(turn_on ? "{name} is on." : "{name} is off.",
                                                      {{"name", field_text(*answer, "title")}}),
                                 false);
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

void HomeView::removePack(const QString& key) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = pack_of(key);
    if (!instance || !row || live->shell.game.running || !live->shell_hooks.call) return;
    if (pack_armed_ != key.toStdString()) {
        pack_armed_ = key.toStdString();
        publish();
        return;
    }
    json::Object request;
    request.emplace_back("instance", instance->id);
    request.emplace_back("kind", field_text(*row, "kind"));
    request.emplace_back("file", field_text(*row, "file"));
    request.emplace_back("remove", true);
    auto answer = live->shell_hooks.call("change-pack", json::Value(std::move(request)));
    if (!answer)
        pack_notice_ = std::pair(answer.error().message(), true);
    else
        pack_notice_ =
            std::pair(i18n::translate_with("{name} moved to the trash.", {{"name", field_text(*answer, "title")}}), false);
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

void HomeView::addPacks() {
    if (const auto answered = test_dialog_answer()) {
        packFilesChosen(*answered);
        return;
    }
    emit packFilesWanted();
}

void HomeView::packFilesChosen(const QList<QUrl>& files) {
    // A cancelled picker changes nothing.
    if (const auto paths = local_files(files); !paths.empty()) add_pack_files(paths);
}

void HomeView::add_pack_files(const std::vector<std::filesystem::path>& files) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || !live->shell_hooks.call) return;
    std::vector<std::string> added;
    std::optional<std::string> failure;
    for (const auto& file : files) {
        json::Object request;
        request.emplace_back("instance", instance->id);
        request.emplace_back("file", file.string());
        auto answer = live->shell_hooks.call("add-pack", json::Value(std::move(request)));
        if (!answer) {
            failure = answer.error().message();
            break;
        }
        added.push_back(field_text(*answer, "title"));
    }
    if (failure) {
        pack_notice_ = std::pair(std::move(*failure), true);
    } else {
        std::string names;
        for (const auto& name : added) names += (names.empty() ? "" : ", ") + name;
        pack_notice_ = std::pair(i18n::translate_with("Added {names}: turn it on below.", {{"names", names}}), false);
    }
    pack_armed_.reset();
    packs_list_.reset();
    publish();
}

void HomeView::openPacksFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder / "resourcepacks");
}

}  // namespace window

namespace window {

namespace {

// The community chat's invite: the published links once fetched, else the
// program's built-in ones.
std::string discord_link(launcher_view::Launcher& live) {
    if (live.shell.links) return live.shell.links->discord;
    if (!live.shell_hooks.call) return {};
    auto state = live.shell_hooks.call("side-list", json::Value(json::Object{}));
    const auto* links = state ? state->find("links") : nullptr;
    const auto* discord = links ? links->find("discord") : nullptr;
    return discord && discord->as_string() ? std::string(discord->as_string()->view()) : std::string();
}

}  // namespace

QVariantMap HomeView::crash_card() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.game.crash) return {{"shown", false}};
    const auto card = home::crash_card(*live->shell.game.crash, discord_link(*live),
                                       qEnvironmentVariable("HOME").toStdString());
    QVariantList buttons;
    for (const auto& button : card.buttons)
        buttons.append(QVariantMap{{"id", q(button.id)}, {"label", q(button.label)}, {"kind", button.kind}});
    return {{"shown", true},
            {"title", q(card.title)},
            {"summary", q(card.summary)},
            {"path", q(card.path)},
            {"buttons", buttons},
            {"hint", q(card.hint)}};
}

void HomeView::crashButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !live->shell.game.crash) return;
    auto& crash = *live->shell.game.crash;
    const auto* instance = selected_instance(*live);
    if (id == QLatin1String("crash-dismiss")) {
        live->shell.game.crash.reset();
    } else if (id == QLatin1String("crash-open") && crash.report && open_file) {
        open_file(std::filesystem::path(*crash.report));
    } else if (id == QLatin1String("crash-copy") && crash.report && live->shell_hooks.call) {
        json::Object request;
        request.emplace_back("path", *crash.report);
        // A report that cannot be read is not copied, and the toast says why.
        if (auto read = live->shell_hooks.call("crash-report-text", json::Value(std::move(request)))) {
            if (const auto* text = read->find("text"); text && text->as_string()) {
                emit copyRequested(QString::fromStdString(std::string(text->as_string()->view())));
                crash.copied = true;
            }
        } else {
            live->toasts->show(read.error().message());
        }
    } else if (id == QLatin1String("crash-logs") && instance && open_folder) {
        open_folder(instance->folder / "logs");
    } else if (id == QLatin1String("crash-discord") && live->shell_hooks.call) {
        json::Object request;
        request.emplace_back("link", discord_link(*live));
        if (auto opened = live->shell_hooks.call("open-link", json::Value(std::move(request))); !opened)
            live->toasts->show(opened.error().message());
    }
    live->redraw();
}

}  // namespace window

namespace window {

namespace {

using line_edit::TextField;

bool flag(const json::Value& value, std::string_view name) {
    const auto* field = value.find(name);
    return field && field->as_bool() && *field->as_bool();
}

}  // namespace

void HomeView::launchSave() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::save_launch_hooks(live->shell, live->text_fields, live->shell_hooks);
    live->redraw();
}

void HomeView::launchTool(int tool) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::switch_launch_tool(live->shell, live->shell_hooks, tool);
    live->redraw();
}

QVariantMap HomeView::launch_panel() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // A panel opened for another instance closes as that one leaves, so
    // coming back opens it afresh from what is saved.
    if (live->shell.launch_panel && live->shell.launch_panel->instance != instance->id) live->shell.launch_panel.reset();
    if (!live->shell.launch_panel) return {{"shown", false}};
    const auto& panel = live->shell.launch_panel;
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    QVariantList fields;
    const auto field = [&](TextField id, const char* label, const char* placeholder, const char* help) {
        fields.append(QVariantMap{{"id", q(line_edit::field_element_id(line_edit::id_of(id)))},
                                  {"fieldId", static_cast<int>(line_edit::id_of(id))},
                                  {"label", t(label)},
                                  {"placeholder", t(placeholder)},
                                  {"help", t(help)}});
    };
    field(TextField::PreLaunch, "Before the game", "For example ./backup.sh",
          "A shell command, run in the instance's folder. The game starts only if it succeeds.");
    field(TextField::Wrapper, "Run the game through", "For example nice -n 5",
          "A program and its arguments; the game's command line goes after them.");
    field(TextField::LaunchEnv, "Environment variables", "For example NAME=value OTHER=\"two words\"",
          "For the game and the commands; INST_NAME, INST_DIR and the other instance variables are set too.");
    field(TextField::PostExit, "After the game", "For example ./backup.sh",
          "A shell command, run in the instance's folder once the game has exited.");
    const auto& saved = panel->saved;
    const auto* tools = saved.find("tools");
    const json::Value none{json::Object{}};
    const auto& found = tools ? *tools : none;
    QVariantList rows;
    const auto tool = [&](int index, const char* title, const char* present, const char* on, const char* description) {
        if (!flag(found, present)) return;
        rows.append(QVariantMap{{"id", q(std::string("launch-switch-") + title)},
                                {"index", index},
                                {"title", t(title)},
                                {"description", t(description)},
                                {"on", flag(saved, on)}});
    };
    tool(0, "GameMode", "gamemode", "gamemode", "Feral's gamemoderun: CPU and scheduler tuned while you play.");
    tool(1, "MangoHud", "mangohud", "mangohud", "The frame time, CPU and GPU overlay.");
    tool(2, "Dedicated graphics card", "gpu", "dedicated_gpu",
         flag(found, "nvidia") ? "NVIDIA render offload: __NV_PRIME_RENDER_OFFLOAD and its Vulkan layer."
                               : "Mesa's DRI_PRIME=1, so Vulkan picks the other card.");
    const auto& status = panel->status;
    return {{"shown", true},
            {"title", t("When it starts")},
            {"fields", fields},
            {"toolsTitle", t("On this computer")},
            {"tools", rows},
            {"saveLabel", t("Save")},
            {"status", status ? q(status->first) : QString()},
            {"failed", status && status->second}};
}

}  // namespace window

namespace window {

void HomeView::refresh() {
    // The memory field follows the selected instance before the card is drawn.
    if (auto live = launcher_.lock(); live && selected_instance(*live)) new_instance::prepare_memory_card(*live);
    // A data pack the Mods page put into a world shows in its open panel.
    if (auto live = launcher_.lock();
        live && std::exchange(datapacks_installs_seen_, live->shell.browser.installs_ended) !=
                    live->shell.browser.installs_ended)
        datapacks_.relist();
    publish();
}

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
        case Value::EditionCard: return edition_card();
        case Value::FlatPlay: return flat_play();
        case Value::Picker: return picker();
        case Value::Folder: return folder();
        case Value::Join: return join();
        case Value::SidePanel: return side_panel();
        case Value::Tabs: return tabs();
        case Value::TabEntries: return tab_list();
        case Value::Overview: return overview();
        case Value::InstanceCard: return instance_card();
        case Value::ExportPanel: return export_panel();
        case Value::ShotsPrivacy: return shots_privacy();
        case Value::Screenshots: return screenshots();
        case Value::Worlds: return worlds();
        case Value::WorldMenuOpen: return world_menu_open();
        case Value::Packs: return packs();
        case Value::OverviewPanels: return overview_panels();
        case Value::Console: return console();
        case Value::Servers: return servers();
        case Value::Share: return share();
        case Value::Mods: return mods();
        case Value::CrashCard: return crash_card();
        case Value::LaunchPanel: return launch_panel();
        case Value::MemoryCard: return memory_card();
        case Value::Background: return background();
        case Value::Count: break;
    }
    return {};
}

const QVariant& HomeView::shown(Value value) const {
    return shown_.read(static_cast<std::size_t>(value),
                       [this](std::size_t i) { return compute(static_cast<Value>(i)); });
}

void HomeView::tell(Value value) {
    using Told = void (HomeView::*)();
    static constexpr std::array<Told, value_count> told = {
        &HomeView::titleChanged,
        &HomeView::playChanged,
        &HomeView::playErrorChanged,
        &HomeView::noVersionChanged,
        &HomeView::menuOpenChanged,
        &HomeView::menuEntriesChanged,
        &HomeView::preparationChanged,
        &HomeView::prepareErrorChanged,
        &HomeView::playTimeChanged,
        &HomeView::editionsChanged,
        &HomeView::editionCardChanged,
        &HomeView::flatPlayChanged,
        &HomeView::pickerChanged,
        &HomeView::folderChanged,
        &HomeView::joinChanged,
        &HomeView::sidePanelChanged,
        &HomeView::tabsChanged,
        &HomeView::tabEntriesChanged,
        &HomeView::overviewChanged,
        &HomeView::instanceCardChanged,
        &HomeView::exportPanelChanged,
        &HomeView::shotsPrivacyChanged,
        &HomeView::screenshotsChanged,
        &HomeView::worldsChanged,
        &HomeView::worldMenuOpenChanged,
        &HomeView::packsChanged,
        &HomeView::overviewPanelsChanged,
        &HomeView::consoleChanged,
        &HomeView::serversChanged,
        &HomeView::shareChanged,
        &HomeView::modsChanged,
        &HomeView::crashCardChanged,
        &HomeView::launchPanelChanged,
        &HomeView::memoryCardChanged,
        &HomeView::backgroundChanged};
    emit(this->*told[static_cast<std::size_t>(value)])();
}

void HomeView::publish() {
    if (auto live = launcher_.lock(); live && live->shell.page != launcher_view::Page::Home) {
        shown_.mark_stale();
        return;
    }
    // All computed before any is told: a binding a signal re-runs reads only new values.
    const auto moved = shown_.take(
        shown_.all([this](std::size_t i) { return compute(static_cast<Value>(i)); }));
    for (std::size_t i = 0; i < value_count; ++i)
        if (moved[i]) tell(static_cast<Value>(i));
}

QVariantMap HomeView::kept_while_hidden(Value value) const {
    auto kept = shown_[static_cast<std::size_t>(value)].toMap();
    return kept.isEmpty() ? QVariantMap{{"shown", false}} : kept;
}

void HomeView::publish(Value value) {
    if (shown_.take(static_cast<std::size_t>(value), compute(value))) tell(value);
}

void HomeView::pressMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::press_memory(*live, t);
    live->redraw();
}

void HomeView::moveMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::move_memory(*live, t);
    live->redraw();
}

void HomeView::releaseMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::release_memory(*live);
    live->redraw();
}

void HomeView::cancelMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::cancel_memory_drag(*live);
    live->redraw();
}

void HomeView::memoryFocus(bool focused) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::memory_focus(*live, focused);
    live->redraw();
}

QVariantMap HomeView::memory_card() const {
    auto live = launcher_.lock();
    // Behind an open instance dialog the dialog's own row edits the memory.
    // `selected` reads the instance list first when it is stale.
    const auto row = live && selected_instance(*live) && !(live->instance_dialog && live->instance_dialog->dialog)
                         ? new_instance::memory_view(*live)
                         : std::nullopt;
    if (!row) return {{"shown", false}};
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    return {{"shown", true},
            {"title", t("Maximum memory")},
            {"description", t("How much memory Java may use (-Xmx). Set it too low and the game can crash.")},
            {"mb", static_cast<qlonglong>(row->shown_mb)},
            {"fraction", row->fraction},
            {"status", q(row->status)},
            {"statusFailed", row->status_failed}};
}

QVariantMap HomeView::background() const {
    auto live = launcher_.lock();
    if (!live || launcher_root_.empty()) return {{"shown", false}};
    // A named file that is gone shows no picture; one that cannot be decoded
    // leaves the Image empty, with the same look.
    const auto picture = themes::background_picture_path(launcher_root_, live->settings.background);
    if (!picture) return {{"shown", false}};
    return {{"shown", true}, {"url", QUrl::fromLocalFile(QString::fromStdString(picture->string()))}};
}

int HomeView::backgroundSide(qreal width, qreal height) const {
    auto live = launcher_.lock();
    return static_cast<int>(home::background_side(width, height, live ? live->scale_factor : 1.0));
}

}  // namespace window
