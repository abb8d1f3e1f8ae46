/*
 * Shows the new-instance and edit dialog to QML and passes its clicks on to the new_instance
 * functions, which hold the dialog's logic and work on the launcher's state. The view itself keeps
 * only a weak pointer to the launcher. attach() must come first: it sets the hooks through which
 * finished saves and fetched lists reach that state. After that, a click changes the state, asks
 * for a redraw and emits changed(), upon which QML reads the maps again. An empty map stands for a
 * dialog or picker that is not there.
 */
#include "window/instance_dialog_view.hpp"

#include <QStringList>
#include <QVariantList>

#include "new_instance/new_instance.hpp"

namespace window {
namespace {

// The length is passed along, so text holding a NUL byte is not cut short there.
QString q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void InstanceDialogView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    if (auto live = launcher_.lock()) {
        auto& hooks = live->shell_hooks;
        // The hooks live in the launcher, so they hold it weakly: a shared pointer here would make
        // the launcher own itself and never be freed. Each hook locks on arrival and drops a
        // message that comes after the launcher has gone. Attaching again replaces the earlier
        // hooks.
        hooks.instance_saved = [held = launcher_](shell_messages::InstanceSaved saved) {
            if (auto owner = held.lock()) new_instance::finish_instance_save(*owner, std::move(saved));
        };
        hooks.minecraft_versions_listed = [held = launcher_](shell_messages::MinecraftVersionsListed listed) {
            if (auto owner = held.lock()) new_instance::store_minecraft_versions(*owner, std::move(listed));
        };
        hooks.loader_versions_listed = [held = launcher_](shell_messages::LoaderVersionsListed listed) {
            if (auto owner = held.lock()) new_instance::store_loader_versions(*owner, std::move(listed));
        };
        hooks.change_warnings_listed = [held = launcher_](shell_messages::ChangeWarningsListed listed) {
            if (auto owner = held.lock()) new_instance::store_change_warnings(*owner, std::move(listed));
        };
    }
    refresh();
}

// The dialog is prepared before the signal, so the reads that changed() sets off see the prepared
// state. The signal goes out without a launcher too, which lets QML fall back to the empty values.
void InstanceDialogView::refresh() {
    if (auto live = launcher_.lock()) new_instance::prepare_instance_dialog(*live);
    emit changed();
}

bool InstanceDialogView::open() const {
    auto live = launcher_.lock();
    // Two levels are checked: the dialog's state may exist while no dialog is open in it.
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
    QStringList warnings;
    // Without warnings the list stays empty but its key is still in the map, so QML can count it
    // without a check.
    if (const auto sentences = new_instance::warnings_view(*live))
        for (const auto& sentence : *sentences) warnings.append(q(sentence));
    // Starts as a hidden row and is replaced as a whole when there is one to show, so the other
    // keys exist only when "shown" is true.
    QVariantMap memory{{"shown", false}};
    if (const auto row = new_instance::memory_view(*live))
        memory = {{"shown", true},
                  {"mb", static_cast<qlonglong>(row->shown_mb)},
                  {"fraction", row->fraction},
                  {"status", q(row->status)},
                  {"statusFailed", row->status_failed}};
    return {{"editing", shown->editing},
            {"warnings", warnings},
            {"memory", memory},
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

QVariantMap InstanceDialogView::picker() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // The second argument is true for the flat look, so the same call serves both looks.
    const auto shown = new_instance::picker_view(*live, !live->palette.glass);
    if (!shown) return {};
    QVariantList rows;
    for (const auto& row : shown->rows)
        rows.append(QVariantMap{{"id", q(row.element_id)},
                                {"title", q(row.title)},
                                {"detail", q(row.detail)},
                                {"selected", row.selected}});
    QVariantList loaders;
    for (const auto& tile : shown->loaders)
        loaders.append(QVariantMap{{"id", q(tile.id)},
                                   {"word", q(tile.id.substr(7))},
                                   {"name", q(tile.name)},
                                   {"detail", q(tile.detail)},
                                   {"tagline", q(tile.tagline)},
                                   {"selected", tile.selected}});
    QVariantList loader_rows;
    for (const auto& row : shown->loader_rows)
        loader_rows.append(QVariantMap{{"id", q(row.id)},
                                       {"label", q(row.label)},
                                       {"detail", q(row.detail)},
                                       {"selected", row.selected}});
    return {{"snapshots", shown->snapshots},
            {"old", shown->old},
            {"listText", q(shown->list_text)},
            {"listFailed", shown->list_failed},
            {"rows", rows},
            {"modded", shown->modded},
            {"loaders", loaders},
            {"loaderNote", q(shown->loader_note)},
            {"loaderVersionsShown", shown->loader_versions_shown},
            {"loaderVersionsText", q(shown->loader_versions_text)},
            {"loaderVersionsFailed", shown->loader_versions_failed},
            {"loaderRows", loader_rows}};
}

// The common end of the click methods: the redraw is for the window, the signal for QML's
// bindings. Unlike refresh(), it does not prepare the dialog again.
void InstanceDialogView::changed_by_click() {
    if (auto live = launcher_.lock()) live->redraw();
    emit changed();
}

void InstanceDialogView::pickKind(int kind) {
    auto live = launcher_.lock();
    // Checked before the cast, because QML can send any integer: 0 to 2 pass, while 3 or -1
    // returns with the dialog unchanged and no redraw.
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

// Submitting is not the end of a save: its result arrives through the instance_saved hook set in
// attach(), and "busy" in view() tells QML about the time between.
void InstanceDialogView::save() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::submit_instance_dialog(*live);
    changed_by_click();
}

void InstanceDialogView::importModpack() {
    auto live = launcher_.lock();
    // The page is switched only when the dialog really closed. If closing is refused, the dialog
    // stays where it is and the Mods page is not opened behind it.
    if (!live || !new_instance::close_instance_dialog(*live)) return;
    live->switch_page(launcher_view::Page::Mods);
    changed_by_click();
}

void InstanceDialogView::pickVersion(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::pick_minecraft_version(*live, id.toStdString());
    changed_by_click();
}

void InstanceDialogView::pickLoader(const QString& word) {
    auto live = launcher_.lock();
    if (!live) return;
    static const std::pair<const char*, new_instance::Loader> words[] = {
        {"fabric", new_instance::Loader::Fabric},
        {"quilt", new_instance::Loader::Quilt},
        {"forge", new_instance::Loader::Forge},
        {"neoforge", new_instance::Loader::Neoforge}};
    // The match is exact and minds case, so "Fabric" or an unknown word picks nothing; the redraw
    // below still happens.
    for (const auto& [name, loader] : words)
        if (word == QLatin1String(name)) new_instance::pick_loader(*live, loader);
    changed_by_click();
}

void InstanceDialogView::pickLoaderVersion(const QString& version) {
    auto live = launcher_.lock();
    if (!live) return;
    // An empty string from QML means no particular version and is passed as nullopt, so it is
    // never taken for a version with an empty name.
    new_instance::pick_loader_version(*live, version.isEmpty() ? std::nullopt
                                                               : std::optional<std::string>(version.toStdString()));
    changed_by_click();
}

void InstanceDialogView::toggleSnapshots() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::toggle_snapshots(*live);
    changed_by_click();
}

void InstanceDialogView::toggleOld() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::toggle_old(*live);
    changed_by_click();
}

// Asks for the list once more; a list that comes in later is stored by the
// minecraft_versions_listed hook.
void InstanceDialogView::retryVersions() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::ask_minecraft_versions(*live);
    changed_by_click();
}

// Starts a drag of the memory slider, which moveMemory continues and releaseMemory or cancelMemory
// ends. The position goes on unchanged, with no clamping here. Each step emits changed(), so the
// amount and fraction in view() follow the pointer during the drag.
void InstanceDialogView::pressMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::press_memory(*live, t);
    changed_by_click();
}

void InstanceDialogView::moveMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::move_memory(*live, t);
    changed_by_click();
}

void InstanceDialogView::releaseMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::release_memory(*live);
    changed_by_click();
}

// The other end of a drag, kept apart from releaseMemory so that new_instance can tell a
// broken-off drag from a finished one.
void InstanceDialogView::cancelMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::cancel_memory_drag(*live);
    changed_by_click();
}

// Both gaining and losing the focus are passed on, so new_instance learns when the field is left
// as well.
void InstanceDialogView::memoryFocus(bool focused) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::memory_focus(*live, focused);
    changed_by_click();
}

}  // namespace window
