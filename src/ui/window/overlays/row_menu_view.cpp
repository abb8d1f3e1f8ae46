/*
 * Keeps the instance row menu that QML shows in step with the launcher's shared overlay record,
 * and carries out the clicked commands. The record's row_menu_target names the row whose menu is
 * open; toggle, dismissed and run change it, then call refresh, which rebuilds the menu and emits
 * changed when something QML reads differs. Deleting passes through three stages: a first click
 * arms the item, a second opens the confirmation, and confirmDelete starts the move to the trash.
 * The launcher is held weakly, so methods lock it first and do nothing to it once it is gone.
 */
#include "window/overlays/row_menu_view.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "launcher_view/home/export_panel.hpp"
#include "launcher_view/home/home_launch.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The pointer reaches into the page's own list, so it holds only until that list changes. Null
// means there is no back end or no instance with this id.
const instances::ListedInstance* listed(launcher_view::Launcher& live, std::string_view id) {
    if (!live.page_back_end) return nullptr;
    for (const auto& instance : live.page().instances)
        if (instance.id == id) return &instance;
    return nullptr;
}

// Kind is 2 for a port and 3 for a pack, whatever their java flag; other instances get 1 with java
// set and 0 without.
launcher_view::SideEntry side_entry(const instances::ListedInstance& instance) {
    launcher_view::SideEntry entry;
    entry.name = instance.id;
    entry.title = instance.name;
    switch (instance.kind) {
    case instances::InstanceKind::Port: entry.kind = 2; break;
    case instances::InstanceKind::Pack: entry.kind = 3; break;
    default: entry.kind = instance.java ? 1 : 0;
    }
    return entry;
}

// A game still starting counts as busy too, so a delete cannot slip in before it runs.
bool game_busy(const launcher_view::Launcher& live) {
    return live.shell.game.running.has_value() || live.shell.game.starting.has_value();
}

// Gives the width in pixels of the longest label as drawn, not the one with the most letters; an
// empty list gives 0.
double widest_label(const std::vector<std::string>& labels) {
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const auto& label : labels) widest = std::max(widest, metrics.horizontalAdvance(q(label)));
    return widest;
}

}  // namespace

RowMenuView::RowMenuView(QObject* parent) : QObject(parent), cells_(this) {}

void RowMenuView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    refresh();
}

QString RowMenuView::target() const {
    auto live = launcher_.lock();
    const auto& target = live ? live->shell.overlays.row_menu_target : std::nullopt;
    return target ? q(*target) : QString();
}

// One answer is kept because refresh runs at each redraw and would otherwise call the program each
// time. A failed call, or none set, is kept as false until another id is asked or the cache is
// reset.
bool RowMenuView::has_shortcut(const std::string& id) {
    if (shortcut_cache_ && shortcut_cache_->first == id) return shortcut_cache_->second;
    bool has = false;
    if (call) {
        if (auto answer = shell_messages::call(call, shell_messages::InstanceShortcut{id, false})) has = answer->has;
    }
    shortcut_cache_ = {id, has};
    return has;
}

void RowMenuView::toast(const std::string& text) {
    if (auto live = launcher_.lock()) live->toasts->show(text);
}

void RowMenuView::refresh() {
    auto live = launcher_.lock();
    // Hidden unless the Shown case below says otherwise, so a lost launcher, a cleared target or a
    // missing back end all close the menu.
    shown_ = false;
    // The flat look has no row menu; the target stays for the glass one.
    if (live && live->shell.overlays.row_menu_target && live->palette.glass && live->page_back_end) {
        auto& overlays = live->shell.overlays;
        const std::string id = *overlays.row_menu_target;
        const auto* instance = listed(*live, id);
        frame::RowMenuRequest request;
        if (instance) request.kind = static_cast<std::uint8_t>(instance->kind);
        // QML records the row places under the instance id; a row not recorded yet leaves
        // request.row as it was made.
        if (auto row = cells_.rows()->find(id); row != cells_.rows()->end())
            request.row = frame::RowRect{row->second.x, row->second.y, row->second.width, row->second.height};
        request.has_shortcut = instance && has_shortcut(id);
        request.armed = overlays.row_menu_armed;
        request.game_running = game_busy(*live);
        request.viewport_width = live->viewport[0];
        request.viewport_height = live->viewport[1];
        request.widest_label = widest_label;
        switch (frame::row_menu(request, menu_)) {
        case frame::RowMenuState::Shown: shown_ = true; break;
        // Cleared in the shared record before target() is read below, so QML hears of the closing
        // in this same pass.
        case frame::RowMenuState::Gone: overlays.row_menu_target.reset(); break;
        case frame::RowMenuState::NotYet:
            // The row is placed by the next frame.
            if (!retry_queued_) {
                // At most one retry waits, however many redraws come meanwhile. The flag drops
                // before the retry's refresh, so a row still not placed can queue another. With
                // this object as the timer's context, the retry is dropped if the object is
                // destroyed.
                retry_queued_ = true;
                QTimer::singleShot(16, this, [this] {
                    retry_queued_ = false;
                    refresh();
                });
            }
            break;
        }
    }
    // Told only when something shown differs: every side list row reads the
    // target, and a redraw that leaves the menu alone would make each read it again.
    QVariantList told{target(), shown_, left(), top(), menu_width(), items(), confirm_text()};
    if (told == told_) return;
    // Stored before the signal, so a refresh set off by a listener compares with the new values
    // and does not emit them again.
    told_ = std::move(told);
    emit changed();
}

QVariantList RowMenuView::items() const {
    QVariantList out;
    // menu_ keeps its last contents while hidden, so shown_ decides whether they count.
    if (!shown_) return out;
    for (const auto& item : menu_.items)
        out.append(QVariantMap{{"id", q(item.element_id)},
                               {"icon", q(item.icon)},
                               {"label", q(item.label)},
                               {"enabled", item.enabled},
                               {"danger", item.danger}});
    return out;
}

QString RowMenuView::confirm_text() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.overlays.instance_delete_confirm) return {};
    // A line about this instance's move to the trash takes the place of the question.
    if (auto line = launcher_view::instance_trash_line(live->shell, live->shell.overlays.instance_delete_confirm->first))
        return q(*line);
    return q(i18n::translate_with(
        "Move {name} to the Trash, with its worlds and settings? You can get it back from there.",
        {{"name", live->shell.overlays.instance_delete_confirm->second}}));
}

void RowMenuView::toggle(const QString& name, qreal x, qreal y, bool fromMouse) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    // The press that closed the menu from outside must not open it again.
    const bool dismissed = std::exchange(shell.menu_dismissed, false);
    // A press at (40, 300) that closed the menu and then reaches the row's button as toggle(40,
    // 300) is ignored. One at (40, 340) goes on and opens that row's menu, as does a toggle not
    // from the mouse.
    if (dismissed && fromMouse && shell.menu_dismiss_point == std::array<double, 2>{double(x), double(y)}) return;
    auto& overlays = shell.overlays;
    const std::string id = name.toStdString();
    // The open row's own id closes the menu; another id moves it there, disarmed, so a delete
    // armed on one row does not carry over to the next.
    if (overlays.row_menu_target == id) {
        overlays.row_menu_target.reset();
    } else {
        overlays.row_menu_target = id;
        overlays.row_menu_armed = false;
    }
    refresh();
    live->redraw();
}

void RowMenuView::dismissed(qreal x, qreal y) {
    auto live = launcher_.lock();
    // With no menu open nothing is marked, so a later toggle is not swallowed.
    if (!live || !live->shell.overlays.row_menu_target) return;
    live->shell.overlays.row_menu_target.reset();
    live->shell.menu_dismissed = true;
    live->shell.menu_dismiss_point = {double(x), double(y)};
    refresh();
    live->redraw();
}

void RowMenuView::run(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !shown_) return;
    auto& overlays = live->shell.overlays;
    const std::string key = id.toStdString();
    // Checked against the menu as last built, so an unknown or disabled id does nothing.
    const auto item = std::ranges::find(menu_.items, key, &frame::RowMenuItem::element_id);
    if (item == menu_.items.end() || !item->enabled || !overlays.row_menu_target) return;
    const auto* found = listed(*live, *overlays.row_menu_target);
    if (!found) {
        overlays.row_menu_target.reset();
        refresh();
        return;
    }
    // A copy: the commands below may read the lists again.
    const instances::ListedInstance instance = *found;
    // The first click only arms the item and leaves the menu open; the second finds it armed and
    // falls through to the confirmation.
    if (key == "row-menu-delete" && !overlays.row_menu_armed) {
        overlays.row_menu_armed = true;
        refresh();
        live->redraw();
        return;
    }
    // From here the menu closes whichever command runs; the refresh at the end tells QML.
    overlays.row_menu_target.reset();
    const auto select = [&] {
        launcher_view::side_entry_clicked(live->shell, live->settings, live->shell_hooks, side_entry(instance));
    };
    if (key == "row-menu-edit" || key == "row-menu-duplicate") {
        const bool copy = key == "row-menu-duplicate";
        // Duplicating selects the instance first, while editing leaves the selection alone.
        if (copy) select();
        overlays.instance_dialog_open = true;
        overlays.instance_dialog_instance = instance.id;
        overlays.instance_dialog_copy = copy;
    } else if (key == "row-menu-folder") {
        // An instance with an empty path falls back to its folder.
        if (open_folder) open_folder(instance.path.empty() ? instance.folder : instance.path);
    } else if (key == "row-menu-export") {
        select();
        // Ports and packs are made from their sources, not exported.
        if (instance.kind != instances::InstanceKind::Port && instance.kind != instances::InstanceKind::Pack)
            launcher_view::open_export_panel(live->shell, live->shell_hooks, instance.id);
    } else if (key == "row-menu-launch") {
        select();
        live->shell.home_tab = launcher_view::HomeTab::Overview;
        // Afresh, whatever was open: the fields show the instance as saved.
        if (auto opened = launcher_view::open_launch_panel(live->shell, live->text_fields, live->shell_hooks, instance.id);
            !opened)
            toast(opened.error().message());
    } else if (key == "row-menu-shortcut") {
        // Forgotten before the call, so the next opening asks again whether the shortcut exists,
        // even if the call fails.
        shortcut_cache_.reset();
        if (call) {
            auto answer = shell_messages::call(call, shell_messages::InstanceShortcut{instance.id, true});
            if (!answer) toast(answer.error().message());
            else if (answer->notice && !answer->notice->empty()) toast(*answer->notice);
        }
    } else if (key == "row-menu-delete") {
        // The delete itself refuses while a game runs or starts.
        if (!game_busy(*live)) {
            // What an earlier move left is dropped before asking anew, but a move still running
            // keeps its record.
            if (!launcher_view::trashing_instance(live->shell)) live->shell.instance_trash.reset();
            overlays.instance_delete_confirm = {instance.id, instance.name};
        }
    }
    refresh();
    live->redraw();
}

void RowMenuView::confirmDelete() {
    auto live = launcher_.lock();
    // Asked again here, since a game may have started while the question was open.
    if (!live || !live->shell.overlays.instance_delete_confirm || game_busy(*live)) return;
    // Copied out of the record, so both strings stay valid if the record changes during the call.
    const auto [id, name] = *live->shell.overlays.instance_delete_confirm;
    // The move runs as a job: its end closes the question, or says there why not.
    launcher_view::start_instance_trash(live->shell, live->shell_hooks, id, name);
    shortcut_cache_.reset();
    refresh();
    live->redraw();
}

void RowMenuView::keepInstance() {
    auto live = launcher_.lock();
    // Once the move runs the question cannot be taken back.
    if (!live || !live->shell.overlays.instance_delete_confirm || launcher_view::trashing_instance(live->shell)) return;
    live->shell.overlays.instance_delete_confirm.reset();
    live->shell.instance_trash.reset();
    refresh();
    live->redraw();
}

}  // namespace window
