// The Mods page's installed section as QML reads it, and its clicks; the
// rows and their steps are the home page's Mods tab's too.
#include <algorithm>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/github.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "launcher_view/mods/selections.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "qt_kit/picture_address.hpp"
#include "shell_messages/mod_calls.hpp"
#include "window/mods/flat_pages_view.hpp"
#include "window/mods/mods_records.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString optional_text(const std::optional<std::string>& text) { return text ? q(*text) : QString(); }

// The page's own target: the selected instance, the first one when that is gone.
const instances::ListedInstance* chosen_instance(launcher_view::Launcher& live) { return selected_instance(live); }

}  // namespace

void FlatPagesView::read_installed() {
    auto live = launcher_.lock();
    if (!live || live->shell.page != launcher_view::Page::Mods || !live->shell_hooks.call) return;
    const auto* instance = chosen_instance(*live);
    if (!instance) {
        installed_list_.reset();
        return;
    }
    const bool installing = live->shell.browser.current_install.has_value();
    // When a Torvane target's mods stamp moves (a file added, removed or switched by anyone, the game or a
    // terminal as well as the window), its native mods and every switch are read again; the entries the
    // browser recorded stay those read for the target.
    std::string stamp;
    if (!instance->java && live->shell.mods.content_kind == 2)
        if (auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::ModsStamp{instance->id}))
            stamp = std::move(answer->stamp);
    const bool moved = !stamp.empty() && installed_list_ && installed_list_->stamp != stamp;
    // Read once per target, and again after what the window itself changed there (a switch or removal
    // answered, an install's or update's end, icons found) or the stamp moved: never on a timer.
    const bool same = installed_list_ && installed_list_->instance == instance->id &&
                      installed_list_->changes == launcher_view::generation(live->shell, launcher_view::Listing::Mods) && !(installed_list_->installing && !installing);
    if (same && moved) {
        if (auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::HomeMods{instance->id})) {
            std::vector<shell_messages::ModRow> rows;
            for (auto& row : installed_list_->rows) {
                if (!row.source) continue;
                const auto now = std::ranges::find_if(answer->rows, [&](const shell_messages::ModRow& r) {
                    return r.source == row.source && r.project == row.project;
                });
                if (now != answer->rows.end()) row.on = now->on;
                rows.push_back(std::move(row));
            }
            for (auto& row : answer->rows)
                if (!row.source) rows.push_back(std::move(row));
            installed_list_->rows = std::move(rows);
        }
        installed_list_->stamp = std::move(stamp);
    } else if (!same) {
        // An armed Remove belongs to the instance it was armed in.
        if (!installed_list_ || installed_list_->instance != instance->id) live->shell.mods.armed_remove.reset();
        InstalledList read{instance->id, instance->folder.string(), {}, launcher_view::generation(live->shell, launcher_view::Listing::Mods),
                           installing, {}, false};
        if (auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::HomeMods{instance->id}))
            read.rows = std::move(answer->rows);
        // The icons of Modrinth projects not asked for yet, once per window with the home page's Mods tab.
        launcher_view::ask_mod_icons(live->shell.home_lists, live->shell_hooks.start_job, read.rows);
        read.stamp = stamp;
        installed_list_ = std::move(read);
    } else if (!stamp.empty()) {
        installed_list_->stamp = std::move(stamp);
    }
    installed_list_->name = instance->name;
    installed_list_->home = instance->kind == instances::InstanceKind::Home;
}

InstalledSection FlatPagesView::installed() const {
    if (installed_made_) return installed_;
    auto live = launcher_.lock();
    // Off the page, the section stays as the page last showed it: the page is
    // still drawn over the frames the page switched to takes to be made, and
    // the rows are read again when the page is next opened.
    if (live && live->shell.page != launcher_view::Page::Mods) return installed_;
    if (!live || !live->shell_hooks.call || !installed_list_) return installed_ = {};
    const auto kind = live->shell.mods.content_kind;
    std::vector<shell_messages::ModRow> shown;
    std::vector<int> at;
    const auto& all = installed_list_->rows;
    for (const auto* row : launcher_view::installed_of_kind(all, kind)) {
        shown.push_back(*row);
        at.push_back(static_cast<int>(row - all.data()));
    }
    const std::optional<std::string> id =
        installed_list_->home ? std::nullopt : std::optional(installed_list_->instance);
    const auto rows = launcher_view::installed_rows(live->shell, shown, live->shell.mods.armed_remove, installed_list_->name, id,
                                                    installed_list_->folder);
    QVariantList out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        QStringList lines;
        for (const auto& line : r.lines) lines.append(q(line));
        out.append(QVariant::fromValue(InstalledModRow{
            .index = at[i],
            .project = q(r.project),
            .title = q(r.title),
            .icon = qt_kit::picture_address(r.icon),
            .initial = q(r.initial),
            .detail = q(r.detail),
            .lines = lines,
            .checksum = optional_text(r.checksum),
            .update = optional_text(r.update),
            .update_enabled = r.update_enabled,
            .switchable = r.switchable,
            .on = r.on,
            .switch_enabled = r.switch_enabled,
            .armed = r.armed,
            .remove_enabled = r.remove_enabled,
            .github = r.github,
            .local = r.local,
            .github_update = optional_text(r.github_update),
            .github_check_enabled = r.github_check_enabled,
            .github_source = q(r.github_source),
            .open_folder = r.open_folder,
            // Its first line says where a native bundle went, in full ink.
            .installed_in = r.open_folder && !installed_list_->name.empty(),
            .switch_id = q(r.switch_id),
            .remove_id = q(r.remove_id)}));
    }
    const bool installing = live->shell.browser.current_install.has_value();
    installed_made_ = true;
    installed_ = InstalledSection{
        .title = q(i18n::translate("Installed")),
        // Every kind's updates count: one press updates them all.
        .update_all = live->shell.browser.updates.empty()
                          ? QString()
                          : q(i18n::translate_with("Update all ({count})",
                                                   {{"count", std::to_string(live->shell.browser.updates.size())}})),
        .update_all_enabled = !installing,
        .on = q(i18n::translate("On")),
        .off = q(i18n::translate("Off")),
        .check = q(i18n::translate("Check for updates")),
        .source = q(i18n::translate("Source")),
        .rows = out,
        .native_shown = false,
        .native = {}};
    // A Torvane target whose listed entries hold a native bundle shows, under
    // them, the build that plays it; a bundle no entry lists does not count.
    const auto target = mods_target();
    const bool native_listed = std::ranges::any_of(shown, [](const shell_messages::ModRow& row) {
        return row.native && row.source && !row.local && !row.github;
    });
    if (!target.java_minecraft && native_listed && live->shell.mods.native_facts) {
        installed_.native_shown = true;
        installed_.native = native_map(*live, target);
    }
    return installed_;
}

void FlatPagesView::installedClick(const QString& what, int index) {
    auto live = launcher_.lock();
    if (!live || !installed_list_ || index < 0 || static_cast<std::size_t>(index) >= installed_list_->rows.size()) return;
    const auto* instance = chosen_instance(*live);
    // A row of a list since replaced is no longer there to act on.
    if (!instance || instance->id != installed_list_->instance) return;
    const auto& row = installed_list_->rows[static_cast<std::size_t>(index)];
    const auto project = row.project;
    const auto target = mods_target();
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    const auto action = what.toStdString();
    if (action == "switch") {
        // An armed Remove waits for its own second click, whatever is switched meanwhile.
        launcher_view::switch_installed(shell, hooks, instance->id, installed_list_->folder, row,
                                        launcher_view::ToldOn::ModsPage);
    } else if (action == "remove" && (row.local || row.github)) {
        launcher_view::click_native_remove(shell, hooks, instance->id, installed_list_->folder, row,
                                           launcher_view::ToldOn::ModsPage);
    } else if (action == "remove") {
        // The page's one armed removal, the project pane's too.
        if (launcher_view::arm_or_remove(shell, project))
            launcher_view::remove_installed(shell, hooks, instance->id, project, launcher_view::ToldOn::ModsPage);
    } else if (action == "update") {
        launcher_view::update_installed(shell, live->settings, hooks, target.instance, row);
    } else if (action == "github-check") {
        launcher_view::check_github_mod(shell, hooks, target.instance, row);
    } else if (action == "github-update") {
        launcher_view::offer_github_update(shell, project, target.instance);
    } else if (action == "folder") {
        if (open_made_folder) open_made_folder(std::filesystem::path(installed_list_->folder) / "torvane-native-mods");
    } else if (action == "github-source") {
        if (row.tree_url) openLink(q(*row.tree_url));
    }
    live->redraw();
}

}  // namespace window
