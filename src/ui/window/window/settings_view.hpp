// The settings page as QML reads it (the `settingsPage` context object): the
// sections and which one the pane's scroll reads as active, the update status
// lines with their buttons, the switches, the appearance choice, and every
// click by its element id.
#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "launcher_view/launcher.hpp"

namespace window {

class SettingsView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(int active READ active NOTIFY activeChanged)
    // {game: {text, tone, button, label}, launcher: {...}}
    Q_PROPERTY(QVariantMap updates READ updates NOTIFY changed)
    Q_PROPERTY(QVariantList switches READ switches NOTIFY changed)
    Q_PROPERTY(QVariantList appearance READ appearance NOTIFY changed)
    // {label, description, options [{id, label, selected}], on}
    Q_PROPERTY(QVariantMap whilePlaying READ while_playing NOTIFY changed)
    Q_PROPERTY(QVariantMap modsUpdate READ mods_update NOTIFY changed)
    Q_PROPERTY(QVariantMap nativeProfile READ native_profile NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit SettingsView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    void refresh_if_shown();

    QVariantList sections() const;
    int active() const { return active_; }
    QVariantMap updates() const;
    QVariantList switches() const;
    QVariantList appearance() const;
    QVariantMap while_playing() const;
    QVariantMap mods_update() const;
    QVariantMap native_profile() const;
    QString title() const;
    QString subtitle() const;
    Q_INVOKABLE bool wide(qreal width) const;

    // The pane moved: the sections' tops in its content, its visible height,
    // its offset and its largest offset; the active section follows.
    Q_INVOKABLE void scrolled(const QVariantList& tops, qreal height, qreal offset, qreal max_offset);
    Q_INVOKABLE void click(const QString& id);

signals:
    void changed();
    void activeChanged();
    // "Download again": the launcher's install page, for the shell to open.
    void openLink(const QString& link);

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
    int active_ = 0;
};

}  // namespace window
