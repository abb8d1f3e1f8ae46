// The shell's state as QML reads it: the page shown, the top bar's pages, the
// side list's rows, and the switch every page change goes through.
#pragma once

#include <memory>

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "launcher_view/flat_servers.hpp"
#include "launcher_view/launcher.hpp"
#include "launcher_view/side_list.hpp"
#include "launcher_view/top_bar.hpp"

class QQuickWindow;

namespace window {
class InstanceIcons;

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
    // The top bar's account control: who plays, the menu and its rows, and
    // whether the Microsoft sign-in is offered.
    Q_PROPERTY(QString playingName READ playing_name NOTIFY changed)
    Q_PROPERTY(QString playingKind READ playing_kind NOTIFY changed)
    // Player heads by player id, and the id of who plays.
    Q_PROPERTY(QVariantMap heads READ heads NOTIFY changed)
    Q_PROPERTY(QString playingHead READ playing_head NOTIFY changed)
    Q_PROPERTY(bool playingAccount READ playing_account NOTIFY changed)
    Q_PROPERTY(bool signInShown READ sign_in_shown NOTIFY changed)
    // The sign-in button's label: the offer, then the code to enter while it waits.
    Q_PROPERTY(QString signInLabel READ sign_in_label NOTIFY changed)
    Q_PROPERTY(bool accountMenuOpen READ account_menu_open NOTIFY changed)
    Q_PROPERTY(QVariantList accountChoices READ account_choices NOTIFY changed)
    // The last settings save that failed, for the banner; empty once saved.
    Q_PROPERTY(QString saveError READ save_error NOTIFY changed)
    Q_PROPERTY(QString saveErrorText READ save_error_text NOTIFY changed)
    // The last choice of player that failed, in its own words.
    Q_PROPERTY(QString accountError READ account_error NOTIFY changed)
    Q_PROPERTY(QVariantMap updateCard READ update_card NOTIFY changed)
    // The side list's partner card: {shown, compactBelow (a viewport height), hide}.
    Q_PROPERTY(QVariantMap partnerCard READ partner_card NOTIFY changed)
    // The dropped files' import notice: {shown, text, detail, problem}.
    Q_PROPERTY(QVariantMap importNotice READ import_notice NOTIFY changed)
    // Whether the command palette is open (Ctrl+K).
    Q_PROPERTY(bool paletteOpen READ palette_open NOTIFY changed)
    // The top bar's "Build log", once a native build was started in this run.
    Q_PROPERTY(bool buildLogShown READ build_log_shown NOTIFY changed)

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
    // The hosted servers as the program last listed them.
    std::vector<launcher_view::HostedServer> hosted_servers() const;
    QString version_line() const;
    QString playing_name() const { return QString::fromStdString(play_as_.playing_name); }
    QString playing_kind() const;
    QVariantMap heads() const;
    QString playing_head() const { return QString::fromStdString(play_as_.playing_head); }
    bool playing_account() const { return play_as_.playing == launcher_view::PlayAsKind::Microsoft; }
    bool sign_in_shown() const { return launcher_view::sign_in_shown(play_as_); }
    bool account_menu_open() const;
    QString sign_in_label() const;
    QVariantList account_choices() const;
    QString account_error() const { return account_error_; }
    QString save_error() const;
    // "Your changes are still in this window. Retry to save them. {error}"
    QString save_error_text() const;
    // The launcher update card: {shown, title, subtitle, progress (-1: none), text, buttons: [{id, label}]}.
    QVariantMap update_card() const;
    QVariantMap import_notice() const;
    QVariantMap partner_card() const;
    bool palette_open() const;
    bool build_log_shown() const;

    // A text the shell shows, in the player's language.
    Q_INVOKABLE QString translated(const QString& source) const;
    // By the page's name ("Home", "Mods", ...); an unknown name does nothing.
    Q_INVOKABLE void switchPage(const QString& name);
    // A side list row by its entry's name, a server row by its folder, a link
    // row by its link.
    Q_INVOKABLE void pickEntry(const QString& name);
    Q_INVOKABLE void pickServer(const QString& folder);
    // "add-instance": the new-instance dialog opens.
    Q_INVOKABLE void addInstance();
    Q_INVOKABLE void openLink(const QString& link);
    // {compact, status, stripScrolls} at a window width.
    Q_INVOKABLE QVariantMap topBarLayout(qreal width) const;
    // The settings button: Settings, or back Home from it in the glass look.
    Q_INVOKABLE void settingsClicked();
    // "topbar-native-log": the build log view, read again.
    Q_INVOKABLE void openBuildLog();
    // The account button, with the press's window position when a mouse made it.
    Q_INVOKABLE void accountClicked(qreal x, qreal y, bool fromMouse);
    // A press outside the open account menu, at its window position.
    Q_INVOKABLE void accountMenuDismissed(qreal x, qreal y);
    Q_INVOKABLE void pickAccount(int index);
    Q_INVOKABLE void manageAccounts();
    // Starts a Microsoft sign-in; its code and end come back through the pump.
    Q_INVOKABLE void signIn();
    // The banner's retry: the settings as this window holds them, saved again.
    Q_INVOKABLE void retrySave();
    // The update card's buttons: "update-launcher", "download-launcher", "dismiss-launcher-update".
    Q_INVOKABLE void updateAction(const QString& id);
    // Files dropped on the window, in the order the system gave them; only local files.
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls);
    // A window key by its lower-case name ("escape", "left", "right", "k");
    // true when the window took it.
    Q_INVOKABLE bool windowKey(const QString& key, bool shift, bool ctrl);
    // The import notice's Close: the outcome goes; a running import's text stays.
    Q_INVOKABLE void closeImportNotice();
    // The title bar hands a drag to the window manager only while the button is down.
    Q_INVOKABLE bool primaryButtonHeld() const;
    // The window's own keys, seen before a focused field: Escape while it
    // closes an overlay, Left and Right while the screenshot viewer is open,
    // Ctrl+K in the glass look; any other key goes on.
    void watch_keys(QQuickWindow& window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The program's calls: the side list's servers and links, the link opener.
    // Reads the servers and links again.
    void attach_program(const Start& start);
    // The instance icons the side list draws, shared with the instance dialog.
    void set_icons(std::shared_ptr<InstanceIcons> icons) { icons_ = std::move(icons); }
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After anything the pump or a click changed: a sign-in's end reads the
    // accounts again, and its failure is the toast.
    void refresh();

signals:
    void changed();
    void sideChanged();

private:
    std::uint8_t language_ = 0;  // the interface language the page's texts were last looked up in
    std::vector<launcher_view::SideEntry> side_entries() const;
    void read_side_state();
    void read_accounts();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    std::shared_ptr<InstanceIcons> icons_;
    const Start* start_ = nullptr;
    // Hosted servers {folder, name} and links, as the program last gave them.
    QVariantList servers_;
    QVariantList links_;
    // Who may play, as accounts.json said when last read (at start, when the
    // menu opens and after a choice).
    launcher_view::PlayAs play_as_;
    QString account_error_;
};

}  // namespace window
