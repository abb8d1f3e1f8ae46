// The shell's state as QML reads it: the page shown, the top bar's pages, the
// side list's rows, and the switch every page change goes through.
#pragma once

#include <memory>

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "launcher_view/launcher.hpp"
#include "launcher_view/side_list.hpp"

namespace window {

struct Start;

class ShellView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(int pageGeneration READ page_generation NOTIFY changed)
    Q_PROPERTY(QStringList navPages READ nav_pages NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The data folder's notice from start-up (a failed or finished move), or empty.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    // The side list: sections of instance rows, the hosted servers, the
    // community links and the launcher's version line.
    Q_PROPERTY(QVariantList sideSections READ side_sections NOTIFY changed)
    Q_PROPERTY(QVariantList sideServers READ side_servers NOTIFY changed)
    Q_PROPERTY(QVariantList sideLinks READ side_links NOTIFY sideChanged)
    Q_PROPERTY(QString versionLine READ version_line CONSTANT)

public:
    explicit ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent = nullptr);

    QString page() const;
    int page_generation() const;
    QStringList nav_pages() const;
    QString title() const { return QStringLiteral("Torvane Offline"); }
    QString notice() const;
    QVariantList side_sections() const;
    QVariantList side_servers() const;
    QVariantList side_links() const { return links_; }
    QString version_line() const;

    // A text the shell shows, in the player's language.
    Q_INVOKABLE QString translated(const QString& source) const;
    // By the page's name ("Home", "Mods", ...); an unknown name does nothing.
    Q_INVOKABLE void switchPage(const QString& name);
    // A side list row by its entry's name, a server row by its folder, a link
    // row by its link.
    Q_INVOKABLE void pickEntry(const QString& name);
    Q_INVOKABLE void pickServer(const QString& folder);
    Q_INVOKABLE void openLink(const QString& link);
    // The program's calls: the side list's servers and links, the link opener.
    // Reads the servers and links again.
    void attach_program(const Start& start);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After anything the pump or a click changed.
    void refresh() { emit changed(); }

signals:
    void changed();
    void sideChanged();

private:
    std::vector<launcher_view::SideEntry> side_entries() const;
    void read_side_state();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    const Start* start_ = nullptr;
    // Hosted servers {folder, name} and links, as the program last gave them.
    QVariantList servers_;
    QVariantList links_;
};

}  // namespace window
