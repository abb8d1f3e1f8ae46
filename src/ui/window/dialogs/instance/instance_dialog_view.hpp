// The instance dialog as QML reads it (`InstanceDialogView`): whether it is
// open, what either look draws, and its clicks.
#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "new_instance/new_instance.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class InstanceDialogView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    // caption, shownName, summary, carryNote, title, subtitle, kinds [{id,
    // title, detail, selected, enabled}], startFrom, copySelected, startNote,
    // error, footer, saveLabel, flatSaveLabel, showImport, busy, editing, kind,
    // warnings [sentences], memory {shown, mb, fraction, status, statusFailed},
    // gameVersions {rows [{id, tag, label, date, newest, selected}],
    // emptyText}, asideIcon (an icon look, below), icons {tiles [{id, selected, look}],
    // colours [...], note}, flatIcons (the flat look's grid: {rows [[{id,
    // selected, look}]], note}, a look being a picture, {colour} or {text}).
    // An icon look: {source, width, height, rounded or cornered} for a
    // picture, else {colour, initial, avatar} or {letter, tint} for a tile.
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)
    // The version lists: snapshots, old, listText, listFailed, rows [{id,
    // title, detail, selected}], modded, loaders [{id, name, detail, tagline,
    // selected}], loaderNote, loaderVersionsShown, loaderVersionsText,
    // loaderVersionsFailed, loaderRows [{id, label, detail, selected}].
    Q_PROPERTY(QVariantMap picker READ picker NOTIFY pickerChanged)

public:
    explicit InstanceDialogView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // After anything the pump or a click changed: the overlay flag the side
    // list, the palette and Escape set is followed first. Each of the three
    // values is told only when it differs, so a redraw that changed nothing
    // here re-evaluates none of the dialog's bindings.
    void refresh();
    void follow_launcher() override { refresh(); }

    bool open() const { return open_; }
    QVariantMap view() const { return view_; }
    QVariantMap picker() const { return picker_; }

    Q_INVOKABLE void pickKind(int kind);
    Q_INVOKABLE void setCopy(bool copy);
    // "instance-close", "instance-cancel" and the glass scrim; nothing while a save runs.
    Q_INVOKABLE void close();
    Q_INVOKABLE void save();
    // "instance-import": the dialog closes and the Mods page shows modpacks.
    Q_INVOKABLE void importModpack();
    Q_INVOKABLE void pickVersion(const QString& id);
    // A Torvane dialog's game version row.
    Q_INVOKABLE void pickGameVersion(const QString& tag);
    // "fabric", "quilt", "forge", "neoforge".
    Q_INVOKABLE void pickLoader(const QString& word);
    // Empty: the newest stable one.
    Q_INVOKABLE void pickLoaderVersion(const QString& version);
    Q_INVOKABLE void toggleSnapshots();
    Q_INVOKABLE void toggleOld();
    // The memory slider at fraction `t` of its width, and the memory field's focus.
    Q_INVOKABLE void pressMemory(double t);
    Q_INVOKABLE void moveMemory(double t);
    Q_INVOKABLE void releaseMemory();
    Q_INVOKABLE void cancelMemory();
    Q_INVOKABLE void memoryFocus(bool focused);
    // An icon tile; "icon-picture" while selected, "instance-picture" and the
    // aside's icon open the file prompt.
    Q_INVOKABLE void clickIcon(const QString& id);
    Q_INVOKABLE void choosePicture();
    // The file prompt's answer (no file: cancelled).
    Q_INVOKABLE void answerPicture(const QList<QUrl>& files);

    // The icon rasters' provider, for the engine (which owns it); the list's
    // reloads forget the instances' own pictures.
    QQuickImageProvider* icon_provider() { return icons_->make_provider(); }
    std::shared_ptr<InstanceIcons> icons() const { return icons_; }

signals:
    void openChanged();
    void viewChanged();
    void pickerChanged();
    void pictureFileRequested();

private:
    void changed_by_click();
    bool shown_open() const;
    QVariantMap shown_view() const;
    QVariantMap shown_picker() const;
    QVariantMap game_versions(launcher_view::Launcher& live) const;
    QVariantMap icon_look(launcher_view::Launcher& live, float size) const;
    QVariantMap kind_mark(launcher_view::Launcher& live, float size) const;
    QVariantMap kind_mark_of(new_instance::Kind kind, new_instance::Loader loader, float scale, float size) const;
    QVariantMap picture_look(launcher_view::Launcher& live, const new_instance::IconPicture& picture, float size) const;
    QVariantMap icon_section(launcher_view::Launcher& live) const;
    QVariantMap flat_icons(launcher_view::Launcher& live) const;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    // Drawing fills it: a view's reads are its first draws. Shared with the side list.
    std::shared_ptr<InstanceIcons> icons_ = std::make_shared<InstanceIcons>();
    bool open_ = false;
    QVariantMap view_, picker_;
    // While an edit's change warnings are counted: the folder is asked about
    // again, off this thread, so files deleted or added under the open dialog show.
    QTimer recount_;
};

}  // namespace window
