// The home page as QML reads it: the selected instance, the Play button's
// look, its menu and clicks, the preparation under way, the last start's
// failure and the tabs. The page's parts are views of their own, each with
// its file: the hero (home_hero_view.hpp), the Overview tab
// (home_overview_view.hpp), the tabs' lists (home_lists_view.hpp), the
// Worlds tab (home_worlds_view.hpp) and the Screenshots tab
// (home_screenshots_view.hpp). The page asks the program for all of them
// and publishes their values with its own, and they read what they share
// (the build's readiness, the tab shown, the content width) from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "home/play_button.hpp"
#include "home/tabs.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "window/home/home_records.hpp"
#include "window/home/view_values.hpp"
#include "window/shared/page_view.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class InstanceIcons;
class HomeHeroView;
class HomeListsView;
class HomeOverviewView;
class HomeScreenshotsView;
class HomeWorldsView;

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
    // (EditionChip records).
    Q_PROPERTY(QString playTime READ shown_play_time NOTIFY playTimeChanged)
    Q_PROPERTY(QVariantList editions READ shown_editions NOTIFY editionsChanged)
    // The tabs below the hero: {compact, gap, sidePadding (-1: the pill's
    // own), icons, shown}, and the tabs the instance has [{id, name, label,
    // icon, count (-1: none), flatLabel}], told apart so that choosing
    // another tab leaves the strip's entries as they were.
    Q_PROPERTY(QVariantMap tabs READ shown_tabs NOTIFY tabsChanged)
    Q_PROPERTY(QVariantList tabEntries READ shown_tab_entries NOTIFY tabEntriesChanged)
    // The Minecraft folder's and jar's pickers' prompt.
    Q_PROPERTY(QString chooseTitle READ choose_title CONSTANT)
    // The content width the layout switches on, set by the page.
    Q_PROPERTY(qreal viewportWidth READ viewport_width WRITE set_viewport_width NOTIFY viewportWidthChanged)

public:
    explicit HomeView(QObject* parent = nullptr);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // After anything the pump or a click changed, and each second of a game.
    Q_INVOKABLE void refresh();
    void follow_launcher() override { refresh(); }
    // The program's answers the page and its parts read, asked again as each
    // runs out (while Home shows): in the window's step before each frame,
    // before the views refresh, so that the page's items made by that
    // refresh read them. Nothing QML reads asks the program, nor does a publish.
    void ask_program() override;
    // What the tabs count changed (packs added or moved, a saved server
    // added or removed, a native mod removed): they count them again.
    void counts_changed() { counts_stale_ = true; }
    // Every value of the page and its parts computed anew and those that
    // changed told; off the Home page, whose items are then not made, they
    // are only marked for computing when read.
    void publish();

    // The page's parts, each reaching QML as the singleton named after its class.
    HomeHeroView& hero() const { return *hero_; }
    HomeOverviewView& overview() const { return *overview_; }
    HomeListsView& lists() const { return *lists_; }
    HomeWorldsView& worlds() const { return *worlds_; }
    HomeScreenshotsView& screenshots() const { return *screenshots_; }

    // What QML reads: each value as the last refresh computed it.
    QString shown_title() const { return values_.shown(Value::Title).toString(); }
    QVariantMap shown_play() const { return values_.shown(Value::Play).toMap(); }
    QString shown_play_error() const { return values_.shown(Value::PlayError).toString(); }
    QVariantMap shown_no_version() const { return values_.shown(Value::NoVersion).toMap(); }
    bool shown_menu_open() const { return values_.shown(Value::MenuOpen).toBool(); }
    QVariantList shown_menu_entries() const { return values_.shown(Value::MenuEntries).toList(); }
    QVariantMap shown_preparation() const { return values_.shown(Value::Preparation).toMap(); }
    QString shown_prepare_error() const { return values_.shown(Value::PrepareError).toString(); }
    QString shown_play_time() const { return values_.shown(Value::PlayTime).toString(); }
    QVariantList shown_editions() const { return values_.shown(Value::Editions).toList(); }
    QVariantMap shown_tabs() const { return values_.shown(Value::Tabs).toMap(); }
    QVariantList shown_tab_entries() const { return values_.shown(Value::TabEntries).toList(); }
    // The pickers say it untranslated.
    QString choose_title() const { return QStringLiteral("Choose"); }
    qreal viewport_width() const { return viewport_width_; }
    void set_viewport_width(qreal width);

    // An edition chip: its edition's regular instance played last is selected,
    // else the new-instance dialog opens set to that edition.
    Q_INVOKABLE void switchEdition(const QString& label);
    // The hero's instance icon: the dialog opens on the selected instance.
    Q_INVOKABLE void editInstance();
    // A tab's click, by its name ("Worlds").
    Q_INVOKABLE void setHomeTab(const QString& name);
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

    // Opens a folder (made first) in the file manager with its toast.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Shows a file in the file manager (the exported one).
    std::function<void(const std::filesystem::path&)> reveal;
    // The crash report opened by the system, with its toast.
    std::function<void(const std::filesystem::path&)> open_file;

    void set_icons(std::shared_ptr<InstanceIcons> icons) { icons_ = std::move(icons); }
    // The instance icons the side list also draws: the edition chips' marks, the hero's 56 px one.
    const std::shared_ptr<InstanceIcons>& icons() const { return icons_; }
    // The launcher data folder, which keeps the background picture.
    void set_launcher_root(std::filesystem::path root) { launcher_root_ = std::move(root); }
    const std::filesystem::path& launcher_root() const { return launcher_root_; }

    // What the parts read of the page. The build's preparation as the program
    // tells it, asked again once a second, for another build, or after a
    // preparation ended.
    struct Readiness {
        std::string tag;
        bool prepared = true;
        bool sounds = true;
        std::string pin;
        std::uint64_t ended = 0;
        launcher_view::Instant asked;
    };
    // The last answer, when it is about this build and no preparation ended since.
    const Readiness& readiness(launcher_view::Launcher& live, const std::string& tag) const;
    home::PlayFacts facts(launcher_view::Launcher& live) const;
    // The tabs the selected instance has, and the one shown (a chosen tab it lacks shows Overview).
    std::vector<home::TabEntry> tab_entries(launcher_view::Launcher& live) const;
    launcher_view::HomeTab shown_tab(launcher_view::Launcher& live) const;
    // Whether a world's row or a saved server's Join may start the selected
    // instance now (launcher_view::can_start_game, with the build's readiness).
    bool can_start(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    void prepare(launcher_view::Launcher& live, const std::optional<launcher_view::PlayAsk>& play_after,
                 bool download = false) const;
    // The play menu's shortcut fact is asked again at its next opening.
    void forget_shortcut() { shortcut_.reset(); }

    // The build the selected instance plays now: its pin when installed, else
    // the launcher-wide one when installed; none for a Java Edition one.
    static std::optional<std::string> playing_version(launcher_view::Launcher& live);
    // Play as the button means it: a build whose native mods changed is built first.
    static void play_or_build_first(launcher_view::Launcher& live, const launcher_view::PlayAsk& ask,
                                    const std::string& tag);
    // Whether a press closed a menu at exactly this point: the opener's click then does nothing.
    static bool dismissed_here(launcher_view::Launcher& live, int x, int y);
    // Saves the settings as they are now, the failure shown by the window.
    static void save_settings(launcher_view::Launcher& live);
    // The game folder whose log the console shows: the game that ran, else the selected instance's.
    static std::optional<std::filesystem::path> log_folder(launcher_view::Launcher& live);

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
    void tabsChanged();
    void tabEntriesChanged();
    void viewportWidthChanged();
    // The text a menu entry copies, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t {
        Title, Play, PlayError, NoVersion, MenuOpen, MenuEntries, Preparation, PrepareError, PlayTime, Editions,
        Tabs, TabEntries, Count
    };
    QVariant compute(Value value) const;
    ViewValues<HomeView, Value> values_;

    QString title() const;
    QVariantMap play() const;
    QString play_error() const;
    QVariantMap no_version() const;
    bool menu_open() const;
    QVariantList menu_entries() const;
    QVariantMap preparation() const;
    QString prepare_error() const;
    QString play_time() const;
    QVariantList editions() const;
    QVariantMap tabs() const;
    QVariantList tab_list() const;

    void ask_readiness(launcher_view::Launcher& live, const std::string& tag);
    void ask_program(launcher_view::Launcher& live);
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
    // The instance last counted, the installs' ends and the mods' generation
    // it was counted after, and whether a change made here since wants it
    // counted again.
    std::optional<std::string> counts_asked_for_;
    std::uint64_t counts_installs_seen_ = 0;
    // The lists whose change the tabs count again: a pack dropped on the window moves the packs'.
    launcher_view::ListsSeen counts_lists_seen_{launcher_view::Listing::Mods, launcher_view::Listing::Packs};
    bool counts_stale_ = false;
    std::optional<TabCounts> tab_counts_;
    // The mod set's stamp of the instance shown, as the last redraw read it:
    // another program's change to the mods (the game rewriting the enabled
    // list, a bundle copied in) changes it, and the Mods tab and the counts
    // are read again.
    std::optional<std::pair<std::string, std::string>> mods_stamp_;
    void compare_mods_stamp(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // Whether the instance (by id) has a desktop shortcut, while the play menu is open.
    std::optional<std::pair<std::string, bool>> shortcut_;
    std::optional<Readiness> readiness_;
    std::shared_ptr<InstanceIcons> icons_;
    std::filesystem::path launcher_root_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
    qreal viewport_width_ = 0;
    // Made with the page, as its children.
    HomeHeroView* hero_ = nullptr;
    HomeOverviewView* overview_ = nullptr;
    HomeListsView* lists_ = nullptr;
    HomeWorldsView* worlds_ = nullptr;
    HomeScreenshotsView* screenshots_ = nullptr;
};

}  // namespace window
