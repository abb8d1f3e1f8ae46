// The home page's hero as QML reads it: the edition card, the flat play
// card, the version picker, the folder button and its menu, the friend's join
// field, the flat look's side panel and the player's picture behind it; the
// menus' openers and the press outside them that closes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "window/home/view_values.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView;

class HomeHeroView : public QObject {
    Q_OBJECT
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
    // The player's own picture behind the flat hero: {"shown", "url"}.
    Q_PROPERTY(QVariantMap background READ shown_background NOTIFY backgroundChanged)

public:
    HomeHeroView(HomeView& page, QObject* parent);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); }
    PublishedValues& published() { return values_; }
    // The program's facts for the edition card, asked at most once a second.
    void ask_card_facts(launcher_view::Launcher& live);
    // The instance's screenshots, counted by a job a second after each count while the folder menu is open.
    void ask_screenshot_count(launcher_view::Launcher& live, const instances::ListedInstance& instance);

    QVariantMap shown_edition_card() const { return values_.shown(Value::EditionCard).toMap(); }
    QVariantMap shown_flat_play() const { return values_.shown(Value::FlatPlay).toMap(); }
    QVariantMap shown_picker() const { return values_.shown(Value::Picker).toMap(); }
    QVariantMap shown_folder() const { return values_.shown(Value::Folder).toMap(); }
    QVariantMap shown_join() const { return values_.shown(Value::Join).toMap(); }
    QVariantMap shown_side_panel() const { return values_.shown(Value::SidePanel).toMap(); }
    QVariantMap shown_background() const { return values_.shown(Value::Background).toMap(); }

    // Join, or Enter in the field: a code that decodes starts the instance
    // joining that friend; a start that did not begin keeps no code.
    Q_INVOKABLE void joinFriend();
    // The field's text changed: Join follows it, nothing else on the page does.
    Q_INVOKABLE void joinTyped() { values_.publish(Value::Join); }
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
    // The side the background picture is decoded at, for a window of that
    // size in logical pixels.
    Q_INVOKABLE int backgroundSide(qreal width, qreal height) const;

signals:
    void editionCardChanged();
    void flatPlayChanged();
    void pickerChanged();
    void folderChanged();
    void joinChanged();
    void sidePanelChanged();
    void backgroundChanged();
    // The folder menu's Minecraft entry: the page opens the system's folder picker.
    void minecraftFolderWanted();

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t { EditionCard, FlatPlay, Picker, Folder, Join, SidePanel, Background, Count };
    QVariant compute(Value value) const;
    ViewValues<HomeHeroView, Value> values_;

    QVariantMap edition_card() const;
    QVariantMap flat_play() const;
    QVariantMap picker() const;
    QVariantMap folder() const;
    QVariantMap join() const;
    QVariantMap side_panel() const;
    QVariantMap background() const;

    struct CardFacts {
        std::optional<std::string> stats_page;
        bool consent_answered = false;
        launcher_view::Instant asked;
    };
    const CardFacts& card_facts() const;
    std::optional<CardFacts> card_facts_;
    // The folder menu's count of screenshots and when it answered.
    std::optional<std::pair<std::uint64_t, launcher_view::Instant>> shots_;
    bool folder_open_ = false;
    bool folder_hovered_ = false;
    HomeView& page_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
