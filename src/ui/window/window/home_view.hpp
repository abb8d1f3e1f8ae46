// The home page as QML reads it: the selected instance, the Play button's
// look and clicks, and the last start's failure.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "home/play_button.hpp"
#include "launcher_view/launcher.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView : public QObject {
    Q_OBJECT
    // The instance's name as shown; empty when there is none.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // {label, state, busy, fill, width, icon, clickable}.
    Q_PROPERTY(QVariantMap play READ play NOTIFY changed)
    Q_PROPERTY(QString playError READ play_error NOTIFY changed)
    // The page of a game instance without a build: {shown, title, subtitle, line, button}.
    Q_PROPERTY(QVariantMap noVersion READ no_version NOTIFY changed)
    // The Play button's menu: whether it is open, its entries {id, title, description, disabled}.
    Q_PROPERTY(bool menuOpen READ menu_open NOTIFY changed)
    Q_PROPERTY(QVariantList menuEntries READ menu_entries NOTIFY changed)
    // The preparation panel while a preparation runs: {shown, line, fraction
    // (-1: none), timeLeft, phase, steps [{label, state: 0 done, 1 current,
    // 2 waiting}], playChip}; and the last preparation's failure.
    Q_PROPERTY(QVariantMap preparation READ preparation NOTIFY changed)
    Q_PROPERTY(QString prepareError READ prepare_error NOTIFY changed)
    // The hero's sentence about the time played, and the edition chips
    // [{id, label, selected}].
    Q_PROPERTY(QString playTime READ play_time NOTIFY changed)
    Q_PROPERTY(QVariantList editions READ editions NOTIFY changed)
    // The flat look's edition card: {ready, status, playingNow, playingNowLink,
    // officialPlayers, title, icon, playTime, updateLine, installPercent,
    // installFraction, pingNotice, pingTitle, pingBody}.
    Q_PROPERTY(QVariantMap editionCard READ edition_card NOTIFY changed)
    // The flat play card: {preparing, label, enabled, cancel}.
    Q_PROPERTY(QVariantMap flatPlay READ flat_play NOTIFY changed)
    // The version picker of a Torvane instance: {shown, label, open, entries
    // [{id, title, detail, newest, current}], manageDetail}.
    Q_PROPERTY(QVariantMap picker READ picker NOTIFY changed)
    // The folder button and its menu: {shown, open, entries [{id, title, detail}]}.
    Q_PROPERTY(QVariantMap folder READ folder NOTIFY changed)
    // The join-a-friend field: {enabled, label, placeholder, room, width}.
    Q_PROPERTY(QVariantMap join READ join NOTIFY changed)
    // The content width the layout switches on, set by the page.
    Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY changed)

public:
    explicit HomeView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // After anything the pump or a click changed, and each second of a game.
    Q_INVOKABLE void refresh() { emit changed(); }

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
    QString prepare_error() const;
    qreal viewport_width() const { return viewport_width_; }
    void set_viewport_width(qreal width);

    QVariantMap edition_card() const;
    QVariantMap flat_play() const;
    QVariantMap picker() const;
    QVariantMap folder() const;
    QVariantMap join() const;
    // Join, or Enter in the field: a code that decodes starts the instance
    // joining that friend; a start that did not begin keeps no code.
    Q_INVOKABLE void joinFriend();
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
    // menu, `inPicker`: inside the picker's): those it is outside close.
    Q_INVOKABLE void pressedOutside(int x, int y, bool inHero, bool inPicker);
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

    // The Play button's press: Play, Stop or Update as it shows now.
    Q_INVOKABLE void playClicked();
    Q_INVOKABLE void toggleMenu();
    // A menu entry by its id; a disabled one does nothing. The menu closes.
    Q_INVOKABLE void menuEntry(const QString& id);
    // "go-versions": the Versions page.
    Q_INVOKABLE void chooseVersion();

signals:
    void changed();
    // The text a menu entry copies, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);
    // The folder menu's Minecraft entry: the page opens the system's folder picker.
    void minecraftFolderWanted();

private:
    const instances::ListedInstance* selected(launcher_view::Launcher& live) const;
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
    const Readiness& readiness(launcher_view::Launcher& live, const std::string& tag) const;
    void prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after) const;
    // The program's facts for the edition card, asked at most once a second.
    struct CardFacts {
        std::optional<std::string> stats_page;
        bool consent_answered = false;
        launcher_view::Instant asked;
    };
    const CardFacts& card_facts(launcher_view::Launcher& live) const;
    // The instance's screenshots, asked at most once a second while the folder menu is open.
    std::uint64_t screenshot_count(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    // The build the selected instance plays now: its pin when installed, else
    // the launcher-wide one when installed; none for a Java Edition one.
    std::optional<std::string> playing_version(launcher_view::Launcher& live) const;
    // Whether a press closed a menu at exactly this point: the opener's click then does nothing.
    bool dismissed_here(launcher_view::Launcher& live, int x, int y) const;
    mutable std::optional<CardFacts> card_facts_;
    // Whether the instance (by id) has a desktop shortcut, while the play menu is open.
    mutable std::optional<std::pair<std::string, bool>> shortcut_;
    mutable std::optional<std::pair<std::uint64_t, launcher_view::Instant>> shots_;
    bool folder_open_ = false;
    bool folder_hovered_ = false;
    mutable std::optional<Readiness> readiness_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    qreal viewport_width_ = 0;
};

}  // namespace window
