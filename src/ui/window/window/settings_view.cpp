/*
 * Turns the launcher's settings and shell state into maps and lists for QML, and applies the
 * page's clicks to them. The getters build their values anew on each read, and those that need the
 * launcher return an empty value once it is gone. A click changes the settings or shell, saves
 * where settings changed, and asks the launcher to redraw; `click` does not emit `changed` itself,
 * which comes from `refresh_if_shown` or a new `attach`. Scrolling takes its own path, through
 * `active_` and its own signal.
 */
#include "window/settings_view.hpp"

#include "build_info/build_info.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/versions.hpp"
#include "settings_page/settings_page.hpp"
#include "while_playing/while_playing.hpp"

namespace window {
namespace {

// A string_view need not end in a null byte, so the length is passed along.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A status without a button gives an empty "button" string, so the key is there either way. The
// tone goes over as its enum's number.
QVariantMap status_map(const settings_page::Status& status) {
    return {{"text", q(status.text)},
            {"tone", static_cast<int>(status.tone)},
            {"button", status.button_id ? q(*status.button_id) : QString()},
            {"label", q(status.button_label)}};
}

// The options keep the row's order, each with its own `selected` flag.
QVariantMap row_map(const while_playing::Row& row) {
    QVariantList options;
    for (const auto& o : row.options)
        options.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"selected", o.selected}});
    return {{"label", q(row.label)}, {"description", q(row.description)}, {"options", options}, {"on", row.on}};
}

}  // namespace

QVariantMap SettingsView::while_playing() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::while_playing_row(live->settings)) : QVariantMap{};
}

QVariantMap SettingsView::mods_update() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::mods_update_row(live->settings)) : QVariantMap{};
}

QVariantMap SettingsView::native_profile() const {
    auto live = launcher_.lock();
    return live ? row_map(while_playing::native_profile_row(live->settings)) : QVariantMap{};
}

// One `changed` makes QML read again every property bound to it, so it is held back while another
// page is open.
void SettingsView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (live && live->shell.page == launcher_view::Page::Settings) emit changed();
}

QVariantList SettingsView::sections() const {
    QVariantList out;
    // Counts the entries in table order from 0, so the first section is 0, the value `active_`
    // starts with.
    int index = 0;
    for (const auto& entry : settings_page::sections)
        out.append(QVariantMap{{"index", index++},
                               {"title", q(i18n::translate(entry.title))},
                               {"icon", QStringLiteral("icons/glass/") + q(entry.icon) + QStringLiteral(".svg")}});
    return out;
}

// Both statuses come from one locked launcher, so they describe the same shell state.
QVariantMap SettingsView::updates() const {
    auto live = launcher_.lock();
    if (!live) return {};
    return {{"game", status_map(settings_page::game_status(live->shell))},
            {"launcher", status_map(settings_page::launcher_status(live->shell, build_info::version))},
            {"gameLabel", q(i18n::translate("Torvane"))},
            {"launcherLabel", q(i18n::translate("Launcher"))}};
}

QVariantList SettingsView::switches() const {
    QVariantList out;
    auto live = launcher_.lock();
    if (!live) return out;
    for (const auto& s : settings_page::switches(live->settings))
        out.append(QVariantMap{{"id", q(s.id)}, {"label", q(s.label)}, {"description", q(s.description)}, {"on", s.on}});
    return out;
}

QVariantList SettingsView::appearance() const {
    QVariantList out;
    auto live = launcher_.lock();
    if (!live) return out;
    for (const auto& c : settings_page::appearance_choices(live->settings))
        out.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"selected", c.selected}});
    return out;
}

QString SettingsView::title() const { return q(i18n::translate("Settings")); }
QString SettingsView::subtitle() const { return q(i18n::translate("Accounts, updates, and the launcher itself.")); }
bool SettingsView::wide(qreal width) const { return settings_page::wide_layout(width); }

// Called as the pane moves, so the signal goes out only when the section changes: ten moves within
// one section emit nothing. An entry of `tops` that is not a number reads as 0.
void SettingsView::scrolled(const QVariantList& tops, qreal height, qreal offset, qreal max_offset) {
    std::vector<double> read;
    for (const auto& top : tops) read.push_back(top.toDouble());
    const int now = static_cast<int>(settings_page::active_section(read, height, offset, max_offset));
    if (now == active_) return;
    active_ = now;
    emit activeChanged();
}

void SettingsView::click(const QString& clicked) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    auto& settings = live->settings;
    const auto& hooks = live->shell_hooks;
    const std::string id = clicked.toStdString();
    // Tried first: a true result means the id was one of its rows and the settings are already
    // changed, leaving only the save. On false the ids below are tried.
    if (while_playing::apply(settings, id)) {
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "auto-install") {
        launcher_view::toggle_auto_install(shell, settings, hooks);
    } else if (id == "auto-prune") {
        // A choice never made counts as on, so the first click stores false and the next one true.
        settings.prune_old_versions = !settings.prune_old_versions.value_or(true);
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "opening") {
        settings.skip_opening = !settings.skip_opening;
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id.starts_with("appearance-")) {
        using shared_enums::Appearance;
        // The prefix "appearance-" is 11 characters long, so "appearance-Light" leaves "Light".
        // The match is case-sensitive, and every value other than "Light" and "System" selects
        // Dark.
        const auto value = id.substr(11);
        settings.appearance = value == "Light" ? Appearance::Light : value == "System" ? Appearance::System : Appearance::Dark;
        launcher_view::save_settings_now(shell, settings, hooks);
        // Set before the redraw at the end, so the flag is already up when that is asked for.
        live->palette_dirty = true;
    } else if (id == "settings-install") {
        // Does nothing while no latest release is known or while another tag is being installed.
        if (shell.latest_release && !shell.installing_tag) {
            // Noted before the install call, so the pending selection is in place while that call
            // runs.
            shell.select_after_install = std::pair(*shell.latest_release, true);
            launcher_view::install_or_queue_release(shell, settings, hooks, *shell.latest_release);
        }
    } else if (id == "update-settings") {
        launcher_view::restart_to_update(shell, hooks);
        // The one branch that leaves without the redraw below.
        return;
    } else if (id == "check") {
        launcher_view::refresh_release_list(shell, hooks);
    } else if (id == "download-settings") {
        // Without links the site stays empty and no signal goes out. Trailing slashes are cut so
        // that a site ending in "/" does not give "//docs/install".
        std::string site = shell.links ? shell.links->website : std::string();
        while (site.ends_with('/')) site.pop_back();
        if (!site.empty()) emit openLink(q(site + "/docs/install"));
    }
    // Reached by ids that match no branch as well, which then only cost a redraw.
    live->redraw();
}

}  // namespace window
