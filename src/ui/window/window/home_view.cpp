#include "window/home_view.hpp"

#include <algorithm>
#include <cmath>

#include "instances/list.hpp"
#include "page_handlers/page_state.hpp"

namespace window {

const instances::ListedInstance* HomeView::selected(launcher_view::Launcher& live) const {
    if (!live.page_back_end) return nullptr;
    live.reload_lists();
    const auto& listed = live.page().instances;
    if (listed.empty()) return nullptr;
    const std::string wanted = live.settings.instance.value_or("torvane");
    const auto named = std::ranges::find_if(listed, [&](const auto& entry) { return entry.id == wanted; });
    return named != listed.end() ? &*named : &listed.front();
}

home::PlayFacts HomeView::facts(launcher_view::Launcher& live) const {
    home::PlayFacts f;
    const auto& shell = live.shell;
    const auto* instance = selected(live);
    f.java = instance && instance->java;
    if (!f.java) {
        // The build the instance pins, else the launcher's selected one, when installed.
        const auto tag = instance && instance->version ? instance->version : live.settings.selected;
        if (tag && std::ranges::find(shell.installed_versions, *tag) != shell.installed_versions.end())
            f.version = *tag;
    }
    if (instance) f.pinned = instance->version;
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

void HomeView::menuEntry(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.game.play_menu_open = false;
    const auto* instance = selected(*live);
    const auto f = facts(*live);
    for (const auto& entry : home::play_menu(f, instance ? std::optional(instance->name) : std::nullopt)) {
        if (QString::fromStdString(entry.id) != id || entry.disabled) continue;
        switch (entry.action) {
            case home::PlayMenuAction::PlayWithoutUpdating:
                launcher_view::play(live->shell, live->shell_hooks,
                                    {instance ? std::optional(instance->id) : std::nullopt, f.java});
                break;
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

void HomeView::set_viewport_width(qreal width) {
    if (width == viewport_width_) return;
    viewport_width_ = width;
    emit changed();
}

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
            launcher_view::play(live->shell, live->shell_hooks,
                                {instance ? std::optional(instance->id) : std::nullopt, f.java});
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
