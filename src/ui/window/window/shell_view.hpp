// The shell's state as QML reads it: the page shown, the top bar's pages, and
// the switch every page change goes through.
#pragma once

#include <memory>

#include <QObject>
#include <QStringList>

#include "launcher_view/launcher.hpp"

namespace window {

class ShellView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(int pageGeneration READ page_generation NOTIFY changed)
    Q_PROPERTY(QStringList navPages READ nav_pages NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The data folder's notice from start-up (a failed or finished move), or empty.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)

public:
    explicit ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent = nullptr);

    QString page() const;
    int page_generation() const;
    QStringList nav_pages() const;
    QString title() const { return QStringLiteral("Torvane Offline"); }
    QString notice() const;

    // A text the shell shows, in the player's language.
    Q_INVOKABLE QString translated(const QString& source) const;
    // By the page's name ("Home", "Mods", ...); an unknown name does nothing.
    Q_INVOKABLE void switchPage(const QString& name);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After anything the pump or a click changed.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
