// The home page's Overview tab as QML reads it: its rows of instance
// settings, the flat look's Instance row with its export, launch-hooks and
// memory panels, the glass look's screenshots, notes and log panels, the
// Console tab, and the crash card after a game that ended badly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "home/tabs.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "window/home/home_records.hpp"
#include "window/home/view_values.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView;

class HomeOverviewView : public QObject {
    Q_OBJECT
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
    // The glass Overview's panels: {shown, stacked, shots {count, cells [{id,
    // url}]}, patch {heading, sections [{title, lines}], headings}, log {shown,
    // countText, lines}}.
    Q_PROPERTY(QVariantMap overviewPanels READ shown_overview_panels NOTIFY overviewPanelsChanged)
    // The Console tab (its records in home_records.hpp); told apart so that
    // typing a search re-reads only this.
    Q_PROPERTY(window::ConsoleTab console READ shown_console NOTIFY consoleChanged)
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

public:
    HomeOverviewView(HomeView& page, QObject* parent);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); }
    PublishedValues& published() { return values_; }
    // Who plays, for the flat look's "Playing offline" row, asked at most once a second.
    void ask_players(launcher_view::Launcher& live);
    // The Instance row's shortcut, asked at most once a second.
    void ask_card_shortcut(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The crash card's invite while the published links are not fetched: the program's built-in one.
    void ask_crash_discord(launcher_view::Launcher& live);
    // The memory field follows the selected instance before the card is drawn.
    void prepare_memory_card(launcher_view::Launcher& live);
    // The launch panel closes as another instance shows, but for one whose
    // instance left the list on a failure (launcher_view::keep_launch_panel_for).
    void keep_launch_panel(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The export panel closes as another instance shows.
    void keep_export_panel(launcher_view::Launcher& live, const instances::ListedInstance& instance);

    QVariantMap shown_overview() const { return values_.shown(Value::Overview).toMap(); }
    QVariantMap shown_instance_card() const { return values_.shown(Value::InstanceCard).toMap(); }
    QVariantMap shown_export_panel() const { return values_.shown(Value::ExportPanel).toMap(); }
    QVariantMap shown_overview_panels() const { return values_.shown(Value::OverviewPanels).toMap(); }
    ConsoleTab shown_console() const { return values_.shown(Value::Console).value<ConsoleTab>(); }
    QVariantMap shown_crash_card() const { return values_.shown(Value::CrashCard).toMap(); }
    QVariantMap shown_launch_panel() const { return values_.shown(Value::LaunchPanel).toMap(); }
    QVariantMap shown_memory_card() const { return values_.shown(Value::MemoryCard).toMap(); }

    // A button of the Overview rows by its id; a disabled one does nothing.
    Q_INVOKABLE void overviewButton(const QString& id);
    // The jar the system's picker gave: saved as the setting.
    Q_INVOKABLE void minecraftJarChosen(const QUrl& jar);
    // A button of the Instance row or its delete question by its id.
    Q_INVOKABLE void instanceButton(const QString& id);
    // A button of the export panel: "export-mrpack", "export-zip",
    // "export-world-{i}", "export-run", "export-show".
    Q_INVOKABLE void exportButton(const QString& id);
    // The search field's text changed.
    Q_INVOKABLE void consoleTyped() { values_.publish(Value::Console); }
    Q_INVOKABLE void toggleConsoleFollow();
    // The shown lines to the clipboard, with the copy's toast.
    Q_INVOKABLE void copyConsole();
    // The logs folder of the game that ran, else of the selected instance.
    Q_INVOKABLE void openLogsFolder();
    // The Overview's "See all", and a click on its pictures: the Screenshots tab.
    Q_INVOKABLE void openScreenshotsTab();
    // "All notes": the Versions page.
    Q_INVOKABLE void openAllNotes();
    // A button of the crash card, by its id.
    Q_INVOKABLE void crashButton(const QString& id);
    // The launch panel's Save (or Enter in one of its fields), and a tool row's click.
    Q_INVOKABLE void launchSave();
    Q_INVOKABLE void launchTool(int tool);
    // The memory card's slider at fraction `t` of its width (press, held move,
    // release wherever it ends, a press taken away) and its field's focus.
    Q_INVOKABLE void pressMemory(double t);
    Q_INVOKABLE void moveMemory(double t);
    Q_INVOKABLE void releaseMemory();
    Q_INVOKABLE void cancelMemory();
    Q_INVOKABLE void memoryFocus(bool focused);

signals:
    void overviewChanged();
    void instanceCardChanged();
    void exportPanelChanged();
    void overviewPanelsChanged();
    void consoleChanged();
    void crashCardChanged();
    void launchPanelChanged();
    void memoryCardChanged();
    // The text the console's or the crash card's Copy copies, for the kit's clipboard and its toast.
    void copyRequested(const QString& text);
    // "choose-jar": the page opens the system's file picker.
    void minecraftJarWanted();

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t {
        Overview, InstanceCard, ExportPanel, OverviewPanels, Console, CrashCard, LaunchPanel, MemoryCard, Count
    };
    QVariant compute(Value value) const;
    ViewValues<HomeOverviewView, Value> values_;

    QVariantMap overview() const;
    QVariantMap instance_card() const;
    QVariantMap export_panel() const;
    QVariantMap overview_panels() const;
    ConsoleTab console() const;
    QVariantMap crash_card() const;
    QVariantMap launch_panel() const;
    QVariantMap memory_card() const;

    struct Players {
        bool microsoft = false;
        bool sign_in_available = false;
        launcher_view::Instant asked;
    };
    const Players& players() const;
    home::OverviewFacts overview_facts(launcher_view::Launcher& live, bool flat) const;
    home::InstanceCardFacts card_facts_of(launcher_view::Launcher& live, const instances::ListedInstance& instance) const;
    std::optional<Players> players_;
    // The Instance row's shortcut, asked at most once a second; the last
    // shortcut action's outcome (instance id, sentence, failed).
    std::optional<std::tuple<std::string, bool, launcher_view::Instant>> card_shortcut_;
    std::optional<std::tuple<std::string, std::string, bool>> instance_notice_;
    std::string crash_discord_;
    bool console_follow_ = true;
    HomeView& page_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
