// The Versions page as QML reads it (`VersionsView`): the
// frame, one release row by index for the list's delegates, the sections of
// local builds, and every click by its element id.
#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "versions_page/versions_page.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class VersionsView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(QVariantMap frame READ frame NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // Bumped at each change, so the list's delegates read their row again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY changed)

public:
    explicit VersionsView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    Q_INVOKABLE void refresh() {
        ++revision_;
        emit changed();
    }
    // Only while the page shows: the rows read nothing for another page.
    void refresh_if_shown();
    void follow_launcher() override { refresh_if_shown(); }

    QVariantMap frame() const;
    QVariantList sections() const;
    int revision() const { return revision_; }
    qreal viewport_width() const { return viewport_width_; }
    void set_viewport_width(qreal width);

    // {tag, heading, title, detail, latest, inUse, badge, above, actions
    // [{kind, id, label, enabled, fraction, previous}], notice, notesOpen,
    // notes, notesLabel, noNotes}; empty past the list's end.
    Q_INVOKABLE QVariantMap row(int index) const;
    // A control of the page by its element id.
    Q_INVOKABLE void click(const QString& id);
    // The picker's answer for "Import a game build…".
    Q_INVOKABLE void importPicked(const QUrl& file);

signals:
    void changed();
    // QML opens the system's file picker and answers with importPicked.
    void pickBuild();

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
    qreal viewport_width_ = 0;
    int revision_ = 0;
    // The delegates read their row at each change (a new revision begins a
    // frame of the kept rows); rows showing nothing new are kept.
    mutable versions_page::ReleaseRows rows_;
    mutable int rows_revision_ = -1;
};

}  // namespace window
