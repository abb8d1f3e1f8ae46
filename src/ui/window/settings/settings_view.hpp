// The settings page as QML reads it (`SettingsView`): the
// sections and which one the pane's scroll reads as active, the update status
// lines with their buttons, the switches, the appearance choice, and every
// click by its element id.
#pragma once

#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "base/error.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "agents_page/agents_page.hpp"
#include "collection/pane.hpp"
#include "location_page/location_page.hpp"
#include "settings_page/account_section.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class SettingsView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(int active READ active NOTIFY activeChanged)
    // {game: {text, tone, button, label}, launcher: {...}}
    Q_PROPERTY(QVariantMap updates READ updates NOTIFY changed)
    Q_PROPERTY(QVariantList switches READ switches NOTIFY changed)
    Q_PROPERTY(QVariantList appearance READ appearance NOTIFY changed)
    // The Launcher section's own rows: {appearance: {label, description},
    // performance: {label, description, on}, reset: {label, description, button}}.
    Q_PROPERTY(QVariantMap lookRows READ look_rows NOTIFY changed)
    // {label, description, options [{id, label, selected}], on}
    Q_PROPERTY(QVariantMap whilePlaying READ while_playing NOTIFY changed)
    Q_PROPERTY(QVariantMap modsUpdate READ mods_update NOTIFY changed)
    Q_PROPERTY(QVariantMap nativeProfile READ native_profile NOTIFY changed)
    // The architecture choice; empty off ARM64.
    Q_PROPERTY(QVariantMap architecture READ architecture NOTIFY changed)
    // {label, description, placeholder, problem, text}: the text the field opens with.
    Q_PROPERTY(QVariantMap proxy READ proxy NOTIFY changed)
    Q_PROPERTY(QVariantMap gameArgs READ game_args NOTIFY changed)
    // The data folder part: {title, folder, moveLabel, moveEnabled, about,
    // aboutRestart, movedNotice, message, confirm, confirmLabel, cancelLabel}.
    Q_PROPERTY(QVariantMap dataFolder READ data_folder NOTIFY changed)
    // The Account section: {names, accounts: [{title, description, buttons:
    // [{id, label, primary}]}], add: {label, description, placeholder, button},
    // cardTitle, cardBody, failed, code, signIn: {id, label} or none, note,
    // skin: the skin chooser or none}.
    Q_PROPERTY(QVariantMap account READ account NOTIFY changed)
    // The AI section: {noAi: {title, description, on}, block: the agents
    // block, none while No AI is on}.
    Q_PROPERTY(QVariantMap ai READ ai NOTIFY changed)
    Q_PROPERTY(QVariantMap collection READ collection NOTIFY changed)
    // The full-window sign-in page of the "sign-in" start mode: {shown,
    // caption, title, lines, panel ("nothing", "progress", "code",
    // "failure"), text, codeCaption, code, privateNote, codeButtons, open,
    // waitingNote, signIn, notNow}; buttons are {id, label, primary}.
    Q_PROPERTY(QVariantMap signInPage READ sign_in_page NOTIFY signInPageChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit SettingsView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        if (auto live = launcher_.lock())
            live->shell_hooks.collection_answered = [view = QPointer<SettingsView>(this)](
                                                        shell_messages::CollectionAnswered answer) {
                if (view) view->collection_answered(std::move(answer));
            };
        emit changed();
    }
    void refresh_if_shown();
    void follow_launcher() override { refresh_if_shown(); }
    // The program's answers the page reads (the accounts, the agent clients,
    // the collection pane's facts, where the data is, the browser's private
    // windows), asked in the window's step before each frame while Settings
    // or the sign-in page shows, before the views refresh, so that the items
    // made by that refresh read them. Nothing QML reads asks the program.
    void ask_program() override;
    // A folder opened in the file manager with its toast, made first when missing.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Waits until the settings saved so far are on disk: their outcome.
    std::function<base::Result<void>()> settings_written;

    QVariantList sections() const;
    int active() const { return active_; }
    QVariantMap updates() const;
    QVariantList switches() const;
    QVariantList appearance() const;
    QVariantMap look_rows() const;
    QVariantMap while_playing() const;
    QVariantMap mods_update() const;
    QVariantMap native_profile() const;
    QVariantMap architecture() const;
    QVariantMap proxy() const;
    QVariantMap game_args() const;
    QVariantMap data_folder() const;
    QVariantMap account() const;
    QVariantMap ai() const;
    QVariantMap collection() const;
    QVariantMap sign_in_page() const;
    QString title() const;
    QString subtitle() const;
    Q_INVOKABLE bool wide(qreal width) const;
    Q_INVOKABLE bool tilesSideBySide(qreal width) const;

    // The pane moved: each section's top in the pane, in section order (null
    // while one is not placed yet), its visible height, its offset and its
    // largest offset; the active section follows.
    Q_INVOKABLE void scrolled(const QVariantList& tops, qreal height, qreal offset, qreal max_offset);
    // KEY: what a repeated row's button was drawn for (a saved account's), when it names one.
    Q_INVOKABLE void click(const QString& id, const QString& key = QString());
    // The proxy field's text after a key (saved trimmed when that changed
    // what is stored) and its focus, which decides what the line under it says.
    Q_INVOKABLE void proxyTyped(const QString& text);
    Q_INVOKABLE void proxyFocused(bool focused);
    // The game arguments' text after a key, saved as typed when it changed.
    Q_INVOKABLE void gameArgsTyped(const QString& text);
    // The folder picker's answer for the data move; an empty url: closed.
    Q_INVOKABLE void dataFolderPicked(const QUrl& folder);
    // The offline name field's text after a key; "Add" takes it.
    Q_INVOKABLE void offlineNameTyped(const QString& text) { offline_name_ = text; }
    // The skin chooser's file picker answered (a skin, or a cape); an empty url: closed.
    Q_INVOKABLE void lookFilePicked(bool cape, const QUrl& file);

signals:
    void changed();
    // "Add" worked: the field empties.
    void offlineNameAdded();
    void activeChanged();
    // "Download again": the launcher's install page, for the shell to open.
    void openLink(const QString& link);
    // "Move…": the folder picker, for the page to open.
    void pickDataFolder();
    // The sign-in's code or link, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);
    void signInPageChanged();
    // The sign-in page's copy, for its own layer to hand to the clipboard.
    void signInPageCopy(const QString& text);
    // "Choose a skin…" or "Choose a cape…": the file picker, for the page to open.
    void pickLookFile(bool cape);

private:
    std::weak_ptr<launcher_view::Launcher> launcher_;
    int active_ = 0;
    // The proxy field as typed (none until the page first reads it) and its focus.
    std::optional<QString> proxy_text_;
    bool proxy_focused_ = false;
    // The data move's chosen folder and line; where the data is and whether
    // the environment fixes it, asked once.
    mutable location_page::State location_;
    mutable bool location_seeded_ = false;
    struct DataHome {
        std::string folder;
        std::string logs;
        bool fixed = false;
    };
    mutable std::optional<DataHome> data_home_;
    void read_data_home() const;
    std::optional<std::string> data_move_blocker() const;
    void seed_location() const;
    void choose_data_folder();
    void start_data_move();
    // Who may play, as accounts.json said when last read, and whether this
    // build signs in with Microsoft; read on first show, on showing the page
    // again, after each change made here or from the top bar's menu, and when
    // a sign-in ends. `accounts_seen_`: the generation of who may play then.
    mutable std::optional<launcher_view::PlayAs> play_as_;
    mutable launcher_view::ListsSeen accounts_seen_{launcher_view::Listing::Accounts};
    mutable bool sign_in_configured_ = false;
    mutable bool was_signing_in_ = false;
    // The AI section: its state, and the agent clients and No AI as the
    // program said when last asked (on first show and after each No AI click).
    mutable agents_page::State agents_;
    mutable std::optional<std::vector<agents::AgentClient>> agent_clients_;
    mutable bool no_ai_ = false;
    void read_agents() const;
    bool agents_click(const std::string& id);
    mutable std::set<std::string> was_busy_;
    // The skin chooser and the offline names' looks as last read.
    mutable std::optional<settings_page::SkinEditor> skin_editor_;
    mutable std::map<std::string, settings_page::OfflineLook> looks_;
    // The open chooser's two pictures as the program read them, until its
    // name or look changes.
    struct LookPreview {
        std::string name;
        QString skin;
        QString cape;
    };
    std::optional<LookPreview> preview_;
    void read_look_preview();
    void pick_look_file(bool cape);
    base::Result<void> change_look(shell_messages::OfflineLook request);
    QVariant skin_map() const;
    QString offline_name_;
    void read_accounts() const;
    settings_page::SignInNow sign_in_now() const;
    settings_page::AccountChecks account_checks() const;
    std::vector<std::string> saved_accounts() const;
    void open_sign_in_link(const std::string& link, bool in_private);
    bool account_click(const std::string& id, const std::string& key);
    // A click of the sign-in page; false when the id is none of its.
    bool sign_in_page_click(const std::string& id);
    void act_on_link(const settings_page::AccountAction& action);
    // The data collection pane: its view, message and armed delete, and the
    // consent, sending and queue as the program said at the pane's last drawing.
    collection::PaneState pane_;
    mutable collection::PaneFacts pane_facts_;
    void read_pane_facts() const;
    bool collection_click(const std::string& id);
    void collection_answered(shell_messages::CollectionAnswered answer);
};

}  // namespace window
