// The home page's lists: the Multiplayer tab, the Mods tab, the console's
// sharing and the rows' hover and selection.
#include "window/home/home_lists_view.hpp"

#include <algorithm>
#include <utility>

#include <QDesktopServices>
#include <QUrl>

#include "home/console.hpp"
#include "home/mods.hpp"
#include "home/servers.hpp"
#include "content/content_switches.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/github.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "qt_kit/picture_address.hpp"
#include "shell_messages/call_message.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "window/home/home_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QString t(const char* text) { return q(std::string(i18n::translate(text))); }

std::string field_text(const launcher_view::Launcher& live, line_edit::TextField id) {
    const auto field = live.text_fields.find(line_edit::id_of(id));
    return field ? field->text : std::string();
}

}  // namespace

HomeListsView::HomeListsView(HomeView& page, QObject* parent)
    : QObject(parent),
      values_(*this, &HomeListsView::compute,
              {&HomeListsView::serversChanged, &HomeListsView::shareChanged, &HomeListsView::modsChanged}),
      page_(page) {}

QVariant HomeListsView::compute(Value value) const {
    switch (value) {
        case Value::Servers: return servers();
        case Value::Share: return share();
        case Value::Mods: return mods();
        case Value::Count: break;
    }
    return {};
}

void HomeListsView::show_change() const {
    if (auto live = launcher_.lock()) live->redraw();
}

HomeListsView::ModsRead HomeListsView::mods_read(const instances::ListedInstance& instance) const {
    if (!mods_list_ || mods_list_->instance != instance.id || !mods_list_->read) return {std::nullopt, mods_rereading_};
    return {mods_list_->rows.size(), mods_rereading_};
}

void HomeListsView::rowHovered(const QString& key, bool entered) {
    auto live = launcher_.lock();
    if (live && launcher_view::row_hovered(live->shell.home_lists, key.toStdString(), entered)) emit hoveredRowChanged();
}

QString HomeListsView::hovered_row() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.home_lists.hovered_row) return {};
    return q(*live->shell.home_lists.hovered_row);
}

void HomeListsView::selectRow(const QString& key) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::row_clicked(live->shell.home_lists, key.toStdString());
    emit selectedRowChanged();
    live->redraw();
}

QString HomeListsView::selected_row() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.home_lists.selected_row) return {};
    return q(*live->shell.home_lists.selected_row);
}

namespace {

// The saved servers as read, each with whether it has a picture.
template <class Saved>
std::vector<home::SavedServer> saved_servers(const Saved& saved, const std::vector<std::string>& icons) {
    std::vector<home::SavedServer> listed;
    for (std::size_t i = 0; i < saved.shown.size() && i < icons.size(); ++i)
        listed.push_back({saved.shown[i].name, saved.shown[i].ip, !icons[i].empty()});
    return listed;
}

}  // namespace

void HomeListsView::ask_servers(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    auto& saved = live.page().servers;
    auto& lists = live.shell.home_lists;
    // Another instance's list starts afresh: its rows, statuses, error, armed row and form.
    if (saved.folder != instance.folder || lists.pings_folder != instance.folder) {
        saved = {};
        saved.folder = instance.folder;
        lists.pings.clear();
        lists.pings_folder = instance.folder;
        lists.servers_shown_for.reset();
    }
    if (std::exchange(live.shell.saved_servers_stale, false)) saved.loaded = false;
    take_server_edits(live, instance);
    // Read in the background: the rows read last show until the answer.
    if (!saved.loaded && launcher_view::read_saved_servers(lists, live.shell_hooks.start_job, instance.id))
        saved.loaded = true;
    if (auto answer = std::exchange(lists.servers_read, std::nullopt); answer && answer->instance == instance.id) {
        saved.shown.clear();
        server_icons_.clear();
        // A list that cannot be read shows as empty.
        for (auto& row : answer->servers) {
            saved.shown.push_back({std::move(row.name), std::move(row.address), std::nullopt});
            server_icons_.push_back(row.icon.value_or(""));
        }
        lists.servers_shown_for = instance.id;
    }
    server_icons_.resize(saved.shown.size());
    launcher_view::ping_servers(lists, live.shell_hooks.start_job, home::addresses_to_ping(saved_servers(saved, server_icons_), lists.pings));
}

// An add's or a removal's answer: the list is read again; a failed add keeps
// the form open with what was typed, a successful one empties and closes it.
void HomeListsView::take_server_edits(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    auto& saved = live.page().servers;
    if (live.shell.home_lists.server_removed) {
        live.take_server_removal();
        page_.counts_changed();
    }
    auto added = std::exchange(live.shell.home_lists.server_added, std::nullopt);
    if (!added || added->instance != instance.id) return;
    saved.error = added->error.value_or("");
    saved.loaded = false;
    page_.counts_changed();
    if (!added->error) {
        live.text_fields.empty(line_edit::id_of(line_edit::TextField::ServerName));
        live.text_fields.empty(line_edit::id_of(line_edit::TextField::ServerAddress));
        saved.form_open = false;
    }
}

QVariantMap HomeListsView::servers() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || page_.shown_tab(*live) != launcher_view::HomeTab::Multiplayer) return {{"shown", false}};
    const auto& saved = live->page().servers;
    const auto& lists = live->shell.home_lists;
    // The rows the last ask read, when they are this instance's.
    const auto listed = saved.folder == instance->folder ? saved_servers(saved, server_icons_) : std::vector<home::SavedServer>{};
    const bool can_start = page_.can_start(*live, *instance);
    const bool icons = std::ranges::any_of(listed, &home::SavedServer::icon);
    QVariantList rows;
    const auto shown = home::server_rows(listed, lists.pings);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& row = shown[i];
        rows.append(QVariantMap{
            {"key", q(row.key)},
            {"index", static_cast<int>(i)},
            {"title", q(row.title)},
            {"detail", q(row.detail)},
            {"online", row.online},
            {"joinable", row.joinable && can_start},
            {"armed", saved.armed.key && saved.armed.key->index == i},
            {"address", q(saved.shown[i].ip)},
            {"icon", server_icons_[i].empty() ? QString() : q("data:image/png;base64," + server_icons_[i])}});
    }
    const auto header = home::servers_header(listed.size(), instance->name, saved.form_open);
    return {{"shown", true},
            {"header", header ? q(*header) : QString()},
            {"emptyText", t("No servers saved in this instance.")},
            {"addLabel", t("Add server")},
            {"error", q(saved.error)},
            {"formOpen", saved.form_open},
            {"namePlaceholder", t("Minecraft Server")},
            {"addressPlaceholder", q("play.example.net")},
            {"saveLabel", t("Add")},
            {"joinLabel", t("Join")},
            {"removeLabel", t("Click again to remove")},
            // The flat look's words: its own empty note and a question with Keep and Remove.
            {"flatEmpty", t("No servers yet: add one here or in the game's Multiplayer screen.")},
            {"question", t("Remove it from the list?")},
            {"keepLabel", t("Keep")},
            {"removeWord", t("Remove")},
            {"canJoin", can_start},
            {"icons", icons},
            {"rows", rows}};
}

void HomeListsView::toggleAddServer() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& saved = live->page().servers;
    saved.form_open = !saved.form_open;
    saved.error.clear();
    if (saved.form_open) live->text_fields.focus_request = line_edit::id_of(line_edit::TextField::ServerAddress);
    show_change();
}

void HomeListsView::addServer() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    // Saved in the background; what was typed stays until the answer.
    if (launcher_view::add_saved_server(live->shell.home_lists, live->shell_hooks.start_job, instance->id,
                                        field_text(*live, line_edit::TextField::ServerName),
                                        field_text(*live, line_edit::TextField::ServerAddress)))
        live->page().servers.armed.clear();
    show_change();
}

void HomeListsView::joinServer(int index) { join_saved_server(index, true); }

void HomeListsView::joinSavedServer(int index) { join_saved_server(index, false); }

void HomeListsView::join_saved_server(int index, bool heed_ping) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || index < 0) return;
    const auto& saved = live->page().servers;
    if (static_cast<std::size_t>(index) >= saved.shown.size()) return;
    const auto address = saved.shown[static_cast<std::size_t>(index)].ip;
    // The glass row's Join is live only for a server that answered or was not asked, while a game may start.
    const auto ping = live->shell.home_lists.pings.find(address);
    if (heed_ping && ping != live->shell.home_lists.pings.end() && ping->second.done && !ping->second.answered) return;
    if (!page_.can_start(*live, *instance)) return;
    live->shell.game.join = std::pair(std::string("--server"), address);
    live->shell.version_picker_open = false;
    launcher_view::play(live->shell, live->shell_hooks, {instance->id, instance->java.has_value()});
    if (!live->shell.game.starting) live->shell.game.join.reset();
    live->redraw();
}

void HomeListsView::keepServer() {
    auto live = launcher_.lock();
    if (!live) return;
    live->keep_server();
    show_change();
}

void HomeListsView::removeServer(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    auto& saved = live->page().servers;
    const auto at = static_cast<std::size_t>(index);
    if (saved.armed.key && saved.armed.key->index == at) {
        live->confirm_server_removal();
    } else {
        live->arm_server_removal(at);
    }
    show_change();
}

QVariantMap HomeListsView::share() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto& share = live->shell.home_lists.share;
    const auto url = share.shared ? share.shared->url : std::string();
    return {{"shareLabel", t("Share log\u2026")},
            {"busy", share.busy},
            {"asking", share.asking && !share.busy},
            {"question", q(home::share_question())},
            {"cancelLabel", t("Cancel")},
            {"uploadLabel", t("Upload")},
            {"sending", t("Sending\u2026")},
            {"failed", share.busy || !share.failed ? QString() : q(*share.failed)},
            {"shared", !share.busy && !share.failed && share.shared.has_value()},
            {"sharedText", q(i18n::translate_with("Shared: {url}", {{"url", url}}))},
            {"url", q(url)},
            {"copyLinkLabel", t("Copy link")},
            {"openLabel", t("Open")},
            {"deleteLabel", t("Delete it")}};
}

void HomeListsView::askShare() {
    auto live = launcher_.lock();
    if (!live || live->shell.home_lists.share.busy) return;
    live->shell.home_lists.share.asking = true;
    show_change();
}

void HomeListsView::cancelShare() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.home_lists.share.asking = false;
    show_change();
}

void HomeListsView::uploadLog() {
    auto live = launcher_.lock();
    if (!live) return;
    const auto folder = HomeView::log_folder(*live);
    if (!folder) return;
    launcher_view::share_game_log(live->shell.home_lists.share, live->shell_hooks.start_job, live->shell.progress_lines,
                                  *folder);
    show_change();
}

void HomeListsView::unshareLog() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::unshare_game_log(live->shell.home_lists.share, live->shell_hooks.start_job);
    show_change();
}

void HomeListsView::copyShareLink() {
    auto live = launcher_.lock();
    if (live && live->shell.home_lists.share.shared) emit copyRequested(q(live->shell.home_lists.share.shared->url));
}

void HomeListsView::openShareLink() {
    auto live = launcher_.lock();
    if (!live || !live->shell.home_lists.share.shared) return;
    // The link is the paste service's answer: only a web page is opened.
    const QUrl link(q(live->shell.home_lists.share.shared->url), QUrl::StrictMode);
    if (!link.isValid() || (link.scheme() != "https" && link.scheme() != "http") || link.host().isEmpty()) return;
    QDesktopServices::openUrl(link);
}

namespace {

// Every native bundle has the native mods' own controls, whoever put it in:
// GitHub, the player by hand, or the browser from the registry.
bool has_native_record(const shell_messages::ModRow& row) { return row.github || row.local || row.native; }

// The bundle's mod id, as its line of torvane-mods.txt names it: a registry
// bundle's row carries its project id, the others carry the mod id itself.
std::string native_id(const shell_messages::ModRow& row) {
    if (!row.source) return row.project;
    return content::mod_id_from_install_path(row.path.value_or("")).value_or(row.project);
}

// The instance as the content jobs name it: the game's own one by none.
launcher_view::ModsTarget mods_target(const instances::ListedInstance& instance) {
    launcher_view::ModsTarget target;
    if (instance.kind != instances::InstanceKind::Home) target.instance = instance.id;
    target.name = instance.name;
    if (instance.java) target.java_minecraft = instance.java->minecraft;
    return target;
}

}  // namespace

void HomeListsView::make_mod_rows(const instances::ListedInstance& instance, ModRowsMade made) const {
    std::vector<std::string> titles;
    for (const auto& row : mods_list_->rows) titles.push_back(row.title);
    const auto kept = home::mods_matching(titles, made.filter);
    mods_kept_ = kept.size();
    // A Torvane instance with a native mod among its rows shows the native build panel.
    mods_native_ = !instance.java && std::ranges::any_of(mods_list_->rows, &shell_messages::ModRow::native);
    std::vector<HomeModRow> rows;
    for (const auto at : kept) {
        const auto& row = mods_list_->rows[at];
        const auto& project = row.project;
        const auto path = row.path.value_or("");
        const bool switching = std::ranges::find(made.switching, project) != made.switching.end();
        home::ModOrigin origin{path};
        origin.source = row.source_name;
        origin.dependency = row.dependency.value_or(false);
        if (row.github) origin.github_label = row.github_label.value_or("");
        // An update the check found, for what the browser installed.
        QString update, update_id;
        if (row.source && *row.source <= 2)
            if (const auto found = made.updates.find({static_cast<content::SourceId>(*row.source), project});
                found != made.updates.end()) {
                update = q(i18n::translate_with("Update {version}", {{"version", found->second}}));
                update_id = q("mod-update-" + project);
            }
        const auto version = row.version.value_or("");
        // A native bundle has the native mods' own controls, not the row's switch.
        const bool native_record = has_native_record(row);
        const bool native_armed = native_record && made.native_armed &&
                                  *made.native_armed == launcher_view::GithubState::ArmedNative{instance.folder.string(), path};
        QString github_update;
        for (const auto& [id, label] : made.github_updates)
            if (id == project) github_update = q(label);
        rows.push_back({.key = q("mod-" + path),
                        .native_controls = native_record,
                        .github = row.github,
                        .github_id = github_update.isEmpty() ? q("github-check-" + project) : q("github-update-" + project),
                        .github_label = github_update.isEmpty() ? t("Check for updates") : github_update,
                        .github_primary = !github_update.isEmpty(),
                        .github_enabled = !github_update.isEmpty() || (!made.busy && !made.github_busy),
                        .source_id = q("github-src-" + project),
                        .source_shown = row.github && row.tree_url && !row.tree_url->empty(),
                        .native_switch_id = q("native-switch-" + native_id(row)),
                        .native_remove_id = q("native-remove-" + path),
                        .native_remove = native_armed ? t("Remove for good") : t("Remove"),
                        .native_remove_enabled = !made.busy && !made.github_busy,
                        .switch_id = q("mod-switch-" + path),
                        .icon = qt_kit::picture_address(row.icon),
                        .index = static_cast<int>(at),
                        .title = q(titles[at]),
                        .detail = q(home::mod_row_detail(version, origin)),
                        // The flat row's: the version beside the title, where it came from under it.
                        .version = q(version),
                        .source = q(home::mod_row_detail("", origin)),
                        .on = row.on,
                        // Drawn and clickable while an install runs: the folder's lock says when to wait.
                        .switchable = row.switchable && !switching,
                        .update = update,
                        .update_id = update_id,
                        .armed = native_armed});
    }
    mod_rows_->show(std::move(rows));
    mod_rows_made_ = std::move(made);
}

void HomeListsView::ask_mods(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    auto& lists = live.shell.home_lists;
    const auto now = live.shell_hooks.now();
    // A re-read's answer for the instance shown replaces its rows.
    if (lists.mods_listed) {
        auto listed = std::move(*lists.mods_listed);
        lists.mods_listed.reset();
        if (mods_list_ && mods_list_->instance == listed.instance) {
            auto rows = std::move(listed.rows).value_or(std::vector<shell_messages::ModRow>{});
            launcher_view::ask_mod_icons(lists, live.shell_hooks.start_job, rows);
            mods_list_->rows = std::move(rows);
            mods_list_->read = true;
            mods_rereading_ = false;
            ++mods_read_;
        }
    }
    // A game rewrites the instance's mod list as it plays: after its end the
    // rows shown are stale until they are read again.
    if (std::exchange(mods_games_seen_, live.shell.game.games_ended) != live.shell.game.games_ended) {
        lists.mods_stale = true;
        lists.mods_invalid = true;
    }
    const bool first = !mods_list_ || mods_list_->instance != instance.id;
    const bool due = first || lists.mods_stale;
    // Every read runs as a job: the first while the tab says it reads, later
    // ones while the rows read last show. Only a window that cannot start
    // the job reads them here.
    if (first && launcher_view::read_mods_anew(lists, live.shell_hooks.start_job, instance.id)) {
        mods_list_ = Listed<shell_messages::ModRow>{instance.id, {}, now, false};
        ++mods_read_;
        lists.mods_stale = false;
        lists.mods_invalid = false;
        mods_rereading_ = false;
    } else if (due && !first && mods_list_->read &&
               launcher_view::reread_mods(lists, live.shell_hooks.start_job, instance.id)) {
        mods_list_->asked = now;
        lists.mods_stale = false;
        // Rows known stale say so while they are read again; rows read again
        // for their pictures alone stay good.
        if (lists.mods_invalid) mods_rereading_ = true;
        lists.mods_invalid = false;
    } else if (due && (first || !lists.mods_reading)) {
        Listed<shell_messages::ModRow> read{instance.id, {}, now};
        if (live.shell_hooks.call)
            if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::InstanceMods{instance.id}))
                read.rows = std::move(answer->rows);
        launcher_view::ask_mod_icons(lists, live.shell_hooks.start_job, read.rows);
        mods_list_ = std::move(read);
        ++mods_read_;
        lists.mods_stale = false;
        lists.mods_invalid = false;
        mods_rereading_ = false;
        // A re-read still running was of rows older than these.
        ++lists.mods_generation;
    }
    // The updates of the instance shown, asked once for each instance the tab or the Mods page shows.
    launcher_view::check_mods_target(live.shell, live.shell_hooks, mods_target(instance).instance);
}

QVariantMap HomeListsView::mods() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    if (live->shell.home_tab != launcher_view::HomeTab::Mods || page_.shown_tab(*live) != launcher_view::HomeTab::Mods)
        return values_.kept_while_hidden(Value::Mods);
    // Not asked for this instance yet: nothing to show.
    if (!mods_list_ || mods_list_->instance != instance->id) return {{"shown", false}};
    const auto& lists = live->shell.home_lists;
    const auto title = q(home::mods_title(instance->java && instance->java->loader
                                              ? std::optional(static_cast<std::uint8_t>(instance->java->loader->kind))
                                              : std::nullopt));
    if (!mods_list_->read) {
        // The card header stands while the first rows are read; the note
        // takes the list's place under it.
        const auto line = launcher_view::install_progress_line(live->shell);
        const auto update_all = launcher_view::update_all_label(live->shell.browser);
        return {{"shown", true},
                {"title", title},
                {"findLabel", t("Find mods")},
                {"addLabel", t("Add mods")},
                {"placeholder", t("Filter installed")},
                {"updateAll", update_all ? q(*update_all) : QString()},
                {"reading", t("Reading the mods\u2026")},
                {"installLabel", line ? q(line->label) : QString()},
                {"installStep", line ? q(line->step) : QString()}};
    }
    const auto filter = field_text(*live, line_edit::TextField::InstanceModsFilter);
    const bool busy = live->shell.browser.current_install.has_value();
    ModRowsMade made{mods_read_, filter, busy, lists.mods_switching, live->shell.browser.updates,
                     live->shell.github.armed_native_remove, i18n::current_language(), {}, false};
    // An answer holds for the instance it was asked in only.
    const auto& github = live->shell.github;
    if (github.updates_for && *github.updates_for == mods_target(*instance).instance)
        for (const auto& [id, repo] : github.available_updates)
            made.github_updates.emplace_back(id, i18n::translate_with("Update to {version}", {{"version", repo.label}}));
    made.github_busy = github.busy;
    if (made != mod_rows_made_) make_mod_rows(*instance, std::move(made));
    home::renew_mods_list(mods_place_, mods_kept_, home::mods_filter(filter));
    const auto line = launcher_view::install_progress_line(live->shell);
    const auto update_all = launcher_view::update_all_label(live->shell.browser);
    // The mod pages' notice: the last content action's result, asked here or there.
    const auto& notice = live->shell.browser.install_result;
    return {{"shown", true},
            {"count", static_cast<int>(mods_list_->rows.size())},
            {"title", title},
            {"header", q(home::mods_header(mods_list_->rows.size(), instance->name))},
            {"emptyText", q(i18n::translate_with("No mods in {name} yet.", {{"name", instance->name}}))},
            {"findLabel", t("Find mods")},
            // The flat look's header button and empty note.
            {"addLabel", t("Add mods")},
            {"flatEmpty", t("No mods yet: Add mods finds some for this instance.")},
            {"placeholder", t("Filter installed")},
            {"noMatch", t("No mod matches.")},
            {"notice", notice ? q(notice->text) : QString()},
            {"noticeFailed", notice && notice->failed},
            {"busy", busy},
            {"installLabel", line ? q(line->label) : QString()},
            {"installStep", line ? q(line->step) : QString()},
            {"updateAll", update_all ? q(*update_all) : QString()},
            {"native", mods_native_},
            {"rereading", mods_rereading_},
            {"reading", mods_rereading_ ? t("Reading the mods\u2026") : QString()},
            {"listRenewed", static_cast<double>(mods_place_.renewed)},
            {"kept", static_cast<int>(mods_kept_)}};
}

void HomeListsView::updateAllMods() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    static const std::vector<shell_messages::ModRow> none;
    const bool listed = mods_list_ && mods_list_->instance == instance->id;
    launcher_view::update_all_installed(live->shell, live->shell_hooks, mods_target(*instance),
                                        listed ? mods_list_->rows : none);
    show_change();
}

void HomeListsView::switchMod(int index) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || !mods_list_ || index < 0 || static_cast<std::size_t>(index) >= mods_list_->rows.size()) return;
    launcher_view::switch_installed(live->shell, live->shell_hooks, instance->id, instance->folder.string(),
                                    mods_list_->rows[static_cast<std::size_t>(index)]);
    show_change();
}

void HomeListsView::updateMod(int index) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || !mods_list_ || index < 0 || static_cast<std::size_t>(index) >= mods_list_->rows.size()) return;
    launcher_view::update_installed(live->shell, live->settings, live->shell_hooks, mods_target(*instance).instance,
                                    mods_list_->rows[static_cast<std::size_t>(index)]);
    show_change();
}

void HomeListsView::nativeMod(const QString& what, int index) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || !mods_list_ || index < 0 || static_cast<std::size_t>(index) >= mods_list_->rows.size()) return;
    auto row = mods_list_->rows[static_cast<std::size_t>(index)];
    if (!has_native_record(row)) return;
    // The tab's rows name a bundle put in by hand by its switch alone; a
    // registry bundle is switched and removed with the browser's record, as
    // the Mods page does it (its take-down checked, its entry gone with it).
    if (!row.github && !row.source) row.local = true;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    const bool busy = shell.browser.current_install.has_value() || shell.github.busy;
    const auto action = what.toStdString();
    const auto path = row.path.value_or("");
    if (action == "check" && row.github && !busy) {
        // The answer and its update show on the Mods page's GitHub section.
        launcher_view::check_github_mod(shell, hooks, mods_target(*instance).instance, row);
        live->switch_page(launcher_view::Page::Mods);
    } else if (action == "update" && row.github) {
        if (launcher_view::offer_github_update(shell, row.project, mods_target(*instance).instance))
            live->switch_page(launcher_view::Page::Mods);
    } else if (action == "source" && row.tree_url) {
        // The address is the installed record's GitHub tree: only a secure web page is opened.
        const QUrl link(q(*row.tree_url), QUrl::StrictMode);
        if (link.isValid() && link.scheme() == "https" && !link.host().isEmpty()) QDesktopServices::openUrl(link);
    } else if (action == "switch") {
        launcher_view::switch_installed(shell, hooks, instance->id, instance->folder.string(), row);
    } else if (action == "remove" && !busy) {
        const bool removing = launcher_view::native_remove_armed(shell, instance->folder.string(), path);
        launcher_view::click_native_remove(shell, hooks, instance->id, instance->folder.string(), row,
                                           launcher_view::ToldOn::HomeMods);
        if (removing) page_.counts_changed();
    }
    show_change();
}

}  // namespace window
