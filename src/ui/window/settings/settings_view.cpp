/*
 * Feeds the settings page with maps and lists built from the launcher's live state and takes its
 * typing, scrolling and clicks back. The launcher is held weakly, so methods that need it lock it
 * first and give an empty value or do nothing when it is gone. A change goes one way round: click
 * or a typed-text method alters the shared settings or shell, saves where settings changed, then
 * emits changed so the page reads the maps again. Click is the central dispatcher, offering an id
 * to the sign-in, account, agent and collection parts before its own branches.
 */
#include "window/settings/settings_view.hpp"
#include "window/test_hooks/test_env.hpp"

#include <algorithm>

#include <QColor>
#include <QTimer>

#include "build_info/build_info.hpp"
#include "i18n/i18n.hpp"
#include "settings/accent.hpp"
#include "run_context/launcher_facts.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "launcher_view/versions/versions.hpp"
#include "settings_page/account_section.hpp"
#include "settings_page/settings_page.hpp"
#include "settings_page/sign_in_page.hpp"
#include "shell_messages/startup_calls.hpp"
#include "while_playing/while_playing.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Without a button the id is an empty string, while the label is passed on regardless.
QVariantMap status_map(const settings_page::Status& status) {
    return {{"text", q(status.text)},
            {"tone", static_cast<int>(status.tone)},
            {"button", status.button_id ? q(*status.button_id) : QString()},
            {"label", q(status.button_label)}};
}

QVariantMap row_map(const while_playing::Row& row) {
    QVariantList options;
    for (const auto& o : row.options)
        options.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"selected", o.selected}});
    return {{"label", q(row.label)}, {"description", q(row.description)}, {"options", options}, {"on", row.on}};
}

// The field's text comes separately from the row, because the proxy's row is judged by what is
// being typed while its text is the stored value.
QVariantMap field_map(const while_playing::FieldRow& row, const std::string& text) {
    return {{"label", q(row.label)},
            {"description", q(row.description)},
            {"placeholder", q(row.placeholder)},
            {"problem", row.problem},
            {"text", q(text)}};
}

// Decides which architecture row the page gets; in test builds a set variable overrides the real
// host, and an empty one does not count as set.
bool host_is_arm64() {
#if defined(TORVANE_TEST_HOOKS)
    // Test builds may stand in for an ARM64 computer.
    if (const QString host = test_env::text("TORVANE_TEST_HOST_ARCHITECTURE"); !host.isEmpty())
        return host == QLatin1String("aarch64");
#endif
    return run_context::host_architecture() == "aarch64";
}

}  // namespace

QVariantMap SettingsView::architecture() const {
    auto live = launcher_.lock();
    if (!live) return {};
    auto row = while_playing::architecture_row(live->settings, host_is_arm64());
    // No row for this computer reaches the page as an empty map, the same as a launcher that is
    // gone.
    return row ? row_map(*row) : QVariantMap{};
}

QVariantMap SettingsView::proxy() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const std::string stored = live->settings.proxy.value_or("");
    // Until something is typed in this view, the stored proxy is judged in its place.
    const std::string typed = proxy_text_ ? proxy_text_->toStdString() : stored;
    return field_map(while_playing::proxy_row(typed, proxy_focused_), stored);
}

QVariantMap SettingsView::game_args() const {
    auto live = launcher_.lock();
    return live ? field_map(while_playing::game_args_row(), live->settings.game_args) : QVariantMap{};
}

void SettingsView::proxyTyped(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    // Compared before proxy_text_ is overwritten. With nothing typed yet, the unset value differs
    // from any text, even an empty one.
    const bool retyped = proxy_text_ != text;
    proxy_text_ = text;
    auto stored = while_playing::stored_proxy(text.toStdString());
    // What is stored may stay the same while the text differs. Then nothing is saved, but changed
    // still goes out because the row's problem depends on the text; only when both are the same
    // does the call end silently.
    if (stored != live->settings.proxy) {
        // Saved as typed; the jobs' downloads keep to the last usable proxy
        // while this one is still half written.
        live->settings.proxy = std::move(stored);
        launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks);
    } else if (!retyped) {
        return;
    }
    emit changed();
}

void SettingsView::proxyFocused(bool focused) {
    if (focused == proxy_focused_) return;
    // proxy_row takes the focus into account, so the row has to be read again when it changes.
    proxy_focused_ = focused;
    emit changed();
}

void SettingsView::gameArgsTyped(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    std::string typed = text.toStdString();
    // Stops a save and a signal when the page reports the text it was just given.
    if (typed == live->settings.game_args) return;
    live->settings.game_args = std::move(typed);
    launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks);
    emit changed();
}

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

// The settings page and the full-window sign-in page have separate signals, and each is sent only
// while its page is up.
void SettingsView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (live && live->shell.page == launcher_view::Page::Settings) emit changed();
    if (live && live->start.page.sign_in()) emit signInPageChanged();
}

// Needs no launcher: the list comes from a fixed table, and index is the position in it. A section
// without a flat icon gets an empty path instead of one made of just the folder and the suffix.
QVariantList SettingsView::sections() const {
    QVariantList out;
    int index = 0;
    for (const auto& entry : settings_page::sections)
        out.append(QVariantMap{{"index", index++},
                               {"title", q(i18n::translate(entry.title))},
                               {"icon", QStringLiteral("icons/glass/") + q(entry.icon) + QStringLiteral(".svg")},
                               {"flatIcon", entry.flat_icon.empty() ? QString()
                                                                    : QStringLiteral("icons/") + q(entry.flat_icon) + QStringLiteral(".svg")}});
    return out;
}

// The accent's alpha byte is filled in as opaque, so 0x112233 becomes 0xff112233. For gameTextTone
// the first match wins: a known release gives ink even when a check error is also stored.
QVariantMap SettingsView::updates() const {
    auto live = launcher_.lock();
    if (!live) return {};
    return {{"game", status_map(settings_page::game_status(live->shell))},
            {"launcher", status_map(settings_page::launcher_status(live->shell, build_info::version))},
            {"gameLabel", q(i18n::translate("Torvane"))},
            {"launcherLabel", q(i18n::translate("Launcher"))},
            {"gameDetail", q(settings_page::selected_version_label(live->shell, live->settings))},
            {"defaultAccent", QColor::fromRgb(static_cast<QRgb>(0xff000000u | settings::Accent{}.rgb()))},
            // The game status text's colour: an offer or no check yet in ink,
            // a failed check in the warning colour, an answered one in green.
            {"gameTextTone", static_cast<int>(live->shell.latest_release         ? settings_page::GameTextTone::Ink
                                              : live->shell.release_check_error    ? settings_page::GameTextTone::Warning
                                              : live->shell.release_check_answered ? settings_page::GameTextTone::Success
                                                                                   : settings_page::GameTextTone::Ink)}};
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

// Unlike its neighbours it still answers when the launcher is gone, reading the performance switch
// from default settings, so the rows keep their texts.
QVariantMap SettingsView::look_rows() const {
    const auto appearance = settings_page::appearance_row();
    const auto reset = settings_page::look_reset_row();
    auto live = launcher_.lock();
    const auto performance = settings_page::performance_switch(live ? live->settings : settings::Settings{});
    return {{"performance", QVariantMap{{"label", q(performance.label)},
                                        {"description", q(performance.description)},
                                        {"on", performance.on}}},
            {"appearance", QVariantMap{{"label", q(appearance.label)}, {"description", q(appearance.description)}}},
            {"reset", QVariantMap{{"label", q(reset.label)},
                                  {"description", q(reset.description)},
                                  {"button", q(settings_page::look_reset_label())}}}};
}

QString SettingsView::title() const { return q(i18n::translate("Settings")); }
QString SettingsView::subtitle() const { return q(i18n::translate("Accounts, updates, and the launcher itself.")); }
bool SettingsView::wide(qreal width) const { return settings_page::wide_layout(width); }
bool SettingsView::tilesSideBySide(qreal width) const { return settings_page::tiles_side_by_side(width); }

// Works out which section is in view from the sections' top positions as the page measured them,
// and keeps it in active_.
void SettingsView::scrolled(const QVariantList& tops, qreal height, qreal offset, qreal max_offset) {
    std::vector<std::optional<double>> placed;
    placed.reserve(static_cast<std::size_t>(tops.size()));
    for (const auto& top : tops) {
        bool number = false;
        // A null or non-numeric entry becomes no value instead of 0, which would read as a section
        // at the very top: 0, null, 640 turns into 0.0, nothing, 640.0. The entry keeps its place,
        // so the positions still line up with the sections.
        const double at = top.isNull() ? 0.0 : top.toDouble(&number);
        placed.push_back(number ? std::optional<double>(at) : std::nullopt);
    }
    const auto read = settings_page::section_tops(placed, offset);
    const int now = static_cast<int>(settings_page::active_section(read, height, offset, max_offset));
    // Scrolling can report many times within one section; the signal goes out only when the
    // section changes.
    if (now == active_) return;
    active_ = now;
    emit activeChanged();
}

// Matches the id against one branch after another and ends with a redraw, which an unknown id also
// reaches. Branches that return early skip that redraw. The references below point into the
// launcher, which live keeps in being until the end.
void SettingsView::click(const QString& clicked, const QString& key) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    auto& settings = live->settings;
    const auto& hooks = live->shell_hooks;
    const std::string id = clicked.toStdString();
    // Takes every id starting with "owner-", and where it acts on one it sends its own signal and
    // redraw, so nothing is left to do here.
    if (sign_in_page_click(id)) return;
    // The first part that knows the id ends the search; the later ones are not asked.
    if (account_click(id, key.toStdString()) || agents_click(id) || collection_click(id)) {
        emit changed();
    } else if (id.starts_with("settings-native-profile-")) {
        // The native build panel's own choice: the last build's line goes with the old profile.
        for (const auto& choice : launcher_view::native_profiles(settings).choices)
            if (id == "settings-" + choice.id) launcher_view::pick_native_profile(shell, settings, hooks, choice.value);
    } else if (while_playing::apply(settings, id)) {
        // apply has already changed the settings when it returns true, so only the save is left.
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id.starts_with("game-architecture-")) {
        // A refused choice ends here, before the save and before the known releases are thrown
        // away.
        if (!while_playing::choose_architecture(settings, id)) return;
        launcher_view::save_settings_now(shell, settings, hooks);
        // Another architecture offers other builds: the releases are looked at again.
        shell.latest_release.reset();
        // Both are emptied before the reload, so no offer for the former architecture stays up
        // while the new list is on its way.
        shell.launcher_release.reset();
        launcher_view::reload_releases(shell, hooks);
    } else if (id == "auto-install") {
        launcher_view::toggle_auto_install(shell, settings, hooks);
    } else if (id == "auto-prune") {
        // An unset value counts as on, so the first click stores false. For performance below
        // unset counts as off, and the first click stores true.
        settings.prune_old_versions = !settings.prune_old_versions.value_or(true);
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "opening") {
        settings.skip_opening = !settings.skip_opening;
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "performance") {
        settings.performance = !settings.performance.value_or(false);
        launcher_view::save_settings_now(shell, settings, hooks);
    } else if (id == "look-reset") {
        // The order matters: the reset settings are saved, then the language is taken from them,
        // and the toast comes last so that its text is in the new language.
        settings_page::reset_look(settings);
        launcher_view::save_settings_now(shell, settings, hooks);
        // The language follows the computer again, and every text with it.
        i18n::set_language(static_cast<i18n::Language>(settings.interface_language()));
        live->look_pages.picture_error.reset();
        live->look_pages.custom_colour_open = false;
        // The reset can change the colours, so the palette is marked for rebuilding as it is after
        // an appearance choice.
        live->palette_dirty = true;
        if (live->toasts) live->toasts->show(std::string(i18n::translate("Launcher settings are back to their defaults")));
    } else if (id.starts_with("appearance-")) {
        using shared_enums::Appearance;
        // "appearance-" is 11 characters long, so "appearance-Light" leaves "Light". Whatever is
        // neither Light nor System is stored as Dark.
        const auto value = id.substr(11);
        settings.appearance = value == "Light" ? Appearance::Light : value == "System" ? Appearance::System : Appearance::Dark;
        launcher_view::save_settings_now(shell, settings, hooks);
        live->palette_dirty = true;
    } else if (id == "settings-install") {
        // The automatic install's own rule: an older release the player chose stays chosen.
        launcher_view::install_newest_release(shell, settings, hooks);
    } else if (id == "update-settings") {
        launcher_view::restart_to_update(shell, hooks);
        return;
    } else if (id == "check") {
        launcher_view::refresh_release_list(shell, hooks);
    } else if (id == "move-data") {
        choose_data_folder();
        emit changed();
    } else if (id == "confirm-move-data") {
        start_data_move();
        emit changed();
    } else if (id == "retry-data-location" || id == "use-default-data-location") {
        // Success restarts the launcher on the location as it is now; this window quits.
        const auto restarted = id == "retry-data-location"
                                   ? shell_messages::call(hooks.call, shell_messages::RetryDataLocation{})
                                   : shell_messages::call(hooks.call, shell_messages::UseDefaultDataLocation{});
        if (!restarted) {
            // Goes where the move's own messages go, so data_folder shows it on the next read.
            location_.message = restarted.error().message();
        } else if (hooks.quit) {
            // Returning right after keeps changed and the redraw from running on a window that is
            // quitting. Without a quit hook the page is refreshed instead.
            hooks.quit();
            return;
        }
        emit changed();
    } else if (id == "about-open-data" || id == "open-logs") {
        // Guarantees that data_home_ holds a value, which the next line dereferences without a
        // check. If the shell gave no answer the paths are empty and no folder is opened.
        read_data_home();
        const auto& folder = id == "open-logs" ? data_home_->logs : data_home_->folder;
        if (!folder.empty() && open_folder) open_folder(folder);
    } else if (id == "cancel-move-data") {
        // Drops the chosen target and any message together. location_seeded_ stays set, so the
        // start-up's error does not come back.
        location_ = {};
        emit changed();
    } else if (id == "download-settings") {
        // Trailing slashes are cut so the joined path has exactly one: "site//" becomes
        // "site/docs/install". Without known links the text stays empty and no signal is sent.
        std::string site = shell.links ? shell.links->website : std::string();
        while (site.ends_with('/')) site.pop_back();
        if (!site.empty()) emit openLink(q(site + "/docs/install"));
    }
    live->redraw();
}

}  // namespace window
