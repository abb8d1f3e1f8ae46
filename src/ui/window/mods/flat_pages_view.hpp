// The flat look's Mods and Servers pages as QML reads them (`FlatPagesView`):
// each page's plain data (the Mods pages' as records, the Servers pages' as
// maps and lists), and the pages' clicks, which go to the shell's starters.
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <functional>
#include <vector>

#include <QUrl>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "qt_kit/shown_rows.hpp"
#include "window/mods/glass_rows_view.hpp"
#include "window/mods/mods_page_records.hpp"
#include "window/mods/mods_records.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class InstanceIcons;

class FlatPagesView : public QObject, public PageView {
    Q_OBJECT
    // The flat Mods page. The Mods and Servers pages' values are told after
    // `changed` has let them go, so their readers never take those of before.
    Q_PROPERTY(window::FlatModsPage mods READ mods NOTIFY modsChanged)
    Q_PROPERTY(QVariantMap servers READ servers NOTIFY serversChanged)
    // Whether the create-a-server dialog is open, in either look.
    Q_PROPERTY(bool createOpen READ create_open NOTIFY createOpenChanged)
    // The open server's Overview and Players tabs, made only while one of them shows.
    Q_PROPERTY(QVariantMap serverTabs READ server_tabs NOTIFY serverTabsChanged)
    // The glass look's Mods page, made for the window's width.
    Q_PROPERTY(window::GlassModsPage glassMods READ glass_mods NOTIFY glassModsChanged)
    // Its result rows, moved along with `glassMods` row by row, so the
    // page's list keeps its place.
    Q_PROPERTY(QObject* glassModsRows READ glass_mods_rows CONSTANT)
    // The native build panel of the selected Torvane instance for the home
    // page's Mods tab (as the installed section's "native"), none before its facts are read.
    Q_PROPERTY(QVariant homeNative READ home_native NOTIFY changed)
    Q_PROPERTY(double glassWidth READ glass_width WRITE set_glass_width NOTIFY changed)
    // The Mods page's modpacks section while the kind is Modpacks (else empty).
    Q_PROPERTY(QVariantMap packs READ packs NOTIFY packsChanged)
    // The target's installed items of the kind shown, with their switches and removals.
    Q_PROPERTY(window::InstalledSection installed READ installed NOTIFY installedChanged)
    // The glass look's Servers page: its heading, tab and the open server's
    // address; its list's rows and the open server's card apart, each told
    // only when it differs, so a status that changes the card's word re-binds
    // the card and one row, not the page.
    Q_PROPERTY(QVariantMap glassServers READ glass_servers NOTIFY glassServersChanged)
    Q_PROPERTY(QVariant glassServerCard READ glass_server_card NOTIFY glassServerCardChanged)
    Q_PROPERTY(QObject* glassServerRows READ glass_server_rows CONSTANT)
    // The open server's console lines, told apart from the page's other
    // changes: a status poll that brings no line keeps the list as it was.
    Q_PROPERTY(QStringList serverConsole READ server_console NOTIFY consoleChanged)
    // The Mods page's result rows, moved along with `mods`.
    Q_PROPERTY(QObject* modsRows READ mods_rows CONSTANT)

public:
    explicit FlatPagesView(QObject* parent = nullptr);
    // The built-in marks: the filters' grass block beside "Game version".
    void set_icons(std::shared_ptr<InstanceIcons> icons) { icons_ = std::move(icons); }

    // Made once a change, when first read: every binding of the page reads
    // the same record, and other pages never make it.
    FlatModsPage mods() const;
    QObject* mods_rows() const;
    GlassModsPage glass_mods() const;
    QObject* glass_mods_rows() const;
    QVariant home_native() const;
    QVariantMap packs() const;
    InstalledSection installed() const;
    double glass_width() const { return glass_width_; }
    void set_glass_width(double width);
    QVariantMap servers() const;
    bool create_open() const;
    QVariantMap glass_servers() const;
    QVariant glass_server_card() const;
    QObject* glass_server_rows() const;
    QStringList server_console() const { return console_; }
    // A glass list row's click: that server opens, the last problem and notice gone.
    Q_INVOKABLE void serversOpenRow(int index);
    QVariantMap server_tabs() const;

    // An installed row's "update", "switch", "remove", "github-check", "github-update" or "github-source".
    Q_INVOKABLE void installedClick(const QString& what, int index);
    Q_INVOKABLE void modsKind(int kind);
    Q_INVOKABLE void modsSource(int source);
    Q_INVOKABLE void modsSort(int order);
    Q_INVOKABLE void modsEverything();
    // The search field's text, searched from the first result.
    Q_INVOKABLE void modsSearch(const QString& query);
    // The search field's text as it is typed: no search yet, but the next
    // one (a sort, a filter, another kind) takes it, and a redraw keeps it.
    Q_INVOKABLE void modsQuery(const QString& query);
    Q_INVOKABLE void modsMore();
    Q_INVOKABLE void modsInstall(const QString& project);
    // The native-mod notice's Install (true) or Cancel.
    Q_INVOKABLE void modsNativeNotice(bool install);
    // The filters panel: open or closed, and a click of one of its buttons.
    Q_INVOKABLE void modsFilters();
    Q_INVOKABLE void modsFilter(const QString& action, const QString& value);
    // A result's project page, its tabs, its pictures, its install and Back.
    Q_INVOKABLE void modsOpenProject(const QString& project);
    Q_INVOKABLE void modsBack();
    Q_INVOKABLE void modsProjectTab(int tab);
    Q_INVOKABLE void modsGallery(int index);
    Q_INVOKABLE void modsProjectInstall();
    Q_INVOKABLE void modsUpdateAll();
    // The GitHub card: the link box's text, Add, the trust prompt's install
    // (a picked mod's id, or empty for the one or all), Cancel.
    // The glass page's own clicks: the sort menu opened or closed, a sort
    // picked, a row picked for the pane, the pane's two-click removal.
    Q_INVOKABLE void glassSortMenu(bool open);
    Q_INVOKABLE void glassSort(int order);
    Q_INVOKABLE void glassSelect(const QString& project);
    Q_INVOKABLE void glassRemove(const QString& project);
    // The native build panel: Build, the trust card's build and Cancel, the
    // mismatch card's Build anyway and Cancel.
    Q_INVOKABLE void nativeClick(const QString& id);
    Q_INVOKABLE void glassWorld(int index);
    Q_INVOKABLE void modsGithubLink(const QString& text);
    Q_INVOKABLE void modsGithubAdd();
    Q_INVOKABLE void modsGithubTrust(const QString& mod);
    Q_INVOKABLE void modsGithubCancel();
    // The modpacks section: a button by its id, a filter by status (-1: All), and a path the dialog
    // answered for an import (0) or the jars to port with (1).
    Q_INVOKABLE void packsClick(const QString& id);
    Q_INVOKABLE void packsFilter(int status);
    Q_INVOKABLE void packsPathChosen(const QUrl& path, int purpose);
    // A project's or a repository's web page, in the browser (http and https only).
    Q_INVOKABLE void openLink(const QString& url);
    // A text in one of the kit's named type styles ("caption", "micro", "label", "ui", "heading",
    // "title", "display"), its colour left to the page; an unknown name gives an empty map.
    Q_INVOKABLE QVariantMap typeStyle(const QString& style, const QString& text) const;

    // A row's Open by the server's name; Back to the list.
    Q_INVOKABLE void serversOpen(const QString& folder);
    // The server's address, copied with the kit's toast: "Copied" on its button a while.
    Q_INVOKABLE void serversAddressCopied(const QString& address);
    Q_INVOKABLE void serversBack();
    // The open server's Start and Stop.
    Q_INVOKABLE void serversStart();
    Q_INVOKABLE void serversStop();
    // The running server's web panel, in the browser.
    Q_INVOKABLE void serversPanel();
    Q_INVOKABLE void serversDismiss();
    // The problem notice's fix ("Use port {port}").
    Q_INVOKABLE void serversFix();
    // An existing server folder picked in the folder dialog.
    Q_INVOKABLE void serversAdd(const QUrl& folder);
    // The partner's banner opens its address; its pill hides it for good.
    Q_INVOKABLE void serversPartner();
    Q_INVOKABLE void serversHidePartner();
    // The open server's page: its tab, Restart, the settings' fields (typed, then Save or Enter), choices, steppers and
    // switches, its backups and its updates.
    Q_INVOKABLE void serversTab(int tab);
    Q_INVOKABLE void serversRestart();
    Q_INVOKABLE void serversField(const QString& field, const QString& text);
    Q_INVOKABLE void serversSubmit(const QString& field);
    Q_INVOKABLE void serversChoose(const QString& key, const QString& value);
    Q_INVOKABLE void serversStep(const QString& id);
    Q_INVOKABLE void serversSwitch(const QString& id);
    Q_INVOKABLE void serversBackupNow();
    Q_INVOKABLE void serversRestore(int index);
    Q_INVOKABLE void serversRestoreCancel();
    // The Settings tab's "Delete server…", the typed name, Cancel and Move to trash.
    Q_INVOKABLE void serversDeleteArm();
    Q_INVOKABLE void serversDeleteType(const QString& text);
    Q_INVOKABLE void serversDeleteCancel();
    Q_INVOKABLE void serversDeleteConfirm();
    // "Open the folder": the open server's folder in the file manager, with its toast.
    Q_INVOKABLE void serversFolder();
    // The Players tab: the name field, Let in, an operator made or unmade,
    // a player off the list, Kick / Ban / Unban (Friends only is a switch of the page).
    Q_INVOKABLE void serversPlayerType(const QString& text);
    Q_INVOKABLE void serversLetIn();
    Q_INVOKABLE void serversOperator(const QString& name, bool op);
    Q_INVOKABLE void serversRemovePlayer(const QString& name);
    Q_INVOKABLE void serversPlayerCommand(const QString& verb, const QString& name);
    // The Overview tab: an address copied, a console line sent, and the
    // Tailscale card's Check again, Install, Open and Sign in.
    Q_INVOKABLE void serversCopy(const QString& text);
    Q_INVOKABLE void serversSend();
    Q_INVOKABLE void serversTailscaleCheck();
    Q_INVOKABLE void serversTailscaleInstall();
    Q_INVOKABLE void serversTailscaleOpen();
    Q_INVOKABLE void serversTailscaleLogin();
    // The sharing panel's controls by what they do ("token-open", "token-type",
    // "token-save", "email-type", "invite", "withdraw", "limit-arm",
    // "limit-cancel", "limit", "unlimit", "forget"), and its admin console pages.
    Q_INVOKABLE void serversSharing(const QString& action, const QString& value);
    Q_INVOKABLE void serversTailscaleAdmin(const QString& page);
    Q_INVOKABLE void serversCheckUpdate();
    Q_INVOKABLE void serversUpdateNow();
    // The create dialog: opened with the player's own name as the first
    // friend, its chips, the players' steps, a world to copy, the EULA box,
    // its fields, Cancel and Create.
    Q_INVOKABLE void serversCreateOpen(const QString& own_name);
    Q_INVOKABLE void serversCreateClose();
    Q_INVOKABLE void serversCreateChoose(const QString& choice, const QString& key);
    Q_INVOKABLE void serversCreateStep(int step);
    Q_INVOKABLE void serversCreatePick(int index);
    Q_INVOKABLE void serversCreateEula();
    Q_INVOKABLE void serversCreateField(int field, const QString& text);
    Q_INVOKABLE void serversCreateGo();
    // The glass dialog's own: its data at the window's width, a friend added
    // from its field or removed, the account check.
    Q_INVOKABLE QVariantMap glassCreate(qreal window_width) const;
    Q_INVOKABLE void serversCreateFriendAdd();
    Q_INVOKABLE void serversCreateFriendRemove(int index);
    Q_INVOKABLE void serversCreateAccounts();

    // The hosted servers as the window last read them.
    std::function<std::vector<launcher_view::HostedServer>()> hosted;
    // A call into the program ("remove-content").
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Opens a folder with the system and says so in a toast.
    std::function<void(const std::filesystem::path&)> open_folder;
    // The same, the folder made first when missing.
    std::function<void(const std::filesystem::path&)> open_made_folder;

    // The kit's kind strip chooses through the launcher: that choice does this page's work.
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        if (auto live = launcher_.lock())
            live->mods_kind_chosen = [self = QPointer<FlatPagesView>(this)](std::uint8_t kind) {
                if (self) self->modsKind(kind);
            };
        emit changed();
    }
    // After the pump or a click: the first visit of a page starts its reads.
    void refresh();
    void follow_launcher() override { refresh(); }

signals:
    void changed();
    void modsChanged();
    void glassModsChanged();
    void packsChanged();
    void installedChanged();
    void serversChanged();
    void createOpenChanged();
    void serverTabsChanged();
    void consoleChanged();
    void glassServersChanged();
    void glassServerCardChanged();
    // The system's path dialog, for files or folders, its prompt the label of
    // its confirm button.
    void packPathWanted(int purpose, bool folders, const QString& prompt);

private:
    launcher_view::ModsTarget mods_target() const;
    std::string open_server_name() const;
    void search_again(launcher_view::PageSearch how);
    // The target's native mods read again when their stamp changed.
    void read_native_facts();
    launcher_view::NativeTrust native_trust() const;
    QVariantMap native_map(launcher_view::Launcher& live, const launcher_view::ModsTarget& target) const;
    // The key of the instance a native build starts for: the page's target.
    std::string native_key() const;
    // The target's worlds read again for data packs when the target changed.
    void read_worlds();
    void ask_pack_path(int purpose, bool folders);

    void sync_console();
    // The glass Servers page made anew: at once, its changed parts told, while
    // the page shows; else when next read.
    void sync_glass_servers();
    void make_glass_servers() const;

    std::weak_ptr<launcher_view::Launcher> launcher_;
    std::vector<std::string> console_seen_;
    QStringList console_;
    mutable FlatModsPage mods_;
    mutable bool mods_made_ = false;
    mutable GlassModsPage glass_;
    mutable bool glass_made_ = false;
    GlassModsRows* glass_mods_rows_;
    mutable QVariantMap packs_;
    mutable bool packs_made_ = false;
    // The installed rows as the program last listed them, and when.
    struct InstalledList {
        std::string instance;
        std::string folder;
        std::vector<shell_messages::ModRow> rows;
        std::uint64_t changes = 0;
        bool installing = false;
        // The instance as the page names it, and whether it is the game's own.
        std::string name;
        bool home = false;
        // The folder's mods stamp the rows were read at, when it has one.
        std::string stamp = {};
    };
    // Read by each refresh on the Mods page, as it runs out, so the getter only reads.
    void read_installed();
    std::optional<InstalledList> installed_list_;
    mutable InstalledSection installed_;
    mutable bool installed_made_ = false;
    double glass_width_ = 1280;
    mutable QVariantMap glass_servers_;
    mutable QVariantMap glass_card_;
    mutable bool glass_servers_made_ = false;
    qt_kit::ShownRows* glass_rows_;
    mutable QVariantMap tabs_;
    mutable bool tabs_made_ = false;
    qt_kit::FlatModsRowModel* rows_;
    std::shared_ptr<InstanceIcons> icons_;
};

}  // namespace window
