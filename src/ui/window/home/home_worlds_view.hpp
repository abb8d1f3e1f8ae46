// The home page's Worlds tab as QML reads it, in both looks: the glass rows
// with their menu, the flat look's world cards, and a world's data-pack panel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "datapacks_page/datapacks_page.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "window/home/home_records.hpp"
#include "window/home/view_values.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView;

class HomeWorldsView : public QObject {
    Q_OBJECT
    // The glass look's Worlds tab (its records in home_records.hpp).
    Q_PROPERTY(window::WorldsTab worlds READ shown_worlds NOTIFY worldsChanged)
    // Whether a world's menu is open, for the press outside it that closes it.
    Q_PROPERTY(bool worldMenuOpen READ shown_world_menu_open NOTIFY worldMenuOpenChanged)
    // The flat look's Worlds tab, the worlds page; files dropped on a card
    // are added as its world's data packs.
    Q_PROPERTY(window::WorldsPage worldsPage READ shown_worlds_page NOTIFY worldsPageChanged)
    // The data-pack picker's prompt and confirm label.
    Q_PROPERTY(QString addTitle READ add_title CONSTANT)

public:
    HomeWorldsView(HomeView& page, QObject* parent);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); }
    PublishedValues& published() { return values_; }
    // The Worlds tab's rows are the worlds page's, which asks for them when it lists.
    void ask_worlds(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The content installs seen ended: after another, the open world's packs are read again.
    void relist_datapacks_after_installs(launcher_view::Launcher& live);
    // A press outside the open world menu: it closes (true when one was open).
    bool close_menu();

    WorldsTab shown_worlds() const { return values_.shown(Value::Worlds).value<WorldsTab>(); }
    bool shown_world_menu_open() const { return values_.shown(Value::WorldMenuOpen).toBool(); }
    WorldsPage shown_worlds_page() const { return values_.shown(Value::WorldsPage).value<WorldsPage>(); }
    QString add_title() const { return QString::fromStdString(std::string(i18n::translate("Add"))); }

    // A button of the worlds page by its id: "world-backups", "worlds-folder"
    // or a row's ("world-play-0"). While a world job runs, Play, Data packs
    // and Open folder still act; Back up, Copy and Delete do nothing.
    Q_INVOKABLE void worldsPageClick(const QString& id);
    Q_INVOKABLE void playWorld(const QString& folder);
    // A world row's "more", given the click's window point: its menu opens
    // (any other closes) or closes; the press that closed it from outside opens nothing.
    Q_INVOKABLE void toggleWorldMenu(const QString& folder, int x, int y);
    // An item of the open world menu: Back up, Copy, Open folder, or Delete
    // (the first click arms it); the world's action runs as the program's job.
    Q_INVOKABLE void worldMenuItem(const QString& folder, const QString& id);
    // "world-backups": the folder of the back-up just made.
    Q_INVOKABLE void openBackups();
    // A button of a world's data-pack panel; files dropped on a world's row;
    // the files the picker of "Add data pack…" chose (none when cancelled).
    Q_INVOKABLE void datapacksClick(const QString& id);
    Q_INVOKABLE void dropDatapacks(const QString& folder, const QList<QUrl>& files);
    Q_INVOKABLE void datapackFilesChosen(const QList<QUrl>& files);
    Q_INVOKABLE void openSavesFolder();

signals:
    void worldsChanged();
    void worldMenuOpenChanged();
    void worldsPageChanged();
    // "Add data pack…": the page opens its picker of several files.
    void datapackFilesWanted();

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t { Worlds, WorldMenuOpen, WorldsPage, Count };
    QVariant compute(Value value) const;
    ViewValues<HomeWorldsView, Value> values_;

    WorldsTab worlds() const;
    WorldsPage worlds_page() const;
    // A click's change shown through the window's step before each frame,
    // which asks the program first (a list a click made stale).
    void show_change() const;
    bool world_menu_open() const { return world_menu_.has_value(); }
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
    std::string datapacks_instance_;
    std::uint64_t datapacks_installs_seen_ = 0;
    // The world whose "Add data pack…" picker is open.
    std::optional<std::filesystem::path> datapacks_picking_;
    HomeView& page_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
