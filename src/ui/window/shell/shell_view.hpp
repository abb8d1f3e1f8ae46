// The shell's state as QML reads it: the page shown, the top bar's pages, the
// side list's rows, and the switch every page change goes through.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "qt_kit/shown_rows.hpp"
#include "qt_kit/shown_values.hpp"
#include "window/shared/page_view.hpp"

class QQuickWindow;

namespace window {
class InstanceIcons;

struct Start;

class ShellView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(QString page READ shown_page NOTIFY pageChanged)
    Q_PROPERTY(int pageGeneration READ shown_page_generation NOTIFY pageGenerationChanged)
    Q_PROPERTY(QStringList navPages READ shown_nav_pages NOTIFY navPagesChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The data folder's notice from start-up (a failed or finished move), or empty.
    Q_PROPERTY(QString notice READ shown_notice NOTIFY noticeChanged)
    // The side list: sections of instance rows, the hosted servers, the
    // community links and the launcher's version line.
    Q_PROPERTY(QVariantList sideSections READ shown_side_sections NOTIFY sideSectionsChanged)
    // The same rows as one list (each the first of its section carries the
    // section's heading), a model that keeps the delegates of rows that stay.
    Q_PROPERTY(QObject* sideRows READ side_rows CONSTANT)
    Q_PROPERTY(QVariantList sideServers READ shown_side_servers NOTIFY sideServersChanged)
    // The same servers as a model: a server whose status changes re-binds its row alone.
    Q_PROPERTY(QObject* sideServerRows READ side_server_rows CONSTANT)
    Q_PROPERTY(QVariantList sideLinks READ side_links NOTIFY sideChanged)
    Q_PROPERTY(QString versionLine READ version_line CONSTANT)
    // The top bar's account control: who plays, the menu and its rows, and
    // whether the Microsoft sign-in is offered.
    Q_PROPERTY(QString playingName READ shown_playing_name NOTIFY playingNameChanged)
    Q_PROPERTY(QString playingKind READ shown_playing_kind NOTIFY playingKindChanged)
    // Player heads by player id, and the id of who plays.
    Q_PROPERTY(QVariantMap heads READ shown_heads NOTIFY headsChanged)
    // The head of a menu row that names no player's id.
    Q_PROPERTY(QString defaultHead READ default_head CONSTANT)
    Q_PROPERTY(QString playingHead READ shown_playing_head NOTIFY playingHeadChanged)
    Q_PROPERTY(bool playingAccount READ shown_playing_account NOTIFY playingAccountChanged)
    Q_PROPERTY(bool signInShown READ shown_sign_in_shown NOTIFY signInShownChanged)
    // The sign-in button's label: the offer, then the code to enter while it waits.
    Q_PROPERTY(QString signInLabel READ shown_sign_in_label NOTIFY signInLabelChanged)
    Q_PROPERTY(bool accountMenuOpen READ shown_account_menu_open NOTIFY accountMenuOpenChanged)
    Q_PROPERTY(QVariantList accountChoices READ shown_account_choices NOTIFY accountChoicesChanged)
    // The last settings save that failed, for the banner; empty once saved.
    Q_PROPERTY(QString saveError READ shown_save_error NOTIFY saveErrorChanged)
    Q_PROPERTY(QString saveErrorText READ shown_save_error_text NOTIFY saveErrorTextChanged)
    // The last choice of player that failed, in its own words.
    Q_PROPERTY(QVariantMap updateCard READ shown_update_card NOTIFY updateCardChanged)
    // The side list's partner card: {shown, compactBelow (the flat look's
    // viewport height; the glass panel asks sidePartnerCompact), hide}.
    Q_PROPERTY(QVariantMap partnerCard READ shown_partner_card NOTIFY partnerCardChanged)
    // The dropped files' import notice: {shown, text, detail, problem}.
    Q_PROPERTY(QVariantMap importNotice READ shown_import_notice NOTIFY importNoticeChanged)
    // Whether the command palette is open (Ctrl+K).
    Q_PROPERTY(bool paletteOpen READ shown_palette_open NOTIFY paletteOpenChanged)
    // The top bar's "Build log", once a native build was started in this run.
    Q_PROPERTY(bool buildLogShown READ shown_build_log_shown NOTIFY buildLogShownChanged)
    // The text lookup, `ShellView.translated("Play")` in QML: a property holding
    // the lookup function, so every binding that looks a text up reads it and
    // looks its text up again when the interface language changes.
    Q_PROPERTY(QJSValue translated READ translator NOTIFY languageChanged)

public:
    explicit ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent = nullptr);
    // A player's face enlarged for a head of `size` px at `scale`, shared by
    // every head of that player, size and scale; none without a face.
    std::shared_ptr<const art::RenderImage> head_image(const std::string& key, float size, float scale) const;
    // What QML reads: each value as the last change of the shell computed it,
    // told by its own signal only when it differs, so an unchanged side list
    // keeps its rows and an unchanged top bar its bindings.
    QString shown_page() const { return shown(Value::Page).toString(); }
    int shown_page_generation() const { return shown(Value::PageGeneration).toInt(); }
    QStringList shown_nav_pages() const { return shown(Value::NavPages).toStringList(); }
    QString shown_notice() const { return shown(Value::Notice).toString(); }
    QVariantList shown_side_sections() const { return shown(Value::SideSections).toList(); }
    QObject* side_rows() const;
    QVariantList shown_side_servers() const { return shown(Value::SideServers).toList(); }
    QObject* side_server_rows() const;
    QString shown_playing_name() const { return shown(Value::PlayingName).toString(); }
    QString shown_playing_kind() const { return shown(Value::PlayingKind).toString(); }
    QVariantMap shown_heads() const { return shown(Value::Heads).toMap(); }
    QString shown_playing_head() const { return shown(Value::PlayingHead).toString(); }
    bool shown_playing_account() const { return shown(Value::PlayingAccount).toBool(); }
    bool shown_sign_in_shown() const { return shown(Value::SignInShown).toBool(); }
    QString shown_sign_in_label() const { return shown(Value::SignInLabel).toString(); }
    bool shown_account_menu_open() const { return shown(Value::AccountMenuOpen).toBool(); }
    QVariantList shown_account_choices() const { return shown(Value::AccountChoices).toList(); }
    QString shown_save_error() const { return shown(Value::SaveError).toString(); }
    QString shown_save_error_text() const { return shown(Value::SaveErrorText).toString(); }
    QVariantMap shown_update_card() const { return shown(Value::UpdateCard).toMap(); }
    QVariantMap shown_partner_card() const { return shown(Value::PartnerCard).toMap(); }
    QVariantMap shown_import_notice() const { return shown(Value::ImportNotice).toMap(); }
    bool shown_palette_open() const { return shown(Value::PaletteOpen).toBool(); }
    bool shown_build_log_shown() const { return shown(Value::BuildLogShown).toBool(); }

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
    QString default_head() const;
    QString playing_head() const { return QString::fromStdString(play_as_.playing_head); }
    bool playing_account() const { return play_as_.playing == launcher_view::PlayAsKind::Microsoft; }
    bool sign_in_shown() const { return launcher_view::sign_in_shown(play_as_); }
    bool account_menu_open() const;
    QString sign_in_label() const;
    QVariantList account_choices() const;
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
    Q_INVOKABLE QString translatedText(const QString& source) const;
    QJSValue translator();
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
    // Whether the glass side list's partner card is compact, given the height
    // its panel leaves beside the rows and the foot as laid out.
    Q_INVOKABLE bool sidePartnerCompact(qreal freeHeight, qreal tallHeight) const;
    // The settings button: Settings, or back Home from it in the glass look.
    Q_INVOKABLE void settingsClicked();
    // "topbar-native-log": the build log view, read again.
    Q_INVOKABLE void openBuildLog();
    // The account button, with the press's window position when a mouse made it.
    Q_INVOKABLE void accountClicked(qreal x, qreal y, bool fromMouse);
    // A press outside the open account menu, at its window position.
    Q_INVOKABLE void accountMenuDismissed(qreal x, qreal y);
    Q_INVOKABLE void pickAccount(int index);
    // The name a new server lets in first (see launcher_view::own_player_name).
    Q_INVOKABLE QString ownPlayerName() const { return QString::fromStdString(launcher_view::own_player_name(play_as_)); }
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
    // Ctrl+K in the glass look; any other key goes on. Every mouse press is
    // told as `windowPressed` before it reaches what it lands on.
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
    void follow_launcher() override { refresh(); }

signals:
    // The shell's state moved: the values are computed anew, and the views that follow the shell refresh.
    void changed();
    void languageChanged();
    void sideChanged();
    void pageChanged();
    void pageGenerationChanged();
    void navPagesChanged();
    void noticeChanged();
    void sideSectionsChanged();
    void sideServersChanged();
    void playingNameChanged();
    void playingKindChanged();
    void headsChanged();
    void playingHeadChanged();
    void playingAccountChanged();
    void signInShownChanged();
    void signInLabelChanged();
    void accountMenuOpenChanged();
    void accountChoicesChanged();
    void saveErrorChanged();
    void saveErrorTextChanged();
    void updateCardChanged();
    void partnerCardChanged();
    void importNoticeChanged();
    void paletteOpenChanged();
    void buildLogShownChanged();
    // A mouse press anywhere in the window, in window px, before any item
    // takes it: an open menu closes at a press outside it wherever it lands.
    void windowPressed(qreal x, qreal y);

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t {
        Page, PageGeneration, NavPages, Notice, SideSections, SideServers, PlayingName, PlayingKind, Heads,
        PlayingHead, PlayingAccount, SignInShown, SignInLabel, AccountMenuOpen, AccountChoices, SaveError,
        SaveErrorText, UpdateCard, PartnerCard, ImportNotice, PaletteOpen, BuildLogShown, Count
    };
    static constexpr std::size_t value_count = static_cast<std::size_t>(Value::Count);
    const QVariant& shown(Value value) const;
    QVariant compute(Value value) const;
    // Every value computed anew, those that changed told.
    void publish();
    mutable qt_kit::ShownValues<value_count> shown_;
    // The side rows' model, moved to the shown sections.
    void show_side_rows() const;
    qt_kit::ShownRows* side_rows_;
    qt_kit::ShownRows* side_server_rows_;

    std::uint8_t language_ = 0;  // the interface language the page's texts were last looked up in
    QJSValue translator_;        // `translatedText` as a function, made once the engine asks
    std::vector<launcher_view::SideEntry> side_entries() const;
    void load_lists() const;
    // Whether the build `tag` has its prepared resources complete, as the program last said.
    bool prepared(launcher_view::Launcher& live, const std::string& tag) const;
    struct Prepared {
        bool prepared = false;
        std::uint64_t ended = 0;
        std::optional<launcher_view::Instant> asked;
    };
    mutable std::map<std::string, Prepared> prepared_;
    // A local native build's version text, kept from the first answer for its tag.
    mutable std::map<std::string, std::optional<std::string>, std::less<>> native_builds_;
    void read_side_state();
    void read_accounts(bool page_switch = false);
    std::vector<std::string> saved_accounts() const;
    void check_stale_accounts();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    std::shared_ptr<InstanceIcons> icons_;
    const Start* start_ = nullptr;
    // Hosted servers {folder, name} and links, as the program last gave them.
    QVariantList links_;
    // Who may play, as accounts.json said when last read (at start, when the
    // menu opens and after a choice).
    launcher_view::PlayAs play_as_;
};

}  // namespace window
