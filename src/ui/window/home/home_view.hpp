// The home page as QML reads it: the selected instance, the Play button's
// look and clicks, and the last start's failure.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "datapacks_page/datapacks_page.hpp"
#include "home/mods.hpp"
#include "home/play_button.hpp"
#include "home/tabs.hpp"
#include "screenshots_page/screenshots_page.hpp"
#include "shell_messages/call_message.hpp"
#include "i18n/i18n.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/shown_values.hpp"
#include "window/home/mod_tab_rows.hpp"
#include "window/shared/page_view.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class InstanceIcons;

class HomeView : public QObject, public PageView {
    Q_OBJECT
    // The instance's name as shown; empty when there is none.
    Q_PROPERTY(QString title READ shown_title NOTIFY titleChanged)
    // {label, state, busy, fill, width, icon, clickable}.
    Q_PROPERTY(QVariantMap play READ shown_play NOTIFY playChanged)
    Q_PROPERTY(QString playError READ shown_play_error NOTIFY playErrorChanged)
    // The page of a game instance without a build: {shown, title, subtitle, line, button}.
    Q_PROPERTY(QVariantMap noVersion READ shown_no_version NOTIFY noVersionChanged)
    // The Play button's menu: whether it is open, its entries {id, title, description, disabled}.
    Q_PROPERTY(bool menuOpen READ shown_menu_open NOTIFY menuOpenChanged)
    Q_PROPERTY(QVariantList menuEntries READ shown_menu_entries NOTIFY menuEntriesChanged)
    // The preparation panel while a preparation runs: {shown, line, fraction
    // (-1: none), timeLeft, phase, steps [{label, state: 0 done, 1 current,
    // 2 waiting}], playChip}; and the last preparation's failure.
    Q_PROPERTY(QVariantMap preparation READ shown_preparation NOTIFY preparationChanged)
    Q_PROPERTY(QString prepareError READ shown_prepare_error NOTIFY prepareErrorChanged)
    // The hero's sentence about the time played, and the edition chips
    // [{id, label, selected}].
    Q_PROPERTY(QString playTime READ shown_play_time NOTIFY playTimeChanged)
    Q_PROPERTY(QVariantList editions READ shown_editions NOTIFY editionsChanged)
    // The flat look's edition card: {ready, status, playingNow, playingNowLink,
    // officialPlayers, title, icon, playTime, updateLine, installPercent,
    // installFraction, installPrevious, pingNotice, pingTitle, pingBody}.
    Q_PROPERTY(QVariantMap editionCard READ shown_edition_card NOTIFY editionCardChanged)
    // The flat play card: {preparing, label, enabled, cancel}.
    Q_PROPERTY(QVariantMap flatPlay READ shown_flat_play NOTIFY flatPlayChanged)
    // The version picker of a Torvane instance: {shown, label, open, entries
    // [{id, title, detail, newest, current}], manageDetail}.
    Q_PROPERTY(QVariantMap picker READ shown_picker NOTIFY pickerChanged)
    // The folder button and its menu: {shown, open, entries [{id, title, detail}]}.
    Q_PROPERTY(QVariantMap folder READ shown_folder NOTIFY folderChanged)
    // The join-a-friend field: {enabled, label, placeholder, room, width};
    // told apart so that typing in the field re-reads only this.
    Q_PROPERTY(QVariantMap join READ shown_join NOTIFY joinChanged)
    // The flat look's side panel of a game instance: {shown, whatsNew (the
    // release's highlight or empty: {title, version, text}), joinTitle}.
    Q_PROPERTY(QVariantMap sidePanel READ shown_side_panel NOTIFY sidePanelChanged)
    // The tabs below the hero: {compact, gap, sidePadding (-1: the pill's
    // own), icons, shown}, and the tabs the instance has [{id, name, label,
    // icon, count (-1: none), flatLabel}], told apart so that choosing
    // another tab leaves the strip's entries as they were.
    Q_PROPERTY(QVariantMap tabs READ shown_tabs NOTIFY tabsChanged)
    Q_PROPERTY(QVariantList tabEntries READ shown_tab_entries NOTIFY tabEntriesChanged)
    // The Overview tab's rows of instance settings in each look: {glass, flat},
    // each [{id, title, description, mono, buttons [{id, label, kind, enabled}]}].
    Q_PROPERTY(QVariantMap overview READ shown_overview NOTIFY overviewChanged)
    // The flat Overview's "Instance" row: {shown, title, name, playTime,
    // notice, noticeFailed, buttons, question, answers}, buttons as above.
    Q_PROPERTY(QVariantMap instanceCard READ shown_instance_card NOTIFY instanceCardChanged)
    // The shown instance's export panel, in both looks: {shown, heading,
    // formats [{id, label, kind, chosen}], description, worldsHeading,
    // noWorlds, worlds [{name, chosen}], carried, runLabel, running,
    // runningText, failure, outcome, showLabel}.
    Q_PROPERTY(QVariantMap exportPanel READ shown_export_panel NOTIFY exportPanelChanged)
    // The Screenshots tab: {shown, countText, columns, cells [{id, url, name}], allButton}.
    // The privacy button of the Screenshots tab and the Overview: {id, icon,
    // active}; while active the pictures show only as a blur.
    Q_PROPERTY(QVariantMap shotsPrivacy READ shown_shots_privacy NOTIFY shotsPrivacyChanged)
    Q_PROPERTY(QVariantMap screenshots READ shown_screenshots NOTIFY screenshotsChanged)
    // The Worlds tab: {shown, clickable, icons, rows [{id, folder, title,
    // detail, size, icon (url or empty), busy, menuOpen, armed, datapacks
    // (the open data-pack panel under the row, or empty: {title, header [{id,
    // label, kind}], notice, noticeFailed, emptyText, cards [{name,
    // description, caption, buttons}]})}], notice, noticeFailed, backups, menu
    // [{id, icon, label}]}; a row's click plays that world, files dropped on it
    // are added as its data packs.
    Q_PROPERTY(QVariantMap worlds READ shown_worlds NOTIFY worldsChanged)
    // Whether a world's menu is open, for the press outside it that closes it.
    Q_PROPERTY(bool worldMenuOpen READ shown_world_menu_open NOTIFY worldMenuOpenChanged)
    // The key of the list row under the pointer ("world-{folder}"), or empty;
    // apart from the rows, so a move of the hover makes no row anew.
    Q_PROPERTY(QString hoveredRow READ hovered_row NOTIFY hoveredRowChanged)
    // The list row a click selected (its key), or empty.
    Q_PROPERTY(QString selectedRow READ selected_row NOTIFY selectedRowChanged)
    // The flat look's Worlds tab, the worlds page: {shown, notice,
    // noticeFailed, backups ({id, label, kind} or empty), emptyText, folder
    // (as backups), cards [{index, folder, name, details, icon (url or
    // empty), caption, buttons [{id, label, kind, dimmed}], datapacks (as in
    // `worlds`)}]}; a button's click is `worldsPageClick` with its id, and
    // files dropped on a card are added as its world's data packs.
    Q_PROPERTY(QVariantMap worldsPage READ shown_worlds_page NOTIFY worldsPageChanged)
    // The glass Overview's panels: {shown, stacked, shots {count, cells [{id,
    // url}]}, patch {heading, sections [{title, lines}], headings}, log {shown,
    // countText, lines}}.
    Q_PROPERTY(QVariantMap overviewPanels READ shown_overview_panels NOTIFY overviewPanelsChanged)
    // The Console tab: {shown, countText, placeholder, followLabel, follow,
    // copyLabel, folderLabel, lines [{text, kind: 0 plain, 1 warning, 2 error}]};
    // told apart so that typing a search re-reads only this.
    Q_PROPERTY(QVariantMap console READ shown_console NOTIFY consoleChanged)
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
    // rows [{key, index, title, detail, on, switchable, armed (a native mod's
    // Remove for good), ...}] are `modRows`, so that a change of one row
    // leaves the others' delegates.
    Q_PROPERTY(QVariantMap mods READ shown_mods NOTIFY modsChanged)
    Q_PROPERTY(QObject* modRows READ mod_rows CONSTANT)
    // The crash card after a game that ended badly: {shown, title, summary,
    // path, buttons [{id, label, kind}], hint}.
    Q_PROPERTY(QVariantMap crashCard READ shown_crash_card NOTIFY crashCardChanged)
    // The flat Overview's launch-hooks panel under the Instance row: {shown,
    // title, fields [{id, fieldId, label, placeholder, help}], toolsTitle,
    // tools [{id, index, title, description, on}], saveLabel, status, failed}.
    Q_PROPERTY(QVariantMap launchPanel READ shown_launch_panel NOTIFY launchPanelChanged)
    // The flat Overview's "Maximum memory" card of a Java Edition instance:
    // {shown, title, description, mb, fraction, status, statusFailed}.
    Q_PROPERTY(QVariantMap memoryCard READ shown_memory_card NOTIFY memoryCardChanged)
    // The player's own picture behind the flat hero: {"shown", "url"}.
    Q_PROPERTY(QVariantMap background READ shown_background NOTIFY backgroundChanged)
    // The file picker's prompt.
    Q_PROPERTY(QString chooseTitle READ choose_title CONSTANT)
    // The data-pack picker's prompt and confirm label.
    Q_PROPERTY(QString addTitle READ add_title CONSTANT)
    // The content width the layout switches on, set by the page.
    Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY viewportWidthChanged)

public:
    explicit HomeView(QObject* parent = nullptr) : QObject(parent), datapacks_(datapack_calls()) { watch_shots(); }
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        publish();
    }
    // After anything the pump or a click changed, and each second of a game.
    Q_INVOKABLE void refresh();
    void follow_launcher() override { refresh(); }
    // The program's answers the page reads, asked again as each runs out
    // (while Home shows): in the window's step before each frame, before
    // the views refresh, so that the page's items made by that refresh read
    // them. Nothing QML reads asks the program, nor does a publish.
    void ask_program() override;
    // Packs were added to or moved out of the selected instance: the tabs count them again.
    void packs_changed() { counts_stale_ = true; }
    // What QML reads: each value as the last refresh computed it, told by
    // its own signal only when it differs, so an unchanged part of the page
    // re-runs none of its bindings.
    QString shown_title() const { return shown(Value::Title).toString(); }
    QVariantMap shown_play() const { return shown(Value::Play).toMap(); }
    QString shown_play_error() const { return shown(Value::PlayError).toString(); }
    QVariantMap shown_no_version() const { return shown(Value::NoVersion).toMap(); }
    bool shown_menu_open() const { return shown(Value::MenuOpen).toBool(); }
    QVariantList shown_menu_entries() const { return shown(Value::MenuEntries).toList(); }
    QVariantMap shown_preparation() const { return shown(Value::Preparation).toMap(); }
    QString shown_prepare_error() const { return shown(Value::PrepareError).toString(); }
    QString shown_play_time() const { return shown(Value::PlayTime).toString(); }
    QVariantList shown_editions() const { return shown(Value::Editions).toList(); }
    QVariantMap shown_edition_card() const { return shown(Value::EditionCard).toMap(); }
    QVariantMap shown_flat_play() const { return shown(Value::FlatPlay).toMap(); }
    QVariantMap shown_picker() const { return shown(Value::Picker).toMap(); }
    QVariantMap shown_folder() const { return shown(Value::Folder).toMap(); }
    QVariantMap shown_join() const { return shown(Value::Join).toMap(); }
    QVariantMap shown_side_panel() const { return shown(Value::SidePanel).toMap(); }
    QVariantMap shown_tabs() const { return shown(Value::Tabs).toMap(); }
    QVariantList shown_tab_entries() const { return shown(Value::TabEntries).toList(); }
    QVariantMap shown_overview() const { return shown(Value::Overview).toMap(); }
    QVariantMap shown_instance_card() const { return shown(Value::InstanceCard).toMap(); }
    QVariantMap shown_export_panel() const { return shown(Value::ExportPanel).toMap(); }
    QVariantMap shown_shots_privacy() const { return shown(Value::ShotsPrivacy).toMap(); }
    QVariantMap shown_screenshots() const { return shown(Value::Screenshots).toMap(); }
    QVariantMap shown_worlds() const { return shown(Value::Worlds).toMap(); }
    bool shown_world_menu_open() const { return shown(Value::WorldMenuOpen).toBool(); }
    QVariantMap shown_worlds_page() const { return shown(Value::WorldsPage).toMap(); }
    QVariantMap shown_overview_panels() const { return shown(Value::OverviewPanels).toMap(); }
    QVariantMap shown_console() const { return shown(Value::Console).toMap(); }
    QVariantMap shown_servers() const { return shown(Value::Servers).toMap(); }
    QVariantMap shown_share() const { return shown(Value::Share).toMap(); }
    QVariantMap shown_mods() const { return shown(Value::Mods).toMap(); }
    QObject* mod_rows() const { return mod_rows_; }
    QVariantMap shown_crash_card() const { return shown(Value::CrashCard).toMap(); }
    QVariantMap shown_launch_panel() const { return shown(Value::LaunchPanel).toMap(); }
    QVariantMap shown_memory_card() const { return shown(Value::MemoryCard).toMap(); }
    QVariantMap shown_background() const { return shown(Value::Background).toMap(); }

    QString title() const;
    QVariantMap play() const;
    QString play_error() const;
    QVariantMap no_version() const;
    bool menu_open() const;
    QVariantList menu_entries() const;
    QVariantMap preparation() const;
    QString play_time() const;
    QVariantList editions() const;
    // An edition chip: its edition's regular instance played last is selected,
    // else the new-instance dialog opens set to that edition.
    Q_INVOKABLE void switchEdition(const QString& label);
    // The hero's instance icon: the dialog opens on the selected instance.
    Q_INVOKABLE void editInstance();
    QString prepare_error() const;
    qreal viewport_width() const { return viewport_width_; }
    void set_viewport_width(qreal width);

    QVariantMap edition_card() const;
    QVariantMap flat_play() const;
    QVariantMap picker() const;
    QVariantMap folder() const;
    QVariantMap join() const;
    QVariantMap side_panel() const;
    QVariantMap tabs() const;
    QVariantList tab_list() const;
    QVariantMap overview() const;
    QVariantMap instance_card() const;
    QVariantMap export_panel() const;
    QVariantMap screenshots() const;
    QVariantMap worlds() const;
    QVariantMap worlds_page() const;
    // A button of the worlds page by its id: "world-backups", "worlds-folder"
    // or a row's ("world-play-0"). While a world job runs, Play, Data packs
    // and Open folder still act; Back up, Copy and Delete do nothing.
    Q_INVOKABLE void worldsPageClick(const QString& id);
    QVariantMap overview_panels() const;
    QVariantMap console() const;
    // The search field's text changed.
    Q_INVOKABLE void consoleTyped() { publish(Value::Console); }
    Q_INVOKABLE void toggleConsoleFollow();
    // The shown lines to the clipboard, with the copy's toast.
    Q_INVOKABLE void copyConsole();
    // The logs folder of the game that ran, else of the selected instance.
    Q_INVOKABLE void openLogsFolder();
    // The Overview's "See all", and a click on its pictures: the Screenshots tab.
    Q_INVOKABLE void openScreenshotsTab();
    // "All notes": the Versions page.
    Q_INVOKABLE void openAllNotes();
    QVariantMap servers() const;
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
    QVariantMap share() const;
    QVariantMap mods() const;
    Q_INVOKABLE void modsTyped() { publish(Value::Mods); }
    // A row's switch (inert while its last switch or a content install runs).
    Q_INVOKABLE void switchMod(int index);
    Q_INVOKABLE void updateMod(int index);
    // A native mod's own controls on its row: "check" (GitHub, on the Mods
    // page), "update" (the answer found, on the Mods page), "source",
    // "switch" and "remove" (two clicks).
    Q_INVOKABLE void nativeMod(const QString& what, int index);
    // "Update all ({count})": every installed item with an update, updated.
    Q_INVOKABLE void updateAllMods();
    Q_INVOKABLE void askShare();
    Q_INVOKABLE void cancelShare();
    Q_INVOKABLE void uploadLog();
    Q_INVOKABLE void unshareLog();
    Q_INVOKABLE void copyShareLink();
    Q_INVOKABLE void openShareLink();
    // The Minecraft folder's and jar's pickers say it untranslated.
    QString choose_title() const { return QStringLiteral("Choose"); }
    QString add_title() const { return QString::fromStdString(std::string(i18n::translate("Add"))); }
    Q_INVOKABLE void playWorld(const QString& folder);
    // A world row's "more", given the click's window point: its menu opens
    // (any other closes) or closes; the press that closed it from outside opens nothing.
    Q_INVOKABLE void toggleWorldMenu(const QString& folder, int x, int y);
    bool world_menu_open() const { return world_menu_.has_value(); }
    // The pointer entered (`entered`) or left the list row of `key`.
    Q_INVOKABLE void rowHovered(const QString& key, bool entered);
    QString hovered_row() const;
    // A click on a row of the lists selects it, or clears the selection when it was selected.
    Q_INVOKABLE void selectRow(const QString& key);
    QString selected_row() const;
    // An item of the open world menu: Back up, Copy, Open folder, or Delete
    // (the first click arms it); the world's action runs as the program's job.
    Q_INVOKABLE void worldMenuItem(const QString& folder, const QString& id);
    // "world-backups": the folder of the back-up just made.
    Q_INVOKABLE void openBackups();
    // A button of a world's data-pack panel; files dropped on a world's row;
    // the files the picker of "Add data pack…" chose (none when cancelled).
    Q_INVOKABLE void datapacksClick(const QString& id);
    QVariantMap crash_card() const;
    QVariantMap launch_panel() const;
    QVariantMap memory_card() const;
    QVariantMap background() const;
    // The launch panel's Save (or Enter in one of its fields), and a tool row's click.
    Q_INVOKABLE void launchSave();
    // The memory card's slider at fraction `t` of its width (press, held move,
    // release wherever it ends, a press taken away) and its field's focus.
    Q_INVOKABLE void pressMemory(double t);
    Q_INVOKABLE void moveMemory(double t);
    Q_INVOKABLE void releaseMemory();
    Q_INVOKABLE void cancelMemory();
    Q_INVOKABLE void memoryFocus(bool focused);
    Q_INVOKABLE void launchTool(int tool);
    // A button of the crash card, by its id.
    Q_INVOKABLE void crashButton(const QString& id);
    Q_INVOKABLE void dropDatapacks(const QString& folder, const QList<QUrl>& files);
    Q_INVOKABLE void datapackFilesChosen(const QList<QUrl>& files);
    Q_INVOKABLE void openSavesFolder();
    Q_INVOKABLE void toggleShowAllScreenshots();
    QVariantMap shots_privacy() const;
    Q_INVOKABLE void toggleShotsPrivacy();
    Q_INVOKABLE void openScreenshotsFolder();
    // A button of the Instance row or its delete question by its id.
    Q_INVOKABLE void instanceButton(const QString& id);
    // A button of the export panel: "export-mrpack", "export-zip",
    // "export-world-{i}", "export-run", "export-show".
    Q_INVOKABLE void exportButton(const QString& id);
    // A tab's click, by its name ("Worlds").
    Q_INVOKABLE void setHomeTab(const QString& name);
    // A button of the Overview rows by its id; a disabled one does nothing.
    Q_INVOKABLE void overviewButton(const QString& id);
    // The jar the system's picker gave: saved as the setting.
    Q_INVOKABLE void minecraftJarChosen(const QUrl& jar);
    // Join, or Enter in the field: a code that decodes starts the instance
    // joining that friend; a start that did not begin keeps no code.
    Q_INVOKABLE void joinFriend();
    // The field's text changed: Join follows it, nothing else on the page does.
    Q_INVOKABLE void joinTyped() { publish(Value::Join); }
    // The flat Play: the game, or its preparation first; inert while busy.
    Q_INVOKABLE void flatPlayClicked();
    // The Mojang download of the preparation under way stops.
    Q_INVOKABLE void cancelDownload();
    // The menus' openers, given the click's window point: a click ending the
    // very press that closed a menu from outside opens nothing.
    Q_INVOKABLE void togglePicker(int x, int y);
    Q_INVOKABLE void togglePlayMenu(int x, int y);
    Q_INVOKABLE void toggleFolderMenu(int x, int y);
    // A press outside the open menus (`inHero`: inside the play or folder
    // menu, `inPicker`: inside the picker's, `inWorldMenu`: inside a world's):
    // those it is outside close.
    Q_INVOKABLE void pressedOutside(int x, int y, bool inHero, bool inPicker, bool inWorldMenu);
    Q_INVOKABLE void pickVersion(const QString& id);
    Q_INVOKABLE void manageVersions();
    // The glass "home-mods": the Mods tab; the flat one: the Mods page.
    Q_INVOKABLE void openModsTab();
    Q_INVOKABLE void openModsPage();
    Q_INVOKABLE void openFolder();
    Q_INVOKABLE void folderEntry(const QString& id);
    // The Minecraft folder the system's picker gave: saved as the setting.
    Q_INVOKABLE void minecraftFolderChosen(const QUrl& folder);
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void pingNoticeSeen();
    Q_INVOKABLE void openStats();
    Q_INVOKABLE void openServers();
    // The folder button's hover, which shows its "more" part.
    Q_INVOKABLE void setFolderHovered(bool hovered);
    // Opens a folder (made first) in the file manager with its toast.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Shows a file in the file manager (the exported one).
    std::function<void(const std::filesystem::path&)> reveal;
    // The crash report opened by the system, with its toast.
    std::function<void(const std::filesystem::path&)> open_file;

    // The Play button's press: Play, Stop or Update as it shows now.
    Q_INVOKABLE void playClicked();
    // The palette's Play: the selected instance starts only when nothing else
    // runs and, for a Torvane build, the build is there and prepared.
    void play_if_ready();
    Q_INVOKABLE void toggleMenu();
    // A menu entry by its id; a disabled one does nothing. The menu closes.
    Q_INVOKABLE void menuEntry(const QString& id);
    // "go-versions": the Versions page.
    Q_INVOKABLE void chooseVersion();

    void set_icons(std::shared_ptr<InstanceIcons> icons) { icons_ = std::move(icons); }
    // The launcher data folder, which keeps the background picture.
    void set_launcher_root(std::filesystem::path root) { launcher_root_ = std::move(root); }
    // The side the background picture is decoded at, for a window of that
    // size in logical pixels.
    Q_INVOKABLE int backgroundSide(qreal width, qreal height) const;

signals:
    void titleChanged();
    void playChanged();
    void playErrorChanged();
    void noVersionChanged();
    void menuOpenChanged();
    void menuEntriesChanged();
    void preparationChanged();
    void prepareErrorChanged();
    void playTimeChanged();
    void editionsChanged();
    void editionCardChanged();
    void flatPlayChanged();
    void pickerChanged();
    void folderChanged();
    void joinChanged();
    void sidePanelChanged();
    void tabsChanged();
    void tabEntriesChanged();
    void overviewChanged();
    void instanceCardChanged();
    void exportPanelChanged();
    void shotsPrivacyChanged();
    void screenshotsChanged();
    void worldsChanged();
    void worldMenuOpenChanged();
    void hoveredRowChanged();
    void selectedRowChanged();
    void worldsPageChanged();
    void overviewPanelsChanged();
    void consoleChanged();
    void serversChanged();
    void shareChanged();
    void modsChanged();
    void crashCardChanged();
    void launchPanelChanged();
    void memoryCardChanged();
    void backgroundChanged();
    void viewportWidthChanged();
    // The text a menu entry copies, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);
    // The folder menu's Minecraft entry: the page opens the system's folder picker.
    void minecraftFolderWanted();
    // "choose-jar": the page opens the system's file picker.
    void minecraftJarWanted();
    // "Add data pack…": the page opens its picker of several files.
    void datapackFilesWanted();

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t {
        Title, Play, PlayError, NoVersion, MenuOpen, MenuEntries, Preparation, PrepareError, PlayTime, Editions,
        EditionCard, FlatPlay, Picker, Folder, Join, SidePanel, Tabs, TabEntries, Overview, InstanceCard, ExportPanel,
        ShotsPrivacy, Screenshots, Worlds, WorldMenuOpen, WorldsPage, OverviewPanels, Console, Servers, Share, Mods,
        CrashCard, LaunchPanel, MemoryCard, Background, Count
    };
    static constexpr std::size_t value_count = static_cast<std::size_t>(Value::Count);
    // The value as last computed; read before any refresh on this page, all are computed first.
    const QVariant& shown(Value value) const;
    QVariant compute(Value value) const;
    // Every value computed anew and those that changed told; off the Home
    // page, whose items are then not made, they are only marked for computing when read.
    void publish();
    // A click's change shown through the window's step before each frame,
    // which asks the program first (a list or count the click made stale).
    void show_change();
    // One value computed anew and told when it changed (what a field's typing moves).
    void publish(Value value);
    // A tab's value while another tab shows: as QML last read it (else not
    // shown), so going back and forth moves none of the tab's bindings.
    QVariantMap kept_while_hidden(Value value) const;
    // The value's own signal.
    void tell(Value value);
    mutable qt_kit::ShownValues<value_count> shown_;

    home::PlayFacts facts(launcher_view::Launcher& live) const;
    // The build's preparation as the program tells it, asked again once a
    // second, for another build, or after a preparation ended.
    struct Readiness {
        std::string tag;
        bool prepared = true;
        bool sounds = true;
        std::string pin;
        std::uint64_t ended = 0;
        launcher_view::Instant asked;
    };
    void ask_readiness(launcher_view::Launcher& live, const std::string& tag);
    // The last answer, when it is about this build and no preparation ended since.
    const Readiness& readiness(launcher_view::Launcher& live, const std::string& tag) const;
    void ask_program(launcher_view::Launcher& live);
    void prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after,
                 bool download = false) const;
    // What the tabs count for the selected instance, as the last count of it answered.
    struct TabCounts {
        std::string instance;
        std::optional<std::uint64_t> mods, worlds, servers, packs;
        // False from a change of the mods until the count taken after it answers.
        bool mods_current = true;
    };
    void ask_tab_counts(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The counts shown: the tab's own list where it has read the instance's, else the last count.
    struct ShownCounts {
        std::optional<std::uint64_t> mods, worlds, servers, packs;
        std::uint64_t screenshots = 0;
        // The mods' count is of the mods before a change, kept while they are read again.
        bool mods_reading = false;
    };
    ShownCounts tab_counts(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    // The instance last counted, the ends of the changes it was counted after,
    // and whether a change made here since wants it counted again.
    struct CountsCause {
        std::uint64_t installs_ended = 0;
        std::uint64_t mods_changes = 0;
        bool operator==(const CountsCause&) const = default;
    };
    std::optional<std::string> counts_asked_for_;
    CountsCause counts_cause_;
    bool counts_stale_ = false;
    // The mod set's stamp of the instance shown, as the last redraw read it:
    // another program's change to the mods (the game rewriting the enabled
    // list, a bundle copied in) changes it, and the Mods tab and the counts
    // are read again.
    std::optional<std::pair<std::string, std::string>> mods_stamp_;
    void compare_mods_stamp(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The tabs the selected instance has, and the one shown (a chosen tab it lacks shows Overview).
    std::vector<home::TabEntry> tab_entries(launcher_view::Launcher& live) const;
    launcher_view::HomeTab shown_tab(launcher_view::Launcher& live) const;
    // Who plays, for the flat look's "Playing offline" row, asked at most once a second.
    struct Players {
        bool microsoft = false;
        bool sign_in_available = false;
        launcher_view::Instant asked;
    };
    void ask_players(launcher_view::Launcher& live);
    const Players& players() const;
    home::OverviewFacts overview_facts(launcher_view::Launcher& live, bool flat) const;
    // Saves the settings as they are now, the failure shown by the window.
    void save_settings(launcher_view::Launcher& live) const;
    // The program's facts for the edition card, asked at most once a second.
    struct CardFacts {
        std::optional<std::string> stats_page;
        bool consent_answered = false;
        launcher_view::Instant asked;
    };
    void ask_card_facts(launcher_view::Launcher& live);
    const CardFacts& card_facts() const;
    // The instance's screenshots, counted by a job a second after each count while the folder menu is open.
    void ask_screenshot_count(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The Instance row's shortcut, asked at most once a second.
    void ask_card_shortcut(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The build the selected instance plays now: its pin when installed, else
    // the launcher-wide one when installed; none for a Java Edition one.
    std::optional<std::string> playing_version(launcher_view::Launcher& live) const;
    // Whether a world's row or a saved server's Join may start the selected
    // instance now (launcher_view::can_start_game, with the build's readiness).
    bool can_start(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    // Whether a press closed a menu at exactly this point: the opener's click then does nothing.
    bool dismissed_here(launcher_view::Launcher& live, int x, int y) const;
    std::optional<CardFacts> card_facts_;
    // The instance icons the side list also draws; the edition card shows its 56 px one.
    std::shared_ptr<InstanceIcons> icons_;
    std::filesystem::path launcher_root_;
    std::optional<TabCounts> tab_counts_;
    // The Instance row's shortcut, asked at most once a second; the last
    // shortcut action's outcome (instance id, sentence, failed).
    std::optional<std::tuple<std::string, bool, launcher_view::Instant>> card_shortcut_;
    std::optional<std::tuple<std::string, std::string, bool>> instance_notice_;
    // The Screenshots tab's list (instance id, paths and names), read again
    // only for another instance or once its folder changed, and whether it
    // shows them all.
    struct Shots {
        std::string instance;
        std::vector<std::pair<std::string, std::string>> list;
    };
    std::optional<Shots> shots_list_;
    // The instance whose pictures the last listing asked for.
    std::optional<std::string> shots_asked_for_;
    void ask_shots(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // Marks the list stale when its folder changes (or, while there is no
    // folder, the instance folder it would be made in).
    QFileSystemWatcher shots_watch_;
    bool shots_stale_ = false;
    void watch_shots();
    void watch_shots_in(const std::string& folder);
    // The last list asked, when it is of `instance`: (path, name), newest first.
    const std::vector<std::pair<std::string, std::string>>& shot_list(const instances::ListedInstance& instance) const;
    template <class Row>
    struct Listed {
        std::string instance;
        std::vector<Row> rows;
        launcher_view::Instant asked;
        // False while the first read of the instance runs in the background.
        bool read = true;
    };
    // The Worlds tab's rows are the worlds page's, which asks for them when it lists.
    void ask_worlds(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    bool show_all_shots_ = false;
    // The instance whose pictures the viewer and the grid were last of.
    std::optional<std::string> pictures_of_;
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
    // The rows read, a re-read's answer taken, their icons and updates asked.
    void ask_mods(launcher_view::Launcher& live, const instances::ListedInstance& instance);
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
    // The world whose menu is open (by folder); its Delete is armed in the worlds page's state.
    std::optional<std::string> world_menu_;
    // A world's data-pack panel, of the instance it was opened in; its
    // listing, adding and trashing are the program's calls.
    datapacks_page::Operations datapack_calls();
    // The call `Request` for the panel's instance; its world is set from `world`.
    template <class Request>
    base::Result<typename Request::Reply> datapack_call(Request request, const std::filesystem::path& world) const;
    void run_datapack_intents();
    const worlds::WorldRow* world_row(const std::string& folder) const;
    // The world's game started from its folder; with `while_busy` also while
    // a world job runs (the worlds page's Play, unlike a glass row).
    void play_world(const std::string& folder, bool while_busy);
    datapacks_page::DatapacksPanel datapacks_;
    // Not kept between runs: each window starts with the pictures shown.
    screenshots_page::ScreenshotsState shots_state_;
    std::string datapacks_instance_;
    // The content installs seen ended: after another, the open world's packs are read again.
    std::uint64_t datapacks_installs_seen_ = 0;
    // The world whose "Add data pack…" picker is open.
    std::optional<std::filesystem::path> datapacks_picking_;
    // The saved servers' pictures as the program read them (Base64 PNG), by row.
    std::vector<std::string> server_icons_;
    // The saved servers read for the instance the list is of (its folder), their pings started.
    void ask_servers(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The answer of an add or a removal of a saved server, once it came.
    void take_server_edits(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The game folder whose log the console shows: the game that ran, else the selected instance's.
    std::optional<std::filesystem::path> log_folder(launcher_view::Launcher& live) const;
    void join_saved_server(int index, bool heed_ping);
    home::InstanceCardFacts card_facts_of(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    std::optional<Players> players_;
    // Whether the instance (by id) has a desktop shortcut, while the play menu is open.
    std::optional<std::pair<std::string, bool>> shortcut_;
    // The crash card's invite while the published links are not fetched: the program's built-in one.
    void ask_crash_discord(launcher_view::Launcher& live);
    std::string crash_discord_;
    std::optional<std::pair<std::uint64_t, launcher_view::Instant>> shots_;
    bool console_follow_ = true;
    bool folder_open_ = false;
    bool folder_hovered_ = false;
    std::optional<Readiness> readiness_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    qreal viewport_width_ = 0;
};

}  // namespace window
