// The home page's lists as QML reads them: the Multiplayer tab's saved
// servers, the Mods tab's installed content, the console's sharing of the
// game's log, and the hover and selection of the tabs' list rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "home/mods.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "shell_messages/call_message.hpp"
#include "window/home/mod_tab_rows.hpp"
#include "window/home/view_values.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView;

class HomeListsView : public QObject {
    Q_OBJECT
    // The Multiplayer tab: {shown, header, emptyText, addLabel, error,
    // formOpen, namePlaceholder, addressPlaceholder, saveLabel, joinLabel,
    // removeLabel, icons, rows [{key, index, title, detail, online, joinable,
    // armed, icon (url or empty)}]}.
    Q_PROPERTY(QVariantMap servers READ shown_servers NOTIFY serversChanged)
    // The console's sharing: {shareLabel, busy, asking, question, cancelLabel,
    // uploadLabel, sending, failed, shared, url, copyLinkLabel, openLabel,
    // deleteLabel}.
    Q_PROPERTY(QVariantMap share READ shown_share NOTIFY shareChanged)
    // The Mods tab: {shown, header, emptyText, findLabel, placeholder,
    // noMatch, notice, noticeFailed, busy, installLabel,
    // installStep, updateAll, native, listRenewed, kept (the rows the filter
    // keeps)}; told apart so that typing a filter re-reads only this. Its
    // rows (`HomeModRow` records) are `modRows`, so that a change of one row
    // leaves the others' delegates.
    Q_PROPERTY(QVariantMap mods READ shown_mods NOTIFY modsChanged)
    Q_PROPERTY(QObject* modRows READ mod_rows CONSTANT)
    // The key of the list row under the pointer ("world-{folder}"), or empty;
    // apart from the rows, so a move of the hover makes no row anew.
    Q_PROPERTY(QString hoveredRow READ hovered_row NOTIFY hoveredRowChanged)
    // The list row a click selected (its key), or empty.
    Q_PROPERTY(QString selectedRow READ selected_row NOTIFY selectedRowChanged)

public:
    HomeListsView(HomeView& page, QObject* parent);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); }
    PublishedValues& published() { return values_; }
    // The saved servers read for the instance the list is of (its folder), their pings started.
    void ask_servers(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The rows read, a re-read's answer taken, their icons and updates asked.
    void ask_mods(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The Mods tab's rows as read for `instance`, for the tab's count: how
    // many (none before the first read of it answers), and whether they are
    // read again after a change.
    struct ModsRead {
        std::optional<std::size_t> rows;
        bool rereading = false;
    };
    ModsRead mods_read(const instances::ListedInstance& instance) const;

    QVariantMap shown_servers() const { return values_.shown(Value::Servers).toMap(); }
    QVariantMap shown_share() const { return values_.shown(Value::Share).toMap(); }
    QVariantMap shown_mods() const { return values_.shown(Value::Mods).toMap(); }
    QObject* mod_rows() const { return mod_rows_; }
    QString hovered_row() const;
    QString selected_row() const;

    // "server-add" in either place: the add form opens (the address field
    // taking the keys) or closes.
    Q_INVOKABLE void toggleAddServer();
    // "server-save", or Enter in the form: the typed server added to servers.dat.
    Q_INVOKABLE void addServer();
    // A row's Join: the instance starts onto that server; a start that did
    // not begin keeps no server.
    Q_INVOKABLE void joinServer(int index);
    // The flat look's Join: as above, whatever the server's ping said.
    Q_INVOKABLE void joinSavedServer(int index);
    // A row's delete: the first click arms it, the second removes that server.
    Q_INVOKABLE void removeServer(int index);
    // The flat look's Keep: the armed row asks no more.
    Q_INVOKABLE void keepServer();
    Q_INVOKABLE void askShare();
    Q_INVOKABLE void cancelShare();
    Q_INVOKABLE void uploadLog();
    Q_INVOKABLE void unshareLog();
    Q_INVOKABLE void copyShareLink();
    Q_INVOKABLE void openShareLink();
    Q_INVOKABLE void modsTyped() { values_.publish(Value::Mods); }
    // A row's switch (inert while its last switch or a content install runs).
    Q_INVOKABLE void switchMod(int index);
    Q_INVOKABLE void updateMod(int index);
    // A native mod's own controls on its row: "check" (GitHub, on the Mods
    // page), "update" (the answer found, on the Mods page), "source",
    // "switch" and "remove" (two clicks).
    Q_INVOKABLE void nativeMod(const QString& what, int index);
    // "Update all ({count})": every installed item with an update, updated.
    Q_INVOKABLE void updateAllMods();
    // The pointer entered (`entered`) or left the list row of `key`.
    Q_INVOKABLE void rowHovered(const QString& key, bool entered);
    // A click on a row of the lists selects it, or clears the selection when it was selected.
    Q_INVOKABLE void selectRow(const QString& key);

signals:
    void serversChanged();
    void shareChanged();
    void modsChanged();
    void hoveredRowChanged();
    void selectedRowChanged();
    // The shared log's link, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t { Servers, Share, Mods, Count };
    QVariant compute(Value value) const;
    ViewValues<HomeListsView, Value> values_;

    QVariantMap servers() const;
    QVariantMap share() const;
    QVariantMap mods() const;
    // A click's change shown through the window's step before each frame,
    // which asks the program first (a list or count the click made stale).
    void show_change() const;

    // The saved servers' pictures as the program read them (Base64 PNG), by row.
    std::vector<std::string> server_icons_;
    // The answer of an add or a removal of a saved server, once it came.
    void take_server_edits(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    void join_saved_server(int index, bool heed_ping);

    template <class Row>
    struct Listed {
        std::string instance;
        std::vector<Row> rows;
        launcher_view::Instant asked;
        // False while the first read of the instance runs in the background.
        bool read = true;
    };
    // The Mods tab's rows as the program listed them (read again after a
    // change: a switch, a removal, an install's end, a game's end) and the
    // armed remove of what the browser installed, by file (a native row's
    // is the shell's, shared with the Mods page).
    std::optional<Listed<shell_messages::ModRow>> mods_list_;
    // The game ends the rows were asked to be read again after.
    std::uint64_t mods_games_seen_ = 0;
    // A re-read after a change runs: the rows shown are stale, so the tab
    // says it reads them where they stand, keeping the list's place.
    bool mods_rereading_ = false;
    // Where the Mods tab's list was left: another filter or count scrolls it to the top.
    mutable home::ModsListPlace mods_place_;
    // What the Mods tab's rows were last made from (`read` counts the rows
    // read), and what they came to: the same again, as in a redraw or the
    // tab opened again, makes no row map anew.
    struct ModRowsMade {
        std::uint64_t read = 0;
        std::string filter;
        bool busy = false;
        std::vector<std::string> switching;
        decltype(launcher_view::BrowserState::updates) updates;
        std::optional<launcher_view::GithubState::ArmedNative> native_armed;
        i18n::Language language = i18n::english;
        // The GitHub answers that hold for the instance shown (mod id, label), and whether GitHub is asked now.
        std::vector<std::pair<std::string, std::string>> github_updates;
        bool github_busy = false;
        bool operator==(const ModRowsMade&) const = default;
    };
    mutable std::optional<ModRowsMade> mod_rows_made_;
    // The rows shown made anew from the rows read last.
    void make_mod_rows(const instances::ListedInstance& instance, ModRowsMade made) const;
    // The reads of rows so far; what the rows last made came to: the rows
    // the filter keeps, and whether a native mod is among them.
    std::uint64_t mods_read_ = 0;
    mutable std::size_t mods_kept_ = 0;
    mutable bool mods_native_ = false;
    ModTabRows* mod_rows_ = new ModTabRows(this);
    HomeView& page_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
