#include "window/instance_dialog_view.hpp"

#include <QVariantList>

#include "new_instance/new_instance.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void InstanceDialogView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    if (auto live = launcher_.lock())
        live->shell_hooks.instance_saved = [held = launcher_](shell_messages::InstanceSaved saved) {
            if (auto owner = held.lock()) new_instance::finish_instance_save(*owner, std::move(saved));
        };
    refresh();
}

void InstanceDialogView::refresh() {
    if (auto live = launcher_.lock()) new_instance::follow_overlay_flag(*live);
    emit changed();
}

bool InstanceDialogView::open() const {
    auto live = launcher_.lock();
    return live && live->instance_dialog && live->instance_dialog->dialog.has_value();
}

QVariantMap InstanceDialogView::view() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto shown = new_instance::dialog_view(*live);
    if (!shown) return {};
    QVariantList kinds;
    for (const auto& card : shown->kinds)
        kinds.append(QVariantMap{{"id", q(card.id)},
                                 {"title", q(card.title)},
                                 {"detail", q(card.detail)},
                                 {"selected", card.selected},
                                 {"enabled", card.enabled}});
    return {{"editing", shown->editing},
            {"kind", shown->kind},
            {"busy", shown->busy},
            {"caption", q(shown->caption)},
            {"shownName", q(shown->shown_name)},
            {"summary", q(shown->summary)},
            {"carryNote", q(shown->carry_note)},
            {"title", q(shown->title)},
            {"subtitle", q(shown->subtitle)},
            {"kinds", kinds},
            {"startFrom", shown->start_from},
            {"copySelected", shown->copy_selected},
            {"startNote", q(shown->start_note)},
            {"error", shown->error ? q(*shown->error) : QString()},
            {"footer", q(shown->footer)},
            {"saveLabel", q(shown->save_label)},
            {"flatSaveLabel", q(shown->flat_save_label)},
            {"showImport", shown->show_import}};
}

void InstanceDialogView::changed_by_click() {
    if (auto live = launcher_.lock()) live->redraw();
    emit changed();
}

void InstanceDialogView::pickKind(int kind) {
    auto live = launcher_.lock();
    if (!live || kind < 0 || kind > 2) return;
    new_instance::pick_instance_kind(*live, static_cast<new_instance::Kind>(kind));
    changed_by_click();
}

void InstanceDialogView::setCopy(bool copy) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::set_copy_selected(*live, copy);
    changed_by_click();
}

void InstanceDialogView::close() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::close_instance_dialog(*live);
    changed_by_click();
}

void InstanceDialogView::save() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::submit_instance_dialog(*live);
    changed_by_click();
}

void InstanceDialogView::importModpack() {
    auto live = launcher_.lock();
    if (!live || !new_instance::close_instance_dialog(*live)) return;
    live->switch_page(launcher_view::Page::Mods);
    changed_by_click();
}

}  // namespace window
